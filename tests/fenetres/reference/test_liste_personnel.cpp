// The staff list on a small dossier: rows, order on the code and on the last
// paid month, leavers hidden on request, the buttons that follow the current
// row and the payslip entry in progress, and the hand-offs to the employees
// editor and to the payslip window.
#include "FenetreStable.h"
#include "DialoguesScriptes.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_salaries.h"
#include "fenetres/reference/VoisinsReference.h"
#include "fenetres/reference/liste_personnel.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "OutilsEnregistrements.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Essai;

namespace {

// Collects one column's text for every data row; row 0 of the grid is the header (see the "Dernier
// bulletin" check), so list index i holds grid row i + 1, which matches the 0-based row given to
// SetSelectedRow.
QStringList Colonne(const Grille& g, int colonne)
{
    QStringList r;
    for (int i = 0; i < g.RowCount(); ++i)
        r.append(g.CellText(i + 1, colonne));
    return r;
}

// Gives the 0-based data row of a code, or -1 when no row has it; tests add 1 for CellText, and an
// empty code selects no row because every code shown is non-empty.
int Ligne(const Grille& g, const QString& code)
{
    return static_cast<int>(Colonne(g, 1).indexOf(code));
}

} // namespace

// Each test builds its own window on the dossier that init writes; the two lists record what the
// window hands off instead of opening real dialogs.
class TestListePersonnel : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    // Holds CodeSalarieAModifier of each employees editor that was opened, so "<AS>" stands for a
    // new employee.
    QStringList demandesEditeur;
    // Holds action + code for each payslip opening, so "<A>MARTIN" means a new payslip for MARTIN.
    QStringList bulletins;
    // The hooks in place before init, put back by cleanup so the next test starts from them.
    ScriptModal ancienModal;
    OuvertureBulletin ancienBulletin;

