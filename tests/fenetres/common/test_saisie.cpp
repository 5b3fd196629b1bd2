// Entry helpers: month names and period lists, key filters under a French and
// an English locale, the length limit in stored characters and the undoing of
// what it cut, and window placement in twips.
#include "FenetreStable.h"
#include "fenetres/common/Arret.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "noyau/common/Saisie.h"
#include "fenetres/platform/FenetrePrincipale.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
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

    // The filters let alone the keys that bring no typed text: Delete, whose
    // text is DEL on X11, deletes in a box of digits or of a number.
    void toucheSansTexteTape_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<int>("limite"); // -1 without one
        QTest::newRow("chiffre") << "chiffre" << -1;
        QTest::newRow("nombre") << "nombre" << -1;
        QTest::newRow("nombre limité") << "nombre" << 9;
    }
    void toucheSansTexteTape()
    {
        QFETCH(QString, filtre);
        QFETCH(int, limite);
        QLineEdit zone;
        if (limite >= 0)
            LimiterCaracteresStockes(&zone, limite);
        if (filtre == "chiffre")
            FiltrerToucheChiffre(&zone);
        else
            FiltrerToucheNombre(&zone);
        zone.setText("123");
        zone.setCursorPosition(1);
        QTest::sendKeyEvent(QTest::Click, &zone, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
        QCOMPARE(zone.text(), QString("13"));
        QTest::keyClick(&zone, Qt::Key_Backspace);
        QCOMPARE(zone.text(), QString("3"));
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

    // An edit cut to the box's length stays in the box's undo history, as
    // with a plain length limit: Ctrl+Z gives back the text (and the
    // selection) from before it, Ctrl+Y the cut text again, whichever way
    // the text came in and whatever filter or list the box sits in.
    void annulerUneSaisieCoupee_data()
    {
        QTest::addColumn<QString>("geste");       // how the text comes in
        QTest::addColumn<QString>("cadre");       // "" a box alone, or its filter, or "liste"
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("texte");       // put in the box first
        QTest::addColumn<int>("debut");           // of the selection, or the cursor; -1 at the end
        QTest::addColumn<int>("longueur");        // of the selection
        QTest::addColumn<QStringList>("apport");  // pasted, dropped or committed; or each key's text
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("positionApres");
        QTest::addColumn<int>("positionAnnulee"); // of the cursor once undone
        const QString a = QString::fromUtf8("𝐀");
        const QString b = QString::fromUtf8("𝐁");
        const QString titre = QStringLiteral("BULLETIN DE PAYE");
        const QString long47 = QStringLiteral("Bulletin de salaire du mois, payé le 28 du mois");
        const auto ligne = [&](const char* nom, const char* geste, const char* cadre, int limite, const QString& texte,
                               int debut, int longueur, const QStringList& apport, const QString& attendu,
                               int positionApres, int positionAnnulee) {
            QTest::newRow(nom) << QString(geste) << QString(cadre) << limite << texte << debut << longueur << apport
                               << attendu << positionApres << positionAnnulee;
        };
        ligne("collé à la fin", "coller", "", 30, titre, -1, 0, {long47}, titre + long47.left(14), 30, 16);
        ligne("collé au milieu", "coller", "", 4, "AD", 1, 0, {"BC" + a + "X"}, "ABCD", 3, 1);
        ligne("collé sur une sélection", "coller", "", 6, "ABCDEF", 2, 2, {"wxyz"}, "ABwxEF", 4, 4);
        ligne("collé au-delà de U+FFFF", "coller", "", 5, a + a, -1, 0, {b + b + b + b}, a + a + b + b + b, 10, 4);
        ligne("collé hors de la page de code", "coller", "", 4, "ab", -1, 0, {QString::fromUtf8("中文字")},
              QString::fromUtf8("ab中文"), 4, 2);
        ligne("collé, accents à part", "coller", "", 2, "", -1, 0, {QString::fromUtf8("e\u0301e\u0301e\u0301")},
              QString::fromUtf8("e\u0301e\u0301"), 4, 0);
        ligne("collé par le menu", "menu", "", 30, titre, -1, 0, {long47}, titre + long47.left(14), 30, 16);
        ligne("déposé", "deposer", "", 5, "ABC", -1, 0, {"XYZ"}, "ABCXY", 5, 3);
        ligne("saisi par une méthode", "saisie", "", 5, "ABC", -1, 0, {"XY" + a}, "ABCXY", 5, 3);
        ligne("tapé au-delà", "taper", "", 5, "ABC", -1, 0, {"D", "E", "F", "G"}, "ABCDE", 5, 3);
        ligne("touche de plusieurs caractères", "taper", "", 5, "ABCD", -1, 0, {"XYZ"}, "ABCDX", 5, 4);
        ligne("tapé sur une sélection", "taper", "", 4, "ABCD", 1, 2, {"xyz"}, "AxyD", 3, 3);
        ligne("tapé en majuscules", "taper", "majuscule", 4, "", -1, 0, {"a", "b", "c", "d", "e"}, "ABCD", 4, 0);
        ligne("chiffres tapés", "taper", "chiffre", 3, "1", -1, 0, {"2", "x", "3", "4"}, "123", 3, 1);
        ligne("liste, collé", "coller", "liste", 8, "AB", -1, 0, {"CDEFGHIJKL"}, "ABCDEFGH", 8, 2);
        ligne("liste, tapé", "taper", "liste", 3, "", -1, 0, {"a", "b", "c", "d"}, "ABC", 3, 0);
        ligne("liste, saisi", "saisie", "liste", 3, "A", -1, 0, {"BCD"}, "ABC", 3, 1);
    }
    void annulerUneSaisieCoupee()
    {
        QFETCH(QString, geste);
        QFETCH(QString, cadre);
        QFETCH(int, limite);
        QFETCH(QString, texte);
        QFETCH(int, debut);
        QFETCH(int, longueur);
        QFETCH(QStringList, apport);
        QFETCH(QString, attendu);
        QFETCH(int, positionAnnulee);

        QComboBox liste;
        liste.setEditable(true);
        QLineEdit seule;
        QLineEdit& zone = cadre == "liste" ? *liste.lineEdit() : seule;
        // Keys and input methods go to the list, which hands them on to its text part.
        QWidget& cible = cadre == "liste" ? static_cast<QWidget&>(liste) : zone;
        cible.resize(300, cible.sizeHint().height());
        LimiterCaracteresStockes(&zone, limite);
        if (cadre == "majuscule" || cadre == "liste")
            FiltrerToucheMajuscule(&zone);
        else if (cadre == "chiffre")
            FiltrerToucheChiffre(&zone);
        zone.setText(texte);
        if (debut < 0)
            zone.end(false);
        else if (longueur > 0)
            zone.setSelection(debut, longueur);
        else
            zone.setCursorPosition(debut);
        const QString selection = zone.selectedText();

        if (geste == "coller") {
            QGuiApplication::clipboard()->setText(apport.at(0));
            QTest::keyClick(&cible, Qt::Key_V, Qt::ControlModifier);
        } else if (geste == "menu") {
            QGuiApplication::clipboard()->setText(apport.at(0));
            QContextMenuEvent demande(QContextMenuEvent::Mouse, QPoint(5, 5), zone.mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&zone, &demande);
            QMenu* menu = zone.findChild<QMenu*>();
            QVERIFY(menu);
            QAction* coller = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith("&Paste"))
                    coller = action;
            QVERIFY(coller && coller->isEnabled());
            coller->trigger();
            delete menu;
        } else if (geste == "deposer") {
            QMimeData donnees;
            donnees.setText(apport.at(0));
            // Past the end of the text: the text goes at its end.
            const QPoint point(zone.width() - 4, zone.height() / 2);
            QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&zone, &entree);
            QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&zone, &depot);
            QVERIFY(depot.isAccepted());
        } else if (geste == "saisie") {
            QInputMethodEvent saisie;
            saisie.setCommitString(apport.at(0));
            QApplication::sendEvent(&cible, &saisie);
        } else {
            for (const QString& t : apport)
                QTest::sendKeyEvent(QTest::Click, &cible, Qt::Key_unknown, t, Qt::NoModifier);
        }
        QTEST(zone.text(), "attendu");
        QTEST(zone.cursorPosition(), "positionApres");

        QTest::keyClick(&cible, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(zone.text(), texte);
        QCOMPARE(zone.selectedText(), selection);
        QCOMPARE(zone.cursorPosition(), positionAnnulee);

        QTest::keyClick(&cible, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(zone.text(), attendu);
        QTest::keyClick(&cible, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(zone.text(), texte);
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
