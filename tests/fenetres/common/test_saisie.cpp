// Entry helpers: month names and period lists, key filters under a French and
// an English locale, and window placement in twips.
#include "FenetreStable.h"
#include "fenetres/common/Arret.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "noyau/common/Saisie.h"
#include "fenetres/platform/FenetrePrincipale.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QKeyEvent>
#include <QTest>

namespace {
// Types each character as the keyboard would deliver it, accents included.
void Taper(QWidget* zone, const QString& texte)
{
    for (const QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, zone, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}

class TestSaisie : public QObject {
    Q_OBJECT

private slots:
    void nomsDeMois()
    {
        QCOMPARE(NomMois(1), QString("Janvier"));
        QCOMPARE(NomMois(8), QString::fromUtf8("Août"));
        QCOMPARE(NomMois(12), QString::fromUtf8("Décembre"));
        QCOMPARE(NomMois(0), QString());
        QCOMPARE(NomMois(13), QString());
        QComboBox mois, annees;
        RemplirComboMois(&mois);
        RemplirComboAnnees(&annees);
        QCOMPARE(mois.count(), 12);
        QCOMPARE(mois.itemText(0), QString("Janvier"));
        QCOMPARE(annees.count(), 41);
        QCOMPARE(annees.itemText(0), QString("2000"));
        QCOMPARE(annees.itemText(40), QString("2040"));
    }

    void touches_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("attendu");
        const auto ligne = [](const char* nom, const char* locale, const char* filtre, int code, int attendu) {
            QTest::newRow(nom) << QString(locale) << QString(filtre) << code << attendu;
        };
        ligne("chiffre garde", "fr_FR", "chiffre", '7', '7');
        ligne("retour arriere", "fr_FR", "chiffre", 8, 8);
        ligne("blanc refuse", "fr_FR", "chiffre", ' ', 0);
        ligne("point refuse", "fr_FR", "chiffre", '.', 0);
        ligne("lettre refusee", "fr_FR", "chiffre", 'a', 0);
        ligne("au-dela de 255 refuse", "fr_FR", "chiffre", 0x20AC, 0);
        ligne("majuscule simple", "fr_FR", "majuscule", 'a', 'A');
        ligne("e accent", "fr_FR", "majuscule", 0xE9, 0xC9);
        ligne("oe", "fr_FR", "majuscule", 0x153, 0x152);
        ligne("y trema", "fr_FR", "majuscule", 0xFF, 0x178);
        ligne("eszett garde", "fr_FR", "majuscule", 0xDF, 0xDF);
        ligne("hors page garde", "fr_FR", "majuscule", 0x101, 0x101);
        ligne("chiffre inchange", "fr_FR", "majuscule", '5', '5');
        ligne("point devient virgule", "fr_FR", "nombre", '.', ',');
        ligne("point reste point", "en_US", "nombre", '.', '.');
        ligne("virgule gardee", "en_US", "nombre", ',', ',');
        ligne("plus", "fr_FR", "nombre", '+', '+');
        ligne("moins", "fr_FR", "nombre", '-', '-');
        ligne("barre refusee", "fr_FR", "nombre", '/', 0);
        ligne("lettre refusee", "fr_FR", "nombre", 'e', 0);
        ligne("negatif refuse", "fr_FR", "nombre", -5, 0);
        ligne("controle garde", "fr_FR", "nombre", 13, 13);
    }
    void touches()
    {
        QFETCH(QString, locale);
        QFETCH(QString, filtre);
        QFETCH(int, code);
        QFETCH(int, attendu);
        QLocale::setDefault(QLocale(locale));
        if (filtre == "chiffre")
            ToucheChiffre(code);
        else if (filtre == "majuscule")
            ToucheMajuscule(code);
        else
            ToucheNombre(code);
        QCOMPARE(code, attendu);
    }

    // The filters sit on the boxes themselves: what is typed is what they keep.
    void filtresSurZones()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QLineEdit montant, code, postal;
        FiltrerToucheNombre(&montant);
        FiltrerToucheMajuscule(&code);
        FiltrerToucheChiffre(&postal);
        Taper(&montant, "12.5a/-");
        QCOMPARE(montant.text(), QString("12,5-"));
        Taper(&code, QString::fromUtf8("noël"));
        QCOMPARE(code.text(), QString::fromUtf8("NOËL"));
        Taper(&postal, "75 0a01");
        QCOMPARE(postal.text(), QString("75001"));
        QTest::keyClick(&postal, Qt::Key_Backspace);
        QCOMPARE(postal.text(), QString("7500"));
        postal.setText(QString(300, 'x'));
        SelectionnerTexte(&postal);
        QCOMPARE(postal.selectionStart(), 0);
        QCOMPARE(postal.selectedText().size(), 255);
    }

