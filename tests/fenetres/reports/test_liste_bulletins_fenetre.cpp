// The payslip list window on a small dossier: listing, employee choice,
// batch printing of a selection, and the hand-over to the payslip window.
#include "FenetreStable.h"
#include "OutilsTestsRapports.h"
#include "noyau/common/CodesClavier.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reports/FenetresRapports.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/payslips/Gestion_bulletins.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/VoisinsRapports.h"
#include "noyau/reports/ListeBulletinsDonnees.h"

#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace Essai;

class TestListeBulletinsFenetre : public QObject {
    Q_OBJECT

    EssaiFenetresRapports essai;
    QVector<QPair<QString, int>> ouverts;

    ListeBulletins& Liste() { return ListeBulletins::Instance(); }
    QStringList Numeros()
    {
        QStringList n;
        for (int i = 0; i < Liste().ListBulletins->RowCount(); ++i)
            n << Liste().ListBulletins->CellText(i + 1, ColonnesListeBulletins::Numero);
        return n;
    }
    // Whether the "TOTAUX" row stands whole in the grid's view.
    bool TotauxEnVue()
    {
        Grille& g = *Liste().ListBulletins;
        if (!AttendreFenetreStable(&Liste()))
            return false;
        const QRect totaux = g.visualRect(g.model()->index(g.RowCount() - 1, ColonnesListeBulletins::Periode - 1));
        return g.CellText(g.RowCount(), ColonnesListeBulletins::Periode) == QStringLiteral("TOTAUX")
               && g.viewport()->rect().contains(totaux);
    }
    void Selectionner(std::initializer_list<int> lignes)
    {
        Grille& g = *Liste().ListBulletins;
        g.clearSelection();
        for (int l : lignes)
            g.selectionModel()->select(g.model()->index(l, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The first employee renamed, then the list opened again in a work
    // area `travail` large, as a smaller screen leaves it, and settled.
    bool RouvrirAvecNom(const QString& nom, const QString& prenom, QSize travail)
    {
        EnrPersonne e;
        if (!LireEnr(kFichierPersonnes, 1, &e))
            return false;
        e.Nom_de_naissance = nom;
        e.Prenom = prenom;
        if (!EcrireEnr(kFichierPersonnes, 1, e))
            return false;
        FermerListeBulletins();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!DonnerZoneDeTravail(travail))
            return false;
        OuvrirListeBulletins();
        return qobject_cast<QMdiSubWindow*>(Liste().parentWidget()) && AttendreFenetreStable(&Liste());
    }
    // What of the list lies out of the work area, and which of its controls
    // (the period's lists, the labels, the code, the commands: all but the
    // name) lies out of the window or is narrower than its text needs.
    QString Fautes()
    {
        ListeBulletins& l = Liste();
        return FautesDePlace(l, {l.Frame1, l.FrameCommandes}, l.NomSalarie);
    }

    // Names that a 1024 x 768 screen cannot show whole: on such a screen,
    // and on a 1280 x 800 one.
    static void NomsLongs(bool grandEcran)
    {
        QTest::addColumn<QSize>("travail");   // as the main window leaves it on that screen
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        const QString w = QStringLiteral("W").repeated(25);
        const auto lignes = [&](const char* ecran, QSize travail) {
            QTest::addRow("%s, hyphens and capitals", ecran)
                << travail << QStringLiteral("SAINT-EXUPERY-MONTMORENCY") << QStringLiteral("MARIE-CHRISTINE-ELISABETH");
            QTest::addRow("%s, spaces, hyphens and an accent", ecran)
                << travail << QStringLiteral("DE LA ROCHEFOUCAULD-MONTM") << QStringLiteral("Marie-Bernadette-François");
            QTest::addRow("%s, two parts of 25 wide letters", ecran) << travail << w << w;
        };
        if (grandEcran)
            lignes("1280 x 800", QSize(1116, 731));
        lignes("1024 x 768", QSize(874, 699));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void init()
    {
        essai.Preparer();
        ouverts.clear();
        InstallerOuvertureBulletinListe([this](const QString& a, int n) { ouverts.append({a, n}); });
        OuvrirListeBulletins();
    }
    void cleanup()
    {
        InstallerOuvertureBulletinListe({});
        essai.Liberer();
    }

    void liste_a_l_ouverture()
    {
        // January to December of this year, every employee, the "TOTAUX" row last.
        QCOMPARE(Numeros(), (QStringList{"2", "1", "3", "0"}));
        Grille& g = *Liste().ListBulletins;
        QCOMPARE(g.CellText(4, 4), QStringLiteral("TOTAUX"));
        QVERIFY(g.CellFont(4, 5).bold());
        QCOMPARE(g.CellBackColor(4, 1), QColor(247, 242, 181));
        QVERIFY(g.CellFont(1, 4).underline());
        QVERIFY(!g.ColumnVisible(9) && !g.ColumnVisible(10));
        QVERIFY(Liste().Cmd_imprimer->isEnabled());
        QCOMPARE(Liste().NomSalarie->text(), QStringLiteral("Tous les salariés"));
        QCOMPARE(Liste().TextePeriode, QStringLiteral("Janvier 2025 à Décembre 2025"));
        QVERIFY(AttendreFenetreStable(&Liste()));
        CapturerSiDemande(Liste(), QStringLiteral("liste-bulletins.png"));
    }

    void choix_du_salarie_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("numeros");
        QTest::addColumn<QString>("nom");
        QTest::newRow("un salarie") << "E002" << QStringList{"1", "0"} << "MARTIN Lucie";
        QTest::newRow("code inconnu") << "XX" << QStringList{"2", "1", "3", "0"} << "Tous les salariés";
        QTest::newRow("tous") << "" << QStringList{"2", "1", "3", "0"} << "Tous les salariés";
    }
    void choix_du_salarie()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, numeros);
        QFETCH(QString, nom);
        Liste().CodeSalarie->setEditText(code);
        QCOMPARE(Numeros(), numeros);
        QCOMPARE(Liste().NomSalarie->text(), nom);
    }

