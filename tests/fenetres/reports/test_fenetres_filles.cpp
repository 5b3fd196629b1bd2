// The child windows of the payslips and the reports: the status bar's help
// panel speaks of the window in front (each child window writes its help
// when it becomes the active one and empties the panel when it stops being
// it or closes, whatever order the windows were opened in), and each window
// shows its picture of the resource form as its icon.
#include "OutilsTestsRapports.h"
#include "fenetres/common/Arret.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/payslips/Gestion_bulletins.h"
#include "fenetres/payslips/OuvertureBulletins.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/reports/FenetresRapports.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/Recapitulatif1.h"
#include "fenetres/shell/Stat.h"
#include "noyau/shell/CommandesMenus.h"
#include "noyau/common/Catalogue.h"
#include "noyau/payslips/VieBulletin.h"

#include <QImage>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

using namespace Essai;

namespace {

QMdiSubWindow* SousFenetre(const QString& classe)
{
    for (QMdiSubWindow* sous : ZoneFenetresFilles()->subWindowList())
        if (sous->widget() && QString::fromLatin1(sous->widget()->metaObject()->className()) == classe)
            return sous;
    return nullptr;
}

Gestion_bulletins* FenetreBulletins()
{
    QMdiSubWindow* sous = SousFenetre(QStringLiteral("Gestion_bulletins"));
    return sous ? qobject_cast<Gestion_bulletins*>(sous->widget()) : nullptr;
}

void Activer(const char* classe)
{
    QMdiSubWindow* sous = SousFenetre(QString::fromLatin1(classe));
    QVERIFY2(sous, classe);
    ZoneFenetresFilles()->setActiveSubWindow(sous);
}

// The picture a window shows in its title bar.
QImage Icone(const QMdiSubWindow* sous)
{
    return sous->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage Image(const QPixmap& image)
{
    return image.toImage().convertToFormat(QImage::Format_ARGB32);
}

QString AideListe()
{
    return LireMessage(56);
}
QString AideRecapitulatif()
{
    return LireMessage(58);
}
QString AideLignesBulletin()
{
    return LireMessage(TextesBulletins::AideLignes);
}

} // namespace

class TestFenetresFilles : public QObject {
    Q_OBJECT
    EssaiFenetresRapports essai;

    // The payslip window open on its lines tab, in front.
    void OuvrirBulletinsSurLignes()
    {
        OuvrirGestionBulletins();
        QVERIFY(FenetreBulletins());
        FenetreBulletins()->SSTab1->setCurrentIndex(1);
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QVERIFY(!AideListe().isEmpty() && !AideRecapitulatif().isEmpty() && !AideLignesBulletin().isEmpty());
    }
    void init()
    {
        essai.Preparer();
        EcrireAideBarreEtat(QString());
    }
    void cleanup()
    {
        DechargerGestionBulletins();
        essai.Liberer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void icones_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QImage>("image");
        const FrmImages& images = FrmImages::Instance();
        QTest::newRow("bulletins") << "Gestion_bulletins" << Image(images.IconeBulletin);
        QTest::newRow("liste") << "ListeBulletins" << Image(images.IconeListeBulletins);
        QTest::newRow("recapitulatif") << "Recapitulatif1" << Image(images.IconeBulletin);
        QTest::newRow("apercu") << "PrintPreviewMDI" << Image(images.IconeImprimante);
    }
    void icones()
    {
        QFETCH(QString, classe);
        QFETCH(QImage, image);
        OuvrirGestionBulletins();
        OuvrirListeBulletins();
        OuvrirRecapitulatif();
        PrintPreviewMDI::Instance().Afficher();
        QMdiSubWindow* sous = SousFenetre(classe);
        QVERIFY(sous);
        QVERIFY(!image.isNull());
        QCOMPARE(Icone(sous), image);
    }

    // Going back and forth between the windows, in both orders of opening.
    void fenetreDeDevant_data()
    {
        QTest::addColumn<bool>("bulletinsDAbord");
        QTest::newRow("bulletins ouverts en premier") << true;
        QTest::newRow("liste ouverte en premier") << false;
    }
    void fenetreDeDevant()
    {
        QFETCH(bool, bulletinsDAbord);
        if (bulletinsDAbord) {
            OuvrirBulletinsSurLignes();
            OuvrirListeBulletins();
        } else {
            OuvrirListeBulletins();
            OuvrirBulletinsSurLignes();
        }
        OuvrirRecapitulatif();
        QCOMPARE(LireAideBarreEtat(), AideRecapitulatif());

        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());
        Activer("ListeBulletins");
        QCOMPARE(LireAideBarreEtat(), AideListe());
        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());
        Activer("Recapitulatif1");
        QCOMPARE(LireAideBarreEtat(), AideRecapitulatif());

        // The header tab has no help of its own.
        Activer("Gestion_bulletins");
        FenetreBulletins()->SSTab1->setCurrentIndex(0);
        QCOMPARE(LireAideBarreEtat(), QString());
        Activer("ListeBulletins");
        QCOMPARE(LireAideBarreEtat(), AideListe());
        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), QString());
    }

    // Whichever window was followed first, the one coming to the front has
    // the last word: the dashboard, followed before the payslip window.
    void ordreDesFenetres()
    {
        auto* tableau = new Stat;
        AfficherFenetreFille(tableau);
        QCOMPARE(LireAideBarreEtat(), LireMessage(TextesShell::AideTableauDeBord));
        OuvrirBulletinsSurLignes();
        Activer("Stat");
        QCOMPARE(LireAideBarreEtat(), LireMessage(TextesShell::AideTableauDeBord));
        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());
        Activer("Stat");
        QCOMPARE(LireAideBarreEtat(), LireMessage(TextesShell::AideTableauDeBord));
        SousFenetre(QStringLiteral("Stat"))->close();
    }

    // A window without help in front leaves the panel empty.
    void fenetreSansAide()
    {
        OuvrirBulletinsSurLignes();
        PrintPreviewMDI::Instance().Afficher();
        QCOMPARE(LireAideBarreEtat(), QString());
        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());
    }

    // Closing the window in front hands the panel to the one that comes
    // forward; closing every window empties it, and the payslip window
    // opened afresh (in another dossier) shows nothing of the list.
    void fermeture()
    {
        OuvrirBulletinsSurLignes();
        OuvrirListeBulletins();
        QCOMPARE(LireAideBarreEtat(), AideListe());
        FermerListeBulletins();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(LireAideBarreEtat(), AideLignesBulletin());

        OuvrirListeBulletins();
        FermerFenetresFilles();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(LireAideBarreEtat(), QString());
        OuvrirGestionBulletins();
        QCOMPARE(LireAideBarreEtat(), QString());
        Activer("Gestion_bulletins");
        QCOMPARE(LireAideBarreEtat(), QString());
    }
};

QTEST_MAIN(TestFenetresFilles)
#include "test_fenetres_filles.moc"
