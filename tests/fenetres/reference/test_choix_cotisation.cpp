// The line-type chooser on a small dossier: rows in order, the choice and
// what does not choose, the editor opened from it, and the permissions
// given by its opener.
#include "LocaleEssai.h"
#include "DossierLignes.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/ChoixCotisation.h"
#include "fenetres/reference/Gestion_cotisations.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

using namespace Essai;

// Tests the line-type chooser on the dossier built by PreparerDossierLignes; each slot gets a
// fresh dossier from init, and cleanup destroys the window before freeing it.
class TestChoixCotisation : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    // Holds the chooser from Ouvrir until cleanup resets it, so each test's window is gone before
    // its dossier is released.
    std::unique_ptr<ChoixCotisation> choix;

    // Sets the code to select and whether editing is allowed before show(), so the window opens
    // with them; CodeChoisi is set to "AVANT" first, so a test can tell whether opening or a
    // gesture cleared or wrote it.
    ChoixCotisation& Ouvrir(const QString& code, bool ajouter)
    {
        choix = std::make_unique<ChoixCotisation>();
        choix->CodeCotisationAModifier = code;
        choix->AjouterModifierCotisation = ajouter;
        LaSession().CodeChoisi = "AVANT";
        choix->show();
        return *choix;
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        PreparerDossierLignes(essai);
    }
    void cleanup()
    {
        // The window goes first, then both scripts are cleared, so no lambda holding a finished
        // test's locals can answer a later dialog or menu.
        choix.reset();
        InstallerScriptModal({});
        InstallerScriptMenu({});
        essai.Liberer();
    }

    void lignesEnOrdre()
    {
        ChoixCotisation& c = Ouvrir("FILLON", true);
        const Grille& g = *c.ListCotisations;
        // Column 1 lists the rows from row 1, with empty codes on section titles: row 1 is a title
        // and row 2 is HEURES.
        QCOMPARE(Colonne(g, 1), (QStringList{"", "HEURES", "PRIME", "", "", "RETRAITE", "", "CSG", "DEGRESS",
                                              "FILLON", "TEPA", "UTILISEE", "VARIABLE", "FORFAIT", ""}));
        QCOMPARE(g.CellText(1, 2), QString("Rémunérations soumises à cotisations"));
        QCOMPARE(g.CellText(4, 2), QString("Rémunérations sous allègement spécial de charges"));
        QCOMPARE(g.CellText(5, 2), QString("Cotisations « Retraite »"));
        QCOMPARE(g.CellText(15, 2), QString("Eléments non soumis à cotisations"));
        // Amounts show two decimals with EUR and rates three decimals with %: row 2 (HEURES) gives
        // 12,50 EUR and row 8 (CSG) gives 6,800 %.
        QCOMPARE(g.CellText(2, 3), QString("12,50 EUR"));
        QCOMPARE(g.CellText(3, 3), QString("150,00 EUR"));
        QCOMPARE(g.CellText(8, 3), QString("6,800 %"));
        // The code cell of a line row is underlined, while a title row's is not.
        QVERIFY(g.CellFont(2, 1).underline());
        QVERIFY(!g.CellFont(1, 1).underline());
        QCOMPARE(g.SelectedRow(), Ligne(g, "FILLON"));
        QCOMPARE(c.CodeCotisationAModifier, QString("FILLON"));
        QVERIFY(c.Modifier->isEnabled() && c.cmd_dupliquer->isEnabled() && c.Ajouter->isEnabled());
        // Opening cleared the "AVANT" that Ouvrir stored.
        QCOMPARE(LaSession().CodeChoisi, QString());
    }

    void choixDUneLigne_data()
    {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QString>("choisi");
        QTest::newRow("double clic") << "double" << "CSG";
        QTest::newRow("entrée") << "entree" << "CSG";
        QTest::newRow("clic sur le code") << "lien" << "TEPA";
        QTest::newRow("clic sur le libellé") << "libelle" << "";
        QTest::newRow("titre de section") << "titre" << "";
    }
    void choixDUneLigne()
    {
        QFETCH(QString, geste);
        QFETCH(QString, choisi);
        ChoixCotisation& c = Ouvrir("CSG", false);
        Grille& g = *c.ListCotisations;
        if (geste == "double") {
            c.ListCotisations_DoubleClick();
        } else if (geste == "entree") {
            // 13 is the Return key, passed by reference to the key handler.
            int code = 13;
            c.ListCotisations_KeyDown(code, 0);
        } else if (geste == "lien") {
            g.SetSelectedRow(Ligne(g, "TEPA"));
            // A click in column 1, the code, chooses the row; the same click in column 2, the
            // label, does not.
            c.ListCotisations_CellClick(Ligne(g, "TEPA"), 1);
        } else if (geste == "libelle") {
            g.SetSelectedRow(Ligne(g, "TEPA"));
            c.ListCotisations_CellClick(Ligne(g, "TEPA"), 2);
        } else {
            g.SetSelectedRow(0);
            c.ListCotisations_DoubleClick();
        }
        QCOMPARE(LaSession().CodeChoisi, choisi);
        // The chooser closes exactly when a code was chosen.
        QCOMPARE(c.isVisible(), choisi.isEmpty());
    }

    // A stored label or fund name holding a Tab stays in its cell: the
    // rates keep their columns and the row its section; it is chosen whole.
    void tabulationDansUnTexte_data() { CasTabulations(); }
    void tabulationDansUnTexte()
    {
        EcrireCasTabulation();
        // A failed check inside a helper only returns from the helper, so this test has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
        ChoixCotisation& c = Ouvrir("TABUL", false);
        VerifierCasTabulation(*c.ListCotisations, 3, 4);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(c.ListCotisations->SelectedRow(), Ligne(*c.ListCotisations, "TABUL"));
        c.ListCotisations_DoubleClick();
        QCOMPARE(LaSession().CodeChoisi, QString("TABUL"));
    }

    // A code that is not listed leaves no row current: nothing to choose.
    void codeAbsent()
    {
        ChoixCotisation& c = Ouvrir("ABSENT", true);
        // -1 means no row is current, so the double click below finds nothing to choose, and
        // Modifier stays off even with editing allowed.
        QCOMPARE(c.ListCotisations->SelectedRow(), -1);
        c.ListCotisations_DoubleClick();
        QVERIFY(c.isVisible());
        QVERIFY(!c.Modifier->isEnabled());
    }

    // Without the opener's permission only Quitter works.
    void sansPermission()
    {
        ChoixCotisation& c = Ouvrir("CSG", false);
        QVERIFY(!c.Ajouter->isEnabled() && !c.Modifier->isEnabled() && !c.cmd_dupliquer->isEnabled());
        QVERIFY(c.Quitter->isEnabled());
        bool ouvert = false;
        // Records any dialog opened, because '+' would otherwise open the editor, as
        // ajoutDepuisLeChoix shows.
        InstallerScriptModal([&](QDialog&) { ouvert = true; });
        QTest::keyClick(c.ListCotisations, '+');
        QStringList actifs;
        // Collects every enabled, non-separator action of the popup and returns nullptr, so no
        // action runs.
        InstallerScriptMenu([&](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->isEnabled() && !a->isSeparator())
                    actifs.append(a->objectName());
            return nullptr;
        });
        // Button 2 brings up the popup, as menuSurgissant also relies on.
        c.ListCotisations_MouseDown(2, 0, 10, 10);
        QVERIFY(actifs.isEmpty());
        QVERIFY(!ouvert);
        c.Quitter_Click();
        QVERIFY(!c.isVisible());
        QCOMPARE(LaSession().CodeChoisi, QString());
    }

    // A line type added from the chooser is listed at once; the chooser
    // stays open while the editor runs, and CodeChoisi stays empty.
    void ajoutDepuisLeChoix()
    {
        ChoixCotisation& c = Ouvrir("CSG", true);
        bool choixOuvert = false;
        InstallerScriptModal([&](QDialog& d) {
            auto* editeur = qobject_cast<Gestion_cotisations*>(&d);
            QVERIFY(editeur);
            // Pending events run before the chooser's visibility is read, so a deferred hide would
            // already have happened.
            QCoreApplication::processEvents();
            choixOuvert = c.isVisible();
            QVERIFY(!editeur->Quitter->isEnabled());
            editeur->CodeCotisation->setText("AJOUT");
            editeur->Valider_Click();
        });
        QTest::keyClick(c.ListCotisations, '+');
        QVERIFY(choixOuvert);
        QVERIFY(c.isVisible());
        QVERIFY(Ligne(*c.ListCotisations, "AJOUT") >= 0);
        QCOMPARE(LaSession().CodeChoisi, QString());
        // After the save no entry flag is left set.
        QCOMPARE(LaSession().DrapeauxSaisie, QString("NNNNNN"));
    }

    // The popup runs the button of the item chosen.
    void menuSurgissant()
    {
        ChoixCotisation& c = Ouvrir("DEGRESS", true);
        QString action;
        InstallerScriptModal([&](QDialog& d) {
            auto* editeur = qobject_cast<Gestion_cotisations*>(&d);
            QVERIFY(editeur);
            // "DEGRESS+" means the duplicate starts with the source's code in a field that can
            // still be edited.
            action = editeur->CodeCotisation->text() + (editeur->CodeCotisation->isEnabled() ? "+" : "-");
            editeur->Abandonner_Click();
            editeur->Quitter_Click();
        });
        // Answers the popup with the shared duplicate action of FrmImages, which runs the
        // chooser's Dupliquer.
        InstallerScriptMenu([](QMenu&) -> QAction* { return FrmImages::Instance().cmd_dupliquer; });
        c.ListCotisations_MouseDown(2, 0, 10, 10);
        QCOMPARE(action, QString("DEGRESS+"));
        // The shared menu action stays enabled once the popup and the editor have closed.
        QVERIFY(FrmImages::Instance().ModifierLigne2->isEnabled());
    }

    // From the editor, the chooser opens without editing and its choice is
    // shown in the editor.
    void depuisLEditeur()
    {
        Gestion_cotisations editeur;
        editeur.show();
        // The chooser opened by the editor has adding turned off, and clicking PRIME's code
        // chooses it.
        InstallerScriptModal([](QDialog& d) {
            auto* c = qobject_cast<ChoixCotisation*>(&d);
            QVERIFY(c);
            QVERIFY(!c->Ajouter->isEnabled());
            c->ListCotisations->SetSelectedRow(Ligne(*c->ListCotisations, "PRIME"));
            c->ListCotisations_CellClick(Ligne(*c->ListCotisations, "PRIME"), 1);
        });
        // The chooser runs modally, and its choice fills the editor's code box and label and
        // enables Modifier.
        editeur.InterroCotisation_Click();
        QCOMPARE(editeur.ComboCodesCotisations->currentText(), QString("PRIME"));
        QCOMPARE(editeur.Libelle->text(), QString("Ligne PRIME"));
        QVERIFY(editeur.Modifier->isEnabled());
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TestChoixCotisation)
#include "test_choix_cotisation.moc"