    // An employee's name wider than the work area a 1024 x 768 screen
    // leaves: the list, dragged by its user to its smallest, stays inside
    // the work area, every control but the name whole, the name cut in its
    // box.
    void nom_plus_large_que_la_zone_de_travail_data() { NomsLongs(false); }
    void nom_plus_large_que_la_zone_de_travail()
    {
        QFETCH(QSize, travail);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QVERIFY(RouvrirAvecNom(nom, prenom, travail));
        auto* sous = qobject_cast<QMdiSubWindow*>(Liste().parentWidget());
        Liste().CodeSalarie->setEditText(QStringLiteral("E001"));
        QVERIFY(AttendreFenetreStable(&Liste()));
        QCOMPARE(Liste().NomSalarie->text(), nom + QLatin1Char(' ') + prenom);
        // Dragged twice, each drag kept inside the work area.
        for (int fois = 1; fois <= 2; ++fois) {
            QVERIFY(TirerCoin(sous, QPoint(-500, -300)));
            QVERIFY(AttendreFenetreStable(&Liste()));
            const QString f = Fautes();
            QVERIFY2(f.isEmpty(), qPrintable(QStringLiteral("drag %1: %2").arg(fois).arg(f)));
        }
        QVERIFY(Liste().NomSalarie->width() < Liste().NomSalarie->minimumSizeHint().width());
    }

    // A long name chosen grows the list within its work area, its month and
    // year lists, labels and commands kept whole and the name cut in its
    // box beyond; a shorter name brings it back to the size and place it
    // opened with.
    void nom_long_choisi_data() { NomsLongs(true); }
    void nom_long_choisi()
    {
        QFETCH(QSize, travail);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QVERIFY(RouvrirAvecNom(nom, prenom, travail));
        auto* sous = qobject_cast<QMdiSubWindow*>(Liste().parentWidget());
        const QRect ouverte = sous->geometry();

        Liste().CodeSalarie->setEditText(QStringLiteral("E001"));
        QVERIFY(AttendreFenetreStable(&Liste()));
        QCOMPARE(Liste().NomSalarie->text(), nom + QLatin1Char(' ') + prenom);
        const QString f = Fautes();
        QVERIFY2(f.isEmpty(), qPrintable(f));
        // The name is cut only where the window has taken the area's width.
        QVERIFY(Liste().NomSalarie->width() >= Liste().NomSalarie->minimumSizeHint().width()
                || sous->width() == ZoneFenetresFilles()->viewport()->width());

        Liste().CodeSalarie->setEditText(QStringLiteral("E002"));
        QVERIFY(AttendreFenetreStable(&Liste()));
        QCOMPARE(sous->geometry(), ouverte);
    }

    void periode_changee_vide_la_liste()
    {
        Liste().MoisFeuille[0]->setCurrentIndex(1);
        Liste().Periode_Click();
        QCOMPARE(Liste().ListBulletins->RowCount(), 0);
        QVERIFY(Liste().Lister->isDefault());
        Liste().Lister_Click();
        QCOMPARE(Numeros(), (QStringList{"3", "0"}));
        // Activation relists a list emptied after a payslip was stored.
        Gestion_bulletins::RafraichirListeBulletins();
        QCOMPARE(Liste().ListBulletins->RowCount(), 0);
        Liste().Form_Activate();
        QCOMPARE(Numeros(), (QStringList{"3", "0"}));
        ViderListeBulletins();
        QCOMPARE(Liste().ListBulletins->RowCount(), 0);
    }

