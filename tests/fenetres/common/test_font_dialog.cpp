// The printing-font chooser: the system's fonts in byte order, the printing
// font preselected when it is listed exactly, and what OK, Cancel and a
// double click store.
#include "FenetreStable.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/FontDialog.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "noyau/platform/Texte1252.h"

#include <QFontDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {
// Runs the chooser as the main window does, acting on it through `action`.
void Choisir(const std::function<void(FontDialog&)>& action)
{
    ScriptModal ancien = InstallerScriptModal([&action](QDialog& dialogue) {
        action(static_cast<FontDialog&>(dialogue));
    });
    // ChoisirPoliceImpression shows the chooser modally, and the installed script runs while it is
    // open; once the call returns, the setting it stored can be read.
    ChoisirPoliceImpression();
    // Puts back the script that was active before, so later tests and other modal dialogs do not
    // run this test's action.
    InstallerScriptModal(ancien);
}

// Returns the zero-based data index of the row whose column 1 text equals `texte` exactly, case
// included, or -1 when no row matches. Cell rows are shifted by one because cell row 0 holds the
// header caption.
int Ligne(const Grille& grille, const QString& texte)
{
    // RowCount counts data rows only, so the loop reads cell rows 1 to RowCount().
    for (int i = 0; i < grille.RowCount(); ++i)
        if (grille.CellText(i + 1, 1) == texte)
            return i;
    return -1;
}
}

class TestFontDialog : public QObject {
    Q_OBJECT
    QStringList familles;

private slots:
    void initTestCase()
    {
        // At least two families are needed because the choice tests use `familles.value(1)` as a
        // font different from the first one.
        familles = QFontDatabase::families();
        if (familles.size() < 2)
            QSKIP("the system offers fewer than two fonts");
    }
    // Resets the shared settings before each test so a printing font stored by one test does not
    // carry into the next.
    void init() { ReinitialiserEtat(); }

    // Every font once, in byte order, each shown in its own face at 10 points.
    void liste()
    {
        // The last family is used so that a correct preselection cannot happen by chance at row 0.
        LesParametres().PoliceImpression = familles.last();
        Choisir([this](FontDialog& dialogue) {
            QVERIFY(Essai::AttendreFenetreStable(&dialogue));
            Grille& liste = *dialogue.ListPolices;
            // One data row per system family, with the header row not counted.
            QCOMPARE(liste.RowCount(), familles.size());
            QCOMPARE(liste.CellText(0, 1), QString::fromUtf8("Polices de caractères disponibles"));
            // Each row's Windows-1252 bytes must not sort below the previous row's. The order is
            // therefore byte order, not locale collation.
            for (int i = 1; i < liste.RowCount(); ++i)
                QVERIFY(!(VersWindows1252(liste.CellText(i + 1, 1)) < VersWindows1252(liste.CellText(i, 1))));
            for (int i = 0; i < liste.RowCount(); ++i) {
                QCOMPARE(liste.CellFont(i + 1, 1).family(), liste.CellText(i + 1, 1));
                QCOMPARE(liste.CellFont(i + 1, 1).pointSizeF(), 10.0);
            }
            // SelectedRow is a data index, so one is added to read its cell, which must be the
            // preselected printing font.
            QCOMPARE(liste.CellText(liste.SelectedRow() + 1, 1), familles.last());
            // The font column keeps 300 twips of the grid free, for its scroll bar.
            QVERIFY(qAbs(liste.ColumnWidth(1) - (liste.width() * liste.TwipsParPixelX() - 300)) <= liste.TwipsParPixelX());
            QVERIFY(dialogue.ProgressBar1->isHidden());
            // Cancel must leave the printing font unchanged, which is checked after the dialog
            // closes.
            dialogue.Annuler->click();
        });
        QCOMPARE(LesParametres().PoliceImpression, familles.last());
    }

    void choix_data()
    {
        QTest::addColumn<QString>("initiale");
        QTest::addColumn<QString>("geste");      // what the user does
        QTest::addColumn<QString>("attendue");   // "" = the initial font
        // The second family is the font chosen in the "choisir" rows. initTestCase guarantees that
        // it exists.
        const QString autre = familles.value(1);
        QTest::newRow("OK sans selection") << "Police absente" << "ok" << "";
        // An upper-cased name is not an exact match, so nothing is preselected and OK keeps the
        // initial text. If the family is already all capitals, Ligne finds it and the check
        // adapts.
        QTest::newRow("casse differente non retenue") << familles.first().toUpper() << "ok" << "";
        QTest::newRow("OK apres choix") << familles.first() << "choisir ok" << autre;
        QTest::newRow("double clic") << familles.first() << "choisir double" << autre;
        QTest::newRow("Annuler apres choix") << familles.first() << "choisir annuler" << "";
        QTest::newRow("Echap") << familles.first() << "choisir echap" << "";
    }
    void choix()
    {
        QFETCH(QString, initiale);
        QFETCH(QString, geste);
        QFETCH(QString, attendue);
        LesParametres().PoliceImpression = initiale;
        const QString autre = familles.value(1);
        Choisir([&](FontDialog& dialogue) {
            Grille& liste = *dialogue.ListPolices;
            // The expected preselection is the exact match, or -1 for an absent or differently
            // cased name.
            const int exacte = Ligne(liste, initiale);
            QCOMPARE(liste.SelectedRow(), exacte);
            // Gestures starting with "choisir" select the second family before closing the dialog.
            if (geste.startsWith(QLatin1String("choisir")))
                liste.SetSelectedRow(Ligne(liste, autre));
            // The suffix picks how the dialog ends: OK button, a DoubleClick signal from the grid,
            // the Cancel button, or otherwise the Escape key.
            if (geste.endsWith(QLatin1String("ok")))
                dialogue.cmdOK->click();
            else if (geste.endsWith(QLatin1String("double")))
                emit liste.DoubleClick();
            else if (geste.endsWith(QLatin1String("annuler")))
                dialogue.Annuler->click();
            else
                QTest::keyClick(&dialogue, Qt::Key_Escape);
        });
        // An empty `attendue` means the font must still be the initial one. For example, OK with
        // "Police absente" and no selection keeps "Police absente".
        QCOMPARE(LesParametres().PoliceImpression, attendue.isEmpty() ? initiale : attendue);
    }

    // A typed letter moves to the next font starting with it.
    void initialeAuClavier()
    {
        LesParametres().PoliceImpression = familles.first();
        Choisir([](FontDialog& dialogue) {
            Grille& liste = *dialogue.ListPolices;
            // Starts from the first row so that the search below looks only at later rows.
            liste.SetSelectedRow(0);
            const QString premiere = liste.CellText(1, 1);
            int suivante = -1;
            // Finds the first later row whose first letter matches row 0's first letter,
            // case-insensitively.
            for (int i = 1; i < liste.RowCount() && suivante < 0; ++i)
                if (liste.CellText(i + 1, 1).left(1).toUpper() == premiere.left(1).toUpper())
                    suivante = i;
            QTest::keyClick(&liste, premiere.at(0).toLatin1());
            // Typing that letter must move to the found row, or stay on row 0 when no later font
            // starts with it.
            QCOMPARE(liste.SelectedRow(), suivante < 0 ? 0 : suivante);
            dialogue.Annuler->click();
        });
    }
};

QTEST_MAIN(TestFontDialog)
#include "test_font_dialog.moc"