    // A key that brings several characters at once (an input method) is
    // filtered character by character; a filter that keeps them all lets
    // the event through untouched rather than swallowing it.
    void toucheDePlusieursCaracteres_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("majuscule garde tout") << "majuscule" << "12-" << "12-";
        QTest::newRow("majuscule change") << "majuscule" << QString::fromUtf8("éa1") << QString::fromUtf8("ÉA1");
        QTest::newRow("chiffre en retire") << "chiffre" << "4a2" << "42";
        QTest::newRow("chiffre retire tout") << "chiffre" << "ab" << "";
    }
    void toucheDePlusieursCaracteres()
    {
        QFETCH(QString, filtre);
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QLineEdit zone;
        if (filtre == "majuscule")
            FiltrerToucheMajuscule(&zone);
        else
            FiltrerToucheChiffre(&zone);
        QKeyEvent touche(QEvent::KeyPress, 0, Qt::NoModifier, texte);
        QApplication::sendEvent(&zone, &touche);
        QCOMPARE(zone.text(), attendu);
    }

    // A box holds as many characters as its field stores: a character
    // beyond U+FFFF (two QChars) counts once, a letter with its accent typed
    // apart counts once, and what goes past the limit, typed or pasted,
    // loses its end while the text after the cursor stays.
    void limiteEnCaracteresStockes_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("texte");       // put in the box first
        QTest::addColumn<int>("position");        // of the cursor then, -1 at the end
        QTest::addColumn<QStringList>("touches"); // each key's text
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("positionApres");
        const QString a = QString::fromUtf8("𝐀");
        QTest::newRow("huit hors page, la neuvième refusée") << 8 << "" << -1 << QStringList(9, a) << a.repeated(8) << 16;
        QTest::newRow("une lettre après huit") << 8 << a.repeated(8) << -1 << QStringList{"B"} << a.repeated(8) << 16;
        QTest::newRow("accent tapé à part")
            << 3 << "" << -1 << QStringList{"e", QString::fromUtf8("\u0301"), "a", "b"}
            << QString::fromUtf8("e\u0301ab") << 4;
        QTest::newRow("collé, coupé à sa fin") << 5 << "" << -1 << QStringList{"ABC" + a + a + a} << "ABC" + a + a << 7;
        QTest::newRow("collé au milieu") << 4 << "AD" << 1 << QStringList{"BC" + a + "X"} << "ABCD" << 3;
        QTest::newRow("texte donné trop long") << 8 << a.repeated(10) << -1 << QStringList{} << a.repeated(8) << 16;
    }
    void limiteEnCaracteresStockes()
    {
        QFETCH(int, limite);
        QFETCH(QString, texte);
        QFETCH(int, position);
        QFETCH(QStringList, touches);
        QLineEdit zone;
        LimiterCaracteresStockes(&zone, limite);
        zone.setText(texte);
        if (position >= 0)
            zone.setCursorPosition(position);
        for (const QString& t : touches)
            QTest::sendKeyEvent(QTest::Click, &zone, Qt::Key_unknown, t, Qt::NoModifier);
        QTEST(zone.text(), "attendu");
        QTEST(zone.cursorPosition(), "positionApres");
    }

    void placement()
    {
        QMainWindow principale;
        auto* zone = new QMdiArea(&principale);
        principale.setCentralWidget(zone);
        principale.resize(1000, 700);
        principale.show();
        DefinirFenetrePrincipale(&principale, zone);

        QWidget* liste = new QWidget;
        liste->resize(400, 300);
        AfficherFenetreFille(liste);
        QMdiSubWindow* sous = qobject_cast<QMdiSubWindow*>(liste->parentWidget());
        QVERIFY(sous);
        QVERIFY(Essai::AttendreFenetreStable(sous));
        const int dpi = liste->logicalDpiX();
        const int interieur = zone->viewport()->width();

        // Wider than the area: takes the inner width and sits at its left edge.
        AjusterFeuille(liste, 100000, true);
        QVERIFY(qAbs(sous->frameGeometry().width() - interieur) <= 1);
        QVERIFY(qAbs(sous->x()) <= 1);

        // A narrower wanted width is kept and centred.
        const int twips = 300 * 1440 / dpi;
        AjusterFeuille(liste, twips, true);
        QVERIFY(qAbs(sous->frameGeometry().width() - 300) <= 1);
        QVERIFY(qAbs(sous->x() - (interieur - 300) / 2) <= 1);

        // Minimised or maximised windows are left as they are.
        sous->showMaximized();
        const QRect avant = sous->geometry();
        AjusterFeuille(liste, twips / 2, true);
        QCOMPARE(sous->geometry(), avant);
        sous->showNormal();

        TailleMinimaleFeuille(liste, 500 * 1440 / dpi, 10);
        QVERIFY(qAbs(sous->frameGeometry().width() - 500) <= 1);

        // A dialog wider than the main window is centred over it, to the left.
        QWidget dialogue;
        dialogue.resize(1400, 200);
        dialogue.show();
        QVERIFY(Essai::AttendreFenetreStable(&dialogue));
        CentrerFeuilleSur(&dialogue, &principale);
        const int attendu = principale.frameGeometry().x()
                            + (principale.frameGeometry().width() - dialogue.frameGeometry().width()) / 2;
        QVERIFY(qAbs(dialogue.frameGeometry().x() - attendu) <= 2);
        DefinirFenetrePrincipale(nullptr, nullptr);
    }

    // Child windows close only when no entry is in progress; the main window stays.
    void fermerFenetresFilles()
    {
        QMainWindow principale;
        auto* zone = new QMdiArea(&principale);
        principale.setCentralWidget(zone);
        principale.show();
        DefinirFenetrePrincipale(&principale, zone);
        QPointer<QWidget> liste = new QWidget;
        AfficherFenetreFille(liste);
        QWidget dialogue;
        dialogue.show();

        LaSession().DrapeauxSaisie = "NNNNON";
        FermerFenetresFilles();
        QCOMPARE(zone->subWindowList().size(), 1);
        QVERIFY(dialogue.isVisible());

        LaSession().DrapeauxSaisie = "NNNNNN";
        FermerFenetresFilles();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(zone->subWindowList().isEmpty());
        QVERIFY(liste.isNull());
        QVERIFY(!dialogue.isVisible());
        QVERIFY(principale.isVisible());
        DefinirFenetrePrincipale(nullptr, nullptr);
    }
};

QTEST_MAIN(TestSaisie)
#include "test_saisie.moc"