private slots:
    void init()
    {
        essai.Preparer();
        // ZOE has no payslip; the highest payslip number wins over the
        // latest period (MARTIN: 7 January over 3 February; ABEL: 5 November
        // over 1 December); BERNARD has left.
        Ecrire(essai.Chemin("Personne."),
               SalarieNomme("ZOE", "ZOLA", QString::fromUtf8("Zoé")) + SalarieNomme("MARTIN", "MARTIN", "Paul")
                   + SalarieNomme("BERNARD", "LEROY", "Anne", "BERNARD", "30/06/2005")
                   + SalarieNomme("ABEL", "ABEL", "Marc"));
        Ecrire(essai.Chemin("Bulletins 2003-0-3."),
               Bulletin(4, "200412", 0) + Bulletin(3, "200505", 0) + Bulletin(2, "200502", 0)
                   + Bulletin(12, "209901", 0) + Bulletin(4, "200411", 0) + Bulletin(0, "209901", 0)
                   + Bulletin(2, "200501", 0));
        // The files are opened again after they are written, so the list reads these records.
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        demandesEditeur.clear();
        bulletins.clear();
        // Records the editor's code and rejects the dialog, so no test blocks on it and nothing is
        // saved.
        ancienModal = InstallerScriptModal([this](QDialog& d) {
            if (auto* f = qobject_cast<Gestion_salaries*>(&d))
                demandesEditeur.append(f->CodeSalarieAModifier);
            d.reject();
        });
        ancienBulletin = InstallerOuvertureBulletin([this](const QString& action, const QString& code) {
            bulletins.append(action + code);
        });
    }
    void cleanup()
    {
        // Each hook is restored and the menu script is emptied before the dossier is freed, so a
        // script from one test never runs in the next.
        InstallerScriptModal(ancienModal);
        InstallerOuvertureBulletin(ancienBulletin);
        InstallerScriptMenu({});
        essai.Liberer();
    }

    void lignes()
    {
        // The present-only box starts checked, so before the click BERNARD is hidden and the rows
        // are in code order.
        liste_personnel f;
        f.Form_Activate();
        const Grille& g = *f.TListSalaries;
        QVERIFY(f.Check_personnel_present->isChecked());
        QCOMPARE(Colonne(g, 1), (QStringList{"ABEL", "MARTIN", "ZOE"}));
        const int martin = Ligne(g, "MARTIN");
        QCOMPARE(g.CellText(martin + 1, 2), QStringLiteral("MARTIN Paul"));
        QCOMPARE(g.CellText(martin + 1, 3), QStringLiteral("Animateur"));
        QCOMPARE(g.CellText(martin + 1, 4), QStringLiteral("01/09/2004"));
        QCOMPARE(g.CellText(martin + 1, 5), QString());
        // MARTIN's column 6 shows the month of his highest payslip number (January), not his
        // latest period (February), and ZOE's stays empty.
        QCOMPARE(g.CellText(martin + 1, 6), QStringLiteral("Janvier 2005"));
        QCOMPARE(g.CellText(Ligne(g, "ABEL") + 1, 6), QStringLiteral("Novembre 2004"));
        QCOMPARE(g.CellText(Ligne(g, "ZOE") + 1, 6), QString());
        // The code cell is drawn underlined and bold, as a link; only a click on this cell opens
        // the editor.
        QVERIFY(g.CellFont(martin + 1, 1).underline());
        QVERIFY(g.CellFont(martin + 1, 1).bold());
        // Column 7 holds data that is never shown.
        QVERIFY(!g.ColumnVisible(7));
        QCOMPARE(g.CellText(0, 6), QStringLiteral("Dernier bulletin"));

        // Leavers too, with their leaving date.
        f.Check_personnel_present->click();
        QCOMPARE(Colonne(g, 1), (QStringList{"ABEL", "BERNARD", "MARTIN", "ZOE"}));
        const int bernard = Ligne(g, "BERNARD");
        // A leaver's name cell carries the married name after "ép.", and column 5 holds the
        // leaving date.
        QCOMPARE(g.CellText(bernard + 1, 2), QString::fromUtf8("LEROY Anne ép. BERNARD"));
        QCOMPARE(g.CellText(bernard + 1, 5), QStringLiteral("30/06/2005"));
        QCOMPARE(g.CellText(bernard + 1, 6), QStringLiteral("Mai 2005"));
    }

    // A name or a job stored with a Tab stays in its cell: the dates keep
    // their columns, so a present employee is offered a new payslip, and
    // the row keeps its place on the last paid month.
    void tabulationDansUnTexte_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("epouse");
        QTest::addColumn<QString>("emploi");
        QTest::addColumn<QString>("affiche");
        QTest::newRow("nom") << "DU\tPONT" << "" << "Animateur" << "DU\tPONT Jean";
        QTest::newRow("emploi") << "DUPONT" << "" << "Aide\tcuisinier" << "DUPONT Jean";
        QTest::newRow("nom d'épouse et emploi")
            << "DUPONT" << "\tMARTIN" << "\tAide\t\tcuisinier" << QString::fromUtf8("DUPONT Jean ép. \tMARTIN");
    }
    void tabulationDansUnTexte()
    {
        QFETCH(QString, nom);
        QFETCH(QString, epouse);
        QFETCH(QString, emploi);
        QFETCH(QString, affiche);
        EnrPersonne e;
        // Record 4 is copied as a template, so the other fields, the start date 01/09/2004 among
        // them, come from an existing employee; it is written as record 5.
        QVERIFY(LireEnr(kFichierPersonnes, 4, &e));
        e.CodeSalarie = "TAB";
        e.Nom_de_naissance = nom;
        e.Prenom = "Jean";
        e.Nom_d_epouse = epouse;
        e.Nature_emploi = emploi;
        QVERIFY(EcrireEnr(kFichierPersonnes, 5, e));
        // Without reopening, the list would not see the record just written.
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        liste_personnel f;
        f.Form_Activate();
        const Grille& g = *f.TListSalaries;
        QCOMPARE(Colonne(g, 1), (QStringList{"ABEL", "MARTIN", "TAB", "ZOE"}));
        const int ligne = Ligne(g, "TAB") + 1;
        // The displayed name keeps its Tab, and the job cell equals the stored job, Tabs included.
        QCOMPARE(g.CellText(ligne, 2), affiche);
        QCOMPARE(g.CellText(ligne, 3), emploi);
        QCOMPARE(g.CellText(ligne, 4), QStringLiteral("01/09/2004"));
        QCOMPARE(g.CellText(ligne, 5), QString());
        QCOMPARE(g.CellText(ligne, 6), QString());
        // The grid row is turned back into the 0-based row that SetSelectedRow takes.
        f.TListSalaries->SetSelectedRow(ligne - 1);
        f.TListSalaries_RowChange();
        QVERIFY(f.Cmd_nouveau_bulletin->isEnabled());
        f.Check_TriMois->click();
        // TAB and ZOE have no payslip and come first, in code order, then ABEL (November 2004) and
        // MARTIN (January 2005).
        QCOMPARE(Colonne(g, 1), (QStringList{"TAB", "ZOE", "ABEL", "MARTIN"}));
    }

    // On the last paid month: no payslip first, then oldest first.
    void triSurLeMois()
    {
        liste_personnel f;
        // Unchecked before Form_Activate, so leavers are listed from the first fill.
        f.Check_personnel_present->setChecked(false);
        f.Form_Activate();
        f.TListSalaries->SetSelectedRow(0);
        f.Check_TriMois->click();
        // BERNARD's May 2005 payslip is the latest, so he comes last.
        QCOMPARE(Colonne(*f.TListSalaries, 1), (QStringList{"ZOE", "ABEL", "MARTIN", "BERNARD"}));
        // Sorting drops the current row, and with no row Modifier turns off.
        QCOMPARE(f.TListSalaries->SelectedRow(), -1);
        QVERIFY(!f.Cmd_Modifier->isEnabled());
        // A refill keeps the order on the month.
        f.RemplirListePersonnel();
        QCOMPARE(Colonne(*f.TListSalaries, 1), (QStringList{"ZOE", "ABEL", "MARTIN", "BERNARD"}));
        f.Check_TriMois->click();
        // A second click goes back to code order.
        QCOMPARE(Colonne(*f.TListSalaries, 1), (QStringList{"ABEL", "BERNARD", "MARTIN", "ZOE"}));
    }

    void boutonsSelonLaLigne_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saisieBulletin");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<bool>("nouveauBulletin");
        QTest::addColumn<QString>("libelle");
        // A present employee may be modified and may get a new payslip; the button text names the
        // code.
        QTest::newRow("présent") << "MARTIN" << false << true << true << QString::fromUtf8("Modifier « MARTIN »");
        // A leaver may be modified but gets no new payslip.
        QTest::newRow("parti") << "BERNARD" << false << true << false << QString::fromUtf8("Modifier « BERNARD »");
        // While a payslip entry is in progress, neither action is offered, even with a row
        // selected.
        QTest::newRow("bulletin en saisie") << "MARTIN" << true << false << false << "Modifier";
        QTest::newRow("aucune ligne") << "" << false << false << false << "Modifier";
    }
    void boutonsSelonLaLigne()
    {
        QFETCH(QString, code);
        QFETCH(bool, saisieBulletin);
        QFETCH(bool, modifier);
        QFETCH(bool, nouveauBulletin);
        QFETCH(QString, libelle);
        // Sets the payslip-entry flag before the window is built, so the buttons see it on the
        // first row change.
        DefinirDrapeauSaisie(DrapeauxSaisie::Bulletins, saisieBulletin);
        liste_personnel f;
        f.Check_personnel_present->setChecked(false);
        f.Form_Activate();
        f.TListSalaries->SetSelectedRow(Ligne(*f.TListSalaries, code));
        f.TListSalaries_RowChange();
        QCOMPARE(f.Cmd_Modifier->isEnabled(), modifier);
        // The Modifier button is the default button exactly when it is enabled.
        QCOMPARE(f.Cmd_Modifier->isDefault(), modifier);
        QCOMPARE(f.Cmd_nouveau_bulletin->isEnabled(), nouveauBulletin);
        QCOMPARE(f.Cmd_Modifier->text(), libelle);

        // Double click and the popup obey the same guard as the button; a
        // click on the code cell opens the employee even during a payslip
        // entry.
        FrmImages& images = FrmImages::Instance();
        QAction* parDefaut = nullptr;
        bool itemModifier = false, itemBulletin = false;
        // When the popup opens, this records its default action and the state of both items, then
        // answers as if Modifier had been chosen.
        InstallerScriptMenu([&](QMenu& menu) -> QAction* {
            parDefaut = menu.defaultAction();
            itemModifier = images.Mnu_ListePersonnel_Modifier->isEnabled();
            itemBulletin = images.Mnu_ListePersonnel_AjoutBulletin->isEnabled();
            return images.Mnu_ListePersonnel_Modifier;
        });
        f.TListSalaries_DoubleClick();
        if (!code.isEmpty())
            f.TListSalaries_CellClick(Ligne(*f.TListSalaries, code), 1);
        // This call shows the popup through the scripted menu above.
        f.TListSalaries_MouseDown(2, 0, 0, 0);
        QCOMPARE(parDefaut, images.Mnu_ListePersonnel_Modifier);
        QCOMPARE(itemModifier, modifier);
        QCOMPARE(itemBulletin, nouveauBulletin);
        // Allowed: double click, code-cell click and popup each open the editor, three requests.
        // Refused with a row: only the code-cell click does. No row: nothing.
        const QStringList attendu = modifier ? QStringList{code, code, code}
                                    : code.isEmpty() ? QStringList()
                                                     : QStringList{code};
        QCOMPARE(demandesEditeur, attendu);
    }

    void nouveauBulletin()
    {
        liste_personnel f;
        f.Form_Activate();
        f.TListSalaries->SetSelectedRow(Ligne(*f.TListSalaries, "MARTIN"));
        f.TListSalaries_RowChange();
        f.Cmd_nouveau_bulletin->click();
        // The button opens the payslip window with action "<A>" for the selected code.
        QCOMPARE(bulletins, QStringList{"<A>MARTIN"});
        FrmImages& images = FrmImages::Instance();
        InstallerScriptMenu([&](QMenu&) -> QAction* { return images.Mnu_ListePersonnel_AjoutBulletin; });
        f.TListSalaries_MouseDown(2, 0, 0, 0);
        QCOMPARE(bulletins, (QStringList{"<A>MARTIN", "<A>MARTIN"}));
        // "+" adds an employee; another character looks for a code.
        QTest::keyClick(f.TListSalaries, 'z');
        // 'z' moves the selection to the first code starting with it, ZOE here.
        QCOMPARE(f.TListSalaries->SelectedRow(), Ligne(*f.TListSalaries, "ZOE"));
        QTest::keyClick(f.TListSalaries, '+');
        QCOMPARE(demandesEditeur, QStringList{"<AS>"});
        demandesEditeur.clear();
        // A click on another cell than the code is no link.
        f.TListSalaries_CellClick(Ligne(*f.TListSalaries, "ZOE"), 2);
        QVERIFY(demandesEditeur.isEmpty());
    }

    // Adding from the list: the editor opens for a new employee, then the
    // list is refilled with the current row kept.
    void ajoutSalarie()
    {
        // Replaces init's script for this test only: the dialog is taken as the editor, given the
        // code BRUNO and validated, so a record is saved.
        InstallerScriptModal([this](QDialog& d) {
            auto& e = static_cast<Gestion_salaries&>(d);
            demandesEditeur.append(e.CodeSalarieAModifier);
            e.CodeSalarie->setText("BRUNO");
            e.Valider->click();
        });
        liste_personnel f;
        f.Form_Activate();
        f.TListSalaries->SetSelectedRow(Ligne(*f.TListSalaries, "MARTIN"));
        FrmImages& images = FrmImages::Instance();
        InstallerScriptMenu([&](QMenu&) -> QAction* { return images.Mnu_ListePersonnel_Ajout_Salarie; });
        f.TListSalaries_MouseDown(2, 0, 0, 0);
        QCOMPARE(demandesEditeur, QStringList{"<AS>"});
        QCOMPARE(Colonne(*f.TListSalaries, 1), (QStringList{"ABEL", "BRUNO", "MARTIN", "ZOE"}));
        // MARTIN moves from data row 1 to row 2 after BRUNO is added, and the selection follows
        // him.
        QCOMPARE(f.TListSalaries->SelectedRow(), Ligne(*f.TListSalaries, "MARTIN"));
        // Checks that no entry flag is left set once the editor is closed.
        QVERIFY(AucuneSaisieEnCours());
    }

    // With MIRTO_CAPTURES naming a folder, the list is kept there as an image.
    void capture()
    {
        const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("MIRTO_CAPTURES not set");
        liste_personnel f;
        // A fixed size keeps the image the same from one run to the next.
        f.resize(1000, 420);
        f.show();
        f.Check_personnel_present->setChecked(false);
        f.Form_Activate();
        f.TListSalaries->SetSelectedRow(Ligne(*f.TListSalaries, "MARTIN"));
        f.TListSalaries_RowChange();
        // The window must be exposed and settled before grab, or the image may show a partly drawn
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&f, 20000));
        QVERIFY(AttendreFenetreStable(&f));
        QVERIFY(f.grab().save(QDir(dossier).filePath("liste-personnel.png")));
    }
};

QTEST_MAIN(TestListePersonnel)
#include "test_liste_personnel.moc"