    // A list longer than the grid shows its "TOTAUX" row after every
    // listing: at the window's opening, after a change of period emptied it,
    // and when listed again.
    void positionnee_sur_les_totaux()
    {
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, 3, &b));
        b.PremiereLigne = 1;
        b.DerniereLigne = 0;
        for (int n = 1; n <= 120; ++n) {
            b.Periode = QStringLiteral("2025%1").arg(1 + n % 12, 2, 10, QLatin1Char('0'));
            QVERIFY(EcrireEnr(kFichierBulletins, LeDossier().NbBulletins + 1, b));
        }
        FermerListeBulletins();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OuvrirListeBulletins();
        Grille& g = *Liste().ListBulletins;
        QCOMPARE(g.RowCount(), 124);
        QVERIFY(g.viewport()->height() < 124 * g.rowHeight(0));
        QVERIFY(TotauxEnVue());
        Liste().MoisFeuille[1]->setCurrentIndex(5);
        Liste().Periode_Click();
        QVERIFY(AttendreFenetreStable(&Liste()));
        Liste().MoisFeuille[1]->setCurrentIndex(11);
        Liste().Lister_Click();
        QVERIFY(TotauxEnVue());
        g.SetTopRow(0);
        QVERIFY(AttendreFenetreStable(&Liste()));
        QVERIFY(!TotauxEnVue());
        Liste().Lister_Click();
        QVERIFY(TotauxEnVue());
    }

    void impression_par_lot()
    {
        // The "TOTAUX" row among the selection is left out.
        Selectionner({0, 2, 3});
        Liste().Cmd_imprimer_Click();
        QVERIFY(PrintPreviewMDI::EstCharge());
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        QCOMPARE(apercu.windowTitle(), QStringLiteral("Bulletins"));
        // In front of the list.
        QVERIFY(ZoneFenetresFilles()->activeSubWindow());
        QCOMPARE(ZoneFenetresFilles()->activeSubWindow()->widget(), &apercu);
        QTemporaryDir dossierPdf;
        const QString pdf = dossierPdf.filePath(QStringLiteral("Bulletins.pdf"));
        QString erreur;
        QVERIFY2(apercu.VSPrinter1->ConvertDocument(pdf, &erreur), qPrintable(erreur));
        const LecturePdf lu = LirePdf(pdf);
        QVERIFY2(lu.erreur.isEmpty(), qPrintable(lu.erreur));
        // One page a payslip: payslips 2 and 3, both of DUPONT.
        QCOMPARE(lu.pages.size(), 2);
        QVERIFY(lu.Mot(QStringLiteral("DUPONT"), 1) && lu.Mot(QStringLiteral("DUPONT"), 2));
        QVERIFY(!lu.Mot(QStringLiteral("MARTIN")));
    }

    void impression_sans_bulletin_choisi_data()
    {
        QTest::addColumn<bool>("totaux");
        QTest::newRow("rien") << false;
        QTest::newRow("la ligne des totaux") << true;
    }
    void impression_sans_bulletin_choisi()
    {
        QFETCH(bool, totaux);
        Liste().ListBulletins->clearSelection();
        if (totaux)
            Selectionner({3});
        essai.Boites().AttendreMessage();
        Liste().Cmd_imprimer_Click();
        QVERIFY(!PrintPreviewMDI::EstCharge());
    }

    void double_clic_ouvre_le_bulletin_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("drapeaux");
        QTest::addColumn<int>("ouvert");
        QTest::newRow("bulletin") << 1 << "NNNNNN" << 1;
        QTest::newRow("totaux") << 3 << "NNNNNN" << 0;
        QTest::newRow("saisie en cours") << 1 << "NNNNON" << 0;
    }
    void double_clic_ouvre_le_bulletin()
    {
        QFETCH(int, ligne);
        QFETCH(QString, drapeaux);
        QFETCH(int, ouvert);
        LaSession().DrapeauxSaisie = drapeaux;
        Liste().ListBulletins->SetSelectedRow(ligne);
        Liste().ListBulletins_DblClick();
        if (ouvert)
            QCOMPARE(ouverts, (QVector<QPair<QString, int>>{{QStringLiteral("<M>"), ouvert}}));
        else
            QVERIFY(ouverts.isEmpty());
    }

    void menu_surgissant()
    {
        FrmImages& images = FrmImages::Instance();
        bool modifier = true, supprimer = true, imprimer = false;
        QAction* choisi = nullptr;
        InstallerScriptMenu([&](QMenu&) {
            modifier = images.ModifierBulletin->isEnabled();
            supprimer = images.SupprimerBulletin->isEnabled();
            imprimer = images.ImprimerBulletin->isEnabled();
            return choisi;
        });
        // Two payslips: printing only, both on one document.
        Selectionner({0, 1});
        choisi = images.ImprimerBulletin;
        Liste().ListBulletins_MouseDown(BoutonsSouris::Droit, 0, 0, 0);
        QVERIFY(!modifier && !supprimer && imprimer);
        QCOMPARE(PrintPreviewMDI::Instance().VSPrinter1->Pages().size(), 2);
        // One payslip: deletion goes to the payslip window.
        Selectionner({1});
        choisi = images.SupprimerBulletin;
        Liste().ListBulletins_MouseDown(BoutonsSouris::Droit, 0, 0, 0);
        QVERIFY(modifier && supprimer && imprimer);
        QCOMPARE(ouverts, (QVector<QPair<QString, int>>{{QStringLiteral("<S>"), 1}}));
        QVERIFY(images.ModifierBulletin->isEnabled() && images.ImprimerBulletin->isEnabled());
    }
};

QTEST_MAIN(TestListeBulletinsFenetre)
#include "test_liste_bulletins_fenetre.moc"
