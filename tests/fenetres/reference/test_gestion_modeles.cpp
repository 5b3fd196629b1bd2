// The template editor driven headless: browsing, new, modify and duplicate,
// the line commands and the in-place line editor, saving and its refusals.
#include "noyau/reference/ValidationCotisation.h"
#include "OutilsEnregistrements.h"
#include "SondeDestruction.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/ChoixCotisation.h"
#include "fenetres/reference/Gestion_Modeles.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Essai;

namespace {

// Collects one grid column top to bottom; CellText takes 1-based row numbers, hence i + 1, while
// SetSelectedRow, SelectedRow and TopRow below count rows from 0.
QStringList Colonne(const Grille& grille, int colonne)
{
    QStringList textes;
    for (int i = 0; i < grille.RowCount(); ++i)
        textes << grille.CellText(i + 1, colonne);
    return textes;
}

QString Drapeau()
{
    // Reads the single character at index 5 of the session's entry flags; the tests expect "O"
    // while a template is being entered or edited and "N" in browse mode.
    return LaSession().DrapeauxSaisie.mid(5, 1);
}

// NONCADRE's line codes in their stored order, reused as the expected grid and saved contents
// wherever that template is untouched.
const QStringList kLignesNonCadre{"SALBASE", "URSSAF", "CSG"};

} // namespace

class TestGestionModeles : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    // Rebuilt by init for each test and reset in cleanup, so no test sees another's window state.
    std::unique_ptr<Gestion_Modeles> f;
    // Counts calls of the hook installed in init; tests expect one call per successful save and
    // none when a save is refused or cancelled.
    int dechargements = 0;

    DialoguesScriptes& Boites() { return essai.Boites(); }

    void Choisir(const QString& code)
    {
        // Sets the combo's text directly, without key events, which is enough for the editor to
        // pick the template with that code.
        f->ComboListeModeles->setEditText(code);
    }
    void Taper(QWidget* w, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        // The cast lets callers pass a Qt::Key_* value held in an int.
        QTest::keyClick(w, static_cast<Qt::Key>(touche), modificateurs);
    }
    // A new line at the end with `code` typed into its line editor.
    void AjouterLigne(const QString& code)
    {
        // Appending opens the line editor on the new last row; the check makes the test stop if it
        // did not.
        f->Cmd_AjouterLigne->click();
        QVERIFY(f->SaisieLigneVisible());
        // Cleared first so the typed code replaces whatever the editor showed instead of being
        // added to it.
        f->ComboCodesCotisations->lineEdit()->clear();
        QTest::keyClicks(f->ComboCodesCotisations->lineEdit(), code);
    }
    // Reads the template file from disk on every call, so comparisons see what a save actually
    // wrote.
    QByteArray Fichier() { return Lire(essai.Chemin("Modele_82.")); }
    EnrModele Enregistre(int n)
    {
        // Records are 1-based and of fixed length: record 4 starts at 3 * EnrModele::Longueur
        // bytes.
        return EnrModele::Decoder(Fichier().mid((n - 1) * EnrModele::Longueur, EnrModele::Longueur));
    }
    QStringList CodesEnregistres(int n)
    {
        QStringList codes;
        const QString lignes = Enregistre(n).Lignes;
        // Each line slot is 8 characters wide at offset 8 * i; blank slots are skipped wherever
        // they fall, so only used codes come back, in slot order.
        for (int i = 0; i < EnrModele::NombreLignes; ++i)
            if (!lignes.mid(8 * i, 8).trimmed().isEmpty())
                codes << lignes.mid(8 * i, 8).trimmed();
        return codes;
    }

private slots:
    void init()
    {
        // Sets up the test folder; cleanup releases it, so every test starts from the files
        // written below.
        essai.Preparer();
        DefinirDossierProgramme(QCoreApplication::applicationDirPath());
        // Three line types are written before the files are opened, so the catalogue and the
        // editor both see them.
        Ecrire(essai.Chemin("Cotisations 2004-0-1."),
               LigneNommee("SALBASE", "Salaire de base") + LigneNommee("CSG", "CSG déductible")
                   + LigneNommee("URSSAF", "Sécurité sociale"));
        // Three templates: NONCADRE with three known codes, CULTE with CSG and the unknown PARTI,
        // LONG with 36 CSG; new templates therefore land as record 4.
        Ecrire(essai.Chemin("Modele_82."), ModeleAvecLignes("NONCADRE", "Non cadres", kLignesNonCadre, 5)
                                               + ModeleAvecLignes("CULTE", "Ministres du culte", {"CSG", "PARTI"}, 5)
                                               + ModeleAvecLignes("LONG", "Trente-six lignes", QStringList(36, "CSG"), 5));
        // The files must be opened after they are written and before the window is built.
        QVERIFY(OuvrirFichier(kFichierCotisations));
        QVERIFY(OuvrirFichier(kFichierModeles));
        dechargements = 0;
        // Replaces the shell's hook with a counter; cleanup sets it back to null.
        LesOuvertures().DechargerGestionBulletins = [this] { ++dechargements; };
        // Building the editor after the files are open lets its template list hold the three
        // records.
        f = std::make_unique<Gestion_Modeles>();
        f->show();
        // Waits up to 20 seconds until the window is exposed, so that key events and focus checks
        // reach a visible window.
        QVERIFY(QTest::qWaitForWindowExposed(f.get(), 20000));
    }
    void cleanup()
    {
        // The window goes first, while the hook, the modal script and the folder it worked with
        // are still in place.
        f.reset();
        LesOuvertures().DechargerGestionBulletins = nullptr;
        InstallerScriptModal(nullptr);
        DefinirDossierProgramme(QString());
        essai.Liberer();
    }

    // Browse mode: a template chosen shows its code and label only.
    void parcourir()
    {
        // All three templates from init are listed, in file order.
        QCOMPARE(f->ComboListeModeles->count(), 3);
        QCOMPARE(f->ComboListeModeles->itemText(0), QString("NONCADRE"));
        QCOMPARE(Drapeau(), QString("N"));
        QCOMPARE(f->BoutonParDefaut(), f->Cmd_AjouterModele);
        QCOMPARE(f->BoutonAnnuler(), f->Cmd_Quitter);
        // Lowercase typing still selects NONCADRE: the combo ends up holding the uppercase code.
        QTest::keyClicks(f->ComboListeModeles->lineEdit(), "noncadre");
        QCOMPARE(f->ComboListeModeles->currentText(), QString("NONCADRE"));
        QCOMPARE(f->Code->text(), QString("NONCADRE"));
        QCOMPARE(f->Libelle->text(), QString("Non cadres"));
        // Browse mode shows no rows even though NONCADRE has three lines.
        QCOMPARE(f->ListeCotisations->RowCount(), 0);
        QVERIFY(f->Cmd_Modifier->isEnabled() && f->cmd_dupliquer->isEnabled());
        QCOMPARE(f->BoutonParDefaut(), f->Cmd_Modifier);
        // In browse mode the code, the grid and the save button all stay disabled.
        QVERIFY(!f->Code->isEnabled() && !f->ListeCotisations->isEnabled() && !f->Cmd_Valider->isEnabled());

        // One Backspace leaves the combo without a matching code; the fields clear and the default
        // button goes back to adding a template.
        Taper(f->ComboListeModeles->lineEdit(), Qt::Key_Backspace);
        QVERIFY(f->Code->text().isEmpty());
        QVERIFY(!f->Cmd_Modifier->isEnabled());
        QCOMPARE(f->BoutonParDefaut(), f->Cmd_AjouterModele);
        // With no entry in progress, Form_QueryUnload(true) returns false.
        QVERIFY(!f->Form_QueryUnload(true));
    }

    // Modify: the lines appear; an unknown line-type code is left out.
    void modifier_et_modes()
    {
        Choisir("CULTE");
        f->Cmd_Modifier->click();
        // PARTI is in CULTE's record but no line type has that code, so only CSG is shown.
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"CSG"});
        QCOMPARE(Colonne(*f->ListeCotisations, 2), QStringList{"CSG déductible"});
        QCOMPARE(Drapeau(), QString("O"));
        QVERIFY(!f->Code->isEnabled());
        QVERIFY(f->Libelle->isEnabled());
        // While editing, the template list and Quit are locked, so the only ways out are saving or
        // abandoning.
        QVERIFY(!f->Cmd_Quitter->isEnabled() && !f->ComboListeModeles->isEnabled());
        QCOMPARE(f->BoutonParDefaut(), f->Cmd_Valider);
        QCOMPARE(f->BoutonAnnuler(), f->Cmd_Abandonner);
        // During an entry, Form_QueryUnload returns true for true and false for false.
        QVERIFY(f->Form_QueryUnload(true));
        QVERIFY(!f->Form_QueryUnload(false));
        for (QPushButton* b : {f->Cmd_Inserer, f->Cmd_Supprimer, f->Cmd_monter, f->Cmd_Descendre})
            QVERIFY(!b->isEnabled());

        // Escape cancels the entry, then closes the window.
        const QByteArray avant = Fichier();
        // The first Escape abandons the entry and returns to browse mode with the window still
        // shown.
        Taper(f->Libelle, Qt::Key_Escape);
        QCOMPARE(Drapeau(), QString("N"));
        QVERIFY(f->Code->text().isEmpty());
        QCOMPARE(f->ListeCotisations->RowCount(), 0);
        QVERIFY(f->isVisible());
        // A second Escape, now in browse mode, closes the window; the file and the hook counter
        // prove nothing was saved.
        Taper(f->ComboListeModeles->lineEdit(), Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(Fichier(), avant);
        QCOMPARE(dechargements, 0);
    }

    // "+" starts a new template in browse mode, appends a line in edit mode.
    void nouveau_enregistre_en_fin()
    {
        // In browse mode "+" on the template list starts a new template instead of being typed.
        Taper(f->ComboListeModeles->lineEdit(), Qt::Key_Plus);
        QCOMPARE(Drapeau(), QString("O"));
        QVERIFY(f->Code->isEnabled());
        QVERIFY(f->ComboListeModeles->currentText().isEmpty());
        QTest::keyClicks(f->Code, "cadre");
        // Lowercase typing in the code box comes out in uppercase.
        QCOMPARE(f->Code->text(), QString("CADRE"));
        QTest::keyClicks(f->Libelle, "Cadres");
        // In edit mode "+" in the label appends a line and is not typed into the label.
        Taper(f->Libelle, Qt::Key_Plus);
        QCOMPARE(f->Libelle->text(), QString("Cadres"));
        QCOMPARE(f->ListeCotisations->RowCount(), 1);
        QVERIFY(f->SaisieLigneVisible());
        QTest::keyClicks(f->ComboCodesCotisations->lineEdit(), "urssaf");
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"URSSAF"});
        QCOMPARE(Colonne(*f->ListeCotisations, 2), QStringList{"Sécurité sociale"});
        // The label of the type found for the typed code is filled in, and the field stays
        // read-only.
        QCOMPARE(f->LibelleCotisation->text(), QString("Sécurité sociale"));
        QVERIFY(!f->LibelleCotisation->isEnabled());
        AjouterLigne("SALBASE");

        // Enter first closes the line editor, then saves.
        Taper(f->ComboCodesCotisations->lineEdit(), Qt::Key_Return);
        QVERIFY(!f->SaisieLigneVisible());
        QCOMPARE(Drapeau(), QString("O"));
        Taper(f->ListeCotisations, Qt::Key_Return);
        QCOMPARE(Drapeau(), QString("N"));
        // Saving a new template appends it after the three from init, so it becomes record 4.
        QCOMPARE(LeDossier().NbModeles, 4);
        const EnrModele m = Enregistre(4);
        QCOMPARE(m.Reserve, qint16(0));
        // The code is padded with blanks to the full 8 characters.
        QCOMPARE(m.Code, QString("CADRE   "));
        QCOMPARE(m.Libelle.trimmed(), QString("Cadres"));
        QCOMPARE(CodesEnregistres(4), (QStringList{"URSSAF", "SALBASE"}));
        // The two codes fill the first 16 of the 320 line characters; the rest stays blank.
        QCOMPARE(m.Lignes.mid(16), QString(320 - 16, QLatin1Char(' ')));
        QCOMPARE(dechargements, 1);
        // After the save the list holds the new template and the form is back in browse mode with
        // empty fields.
        QCOMPARE(f->ComboListeModeles->count(), 4);
        QVERIFY(f->Code->text().isEmpty());
        QCOMPARE(f->ListeCotisations->RowCount(), 0);
    }

    // The template's code box and a line's code box each hold 8 characters
    // as the record stores them: a character beyond U+FFFF (two QChars)
    // counts once. The line finds its line type and its slot reads back as
    // that line type's stored code, the next slot in its place.
    void codes_hors_page()
    {
        // One character outside the Basic Multilingual Plane; in a QString it takes two QChars.
        const QString a = QString::fromUtf8("𝐀");
        // Sends each string as the text of a key event, so that a two-QChar character arrives as
        // one key press.
        const auto taper = [](QWidget* zone, const QStringList& touches) {
            for (const QString& t : touches)
                QTest::sendKeyEvent(QTest::Click, zone, Qt::Key_unknown, t, Qt::NoModifier);
        };
        // A fourth line type whose code holds that character is appended, and the file is reopened
        // before the editor uses it.
        Ecrire(essai.Chemin("Cotisations 2004-0-1."),
               Lire(essai.Chemin("Cotisations 2004-0-1.")) + LigneNommee("ABCDEF" + a + "X", "Hors page"));
        QVERIFY(OuvrirFichier(kFichierCotisations));
        f->Cmd_AjouterModele->click();
        // Nine presses of the character leave eight: the limit counts characters, not QChars, so
        // the text holds 16 QChars.
        taper(f->Code, QStringList(9, a));
        QCOMPARE(f->Code->text(), a.repeated(8));
        f->Cmd_AjouterLigne->click();
        // Nine keys: the ninth, "Y", is dropped once the code has eight characters.
        taper(f->ComboCodesCotisations->lineEdit(), {"A", "B", "C", "D", "E", "F", a, "X", "Y"});
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"ABCDEF" + a + "X"});
        QCOMPARE(Colonne(*f->ListeCotisations, 2), QStringList{"Hors page"});
        AjouterLigne("CSG");
        f->Cmd_Valider->click();
        QCOMPARE(Drapeau(), QString("N"));
        const EnrModele m = Enregistre(4);
        // In the record the character outside the plane becomes "?", one per character, filling
        // all 8 positions.
        QCOMPARE(m.Code, QString("????????"));
        QCOMPARE(CodesEnregistres(4), (QStringList{"ABCDEF?X", "CSG"}));
        // The saved template is selected under its stored code.
        Choisir("????????");
        f->Cmd_Modifier->click();
        QCOMPARE(Colonne(*f->ListeCotisations, 1), (QStringList{"ABCDEF?X", "CSG"}));
        QCOMPARE(Colonne(*f->ListeCotisations, 2), (QStringList{"Hors page", "CSG déductible"}));
    }

    // A save the disk refuses leaves the entry as it was, to be tried again.
    void ecriture_refusee_garde_la_saisie()
    {
        // A new template with a code and one known line, ready to be saved.
        f->Cmd_AjouterModele->click();
        QTest::keyClicks(f->Code, "CADRE");
        AjouterLigne("CSG");
        const QByteArray avant = Fichier();
        // Fault injection is switched on just before the click and off right after, so only this
        // save meets the refused write; the expected message box is queued first.
        InjectionPannes::ArreterApres(0);
        Boites().AttendreMessage();
        f->Cmd_Valider->click();
        InjectionPannes::Desactiver();
        QCOMPARE(Fichier(), avant);
        QCOMPARE(Drapeau(), QString("O"));
        QCOMPARE(f->Code->text(), QString("CADRE"));
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"CSG"});
        QCOMPARE(dechargements, 0);
        // The same entry, saved again with injection off, now goes through as record 4 and
        // triggers the hook once.
        f->Cmd_Valider->click();
        QCOMPARE(LeDossier().NbModeles, 4);
        QCOMPARE(CodesEnregistres(4), QStringList{"CSG"});
        QCOMPARE(dechargements, 1);
    }

    // A new template without any line may be saved: all its slots blank.
    void nouveau_sans_ligne()
    {
        f->Cmd_AjouterModele->click();
        QTest::keyClicks(f->Code, "VIDE");
        // Saving with no lines at all is accepted.
        f->Cmd_Valider->click();
        QCOMPARE(LeDossier().NbModeles, 4);
        QCOMPARE(Enregistre(4).Lignes, QString(320, QLatin1Char(' ')));
    }

    void code_refuse_data()
    {
        QTest::addColumn<QString>("code");
        // Rows: an empty code, a code of blanks only, and the code of an existing template.
        QTest::newRow("vide") << "";
        QTest::newRow("blanc") << "  ";
        QTest::newRow("code d'un autre modèle") << "CULTE";
    }
    void code_refuse()
    {
        QFETCH(QString, code);
        f->Cmd_AjouterModele->click();
        // setText avoids key events, so even the blank code reaches the save unchanged.
        f->Code->setText(code);
        const QByteArray avant = Fichier();
        // The refusal box is queued as expected before the click that raises it.
        Boites().AttendreMessage();
        f->Cmd_Valider->click();
        VerifierBoite(Boites(), MessagesModeles::CodeRefuse);
        QCOMPARE(Fichier(), avant);
        QCOMPARE(Drapeau(), QString("O"));
        QCOMPARE(dechargements, 0);
    }

    // A copy keeps lines and label; under the source's code it is refused,
    // under a new one it is appended and the source is left alone.
    void dupliquer()
    {
        Choisir("NONCADRE");
        // Duplicating copies the selected template into a new entry; the code box is enabled and
        // the template list is cleared.
        f->cmd_dupliquer->click();
        QCOMPARE(Colonne(*f->ListeCotisations, 1), kLignesNonCadre);
        QCOMPARE(f->Code->text(), QString("NONCADRE"));
        QVERIFY(f->Code->isEnabled());
        QVERIFY(f->ComboListeModeles->currentText().isEmpty());
        QCOMPARE(f->Code->text(), QString("NONCADRE"));
        const QByteArray avant = Fichier();
        Boites().AttendreMessage();
        // Saved unchanged the copy still carries the source's code, so it is refused like any
        // duplicate code.
        f->Cmd_Valider->click();
        VerifierBoite(Boites(), MessagesModeles::CodeRefuse);
        QCOMPARE(Fichier(), avant);

        f->Code->setText("NONCADR2");
        f->Cmd_Valider->click();
        // The file's existing bytes are unchanged: the copy is only appended after them.
        QCOMPARE(Fichier().left(avant.size()), avant);
        QCOMPARE(LeDossier().NbModeles, 4);
        QCOMPARE(Enregistre(4).Code, QString("NONCADR2"));
        // The copy's reserved field is written as 0.
        QCOMPARE(Enregistre(4).Reserve, qint16(0));
        QCOMPARE(Enregistre(4).Libelle.trimmed(), QString("Non cadres"));
        QCOMPARE(CodesEnregistres(4), kLignesNonCadre);
    }

    // An empty line, or one whose code no line type has, stops the save
    // with the line editor open on it.
    void ligne_sans_type_refusee_data()
    {
        QTest::addColumn<QString>("code");
        // Rows: a line left empty and a line whose code, PARTI, no line type has.
        QTest::newRow("vide") << "";
        QTest::newRow("inconnu") << "PARTI";
    }
    void ligne_sans_type_refusee()
    {
        QFETCH(QString, code);
        Choisir("NONCADRE");
        f->Cmd_Modifier->click();
        // A new row is inserted at row 0, above NONCADRE's first line, and the editor opens on it.
        f->ListeCotisations->SetSelectedRow(0);
        f->Cmd_Inserer->click();
        QVERIFY(f->SaisieLigneVisible());
        QTest::keyClicks(f->ComboCodesCotisations->lineEdit(), code);
        // The label stays as it was beside an unknown code.
        QCOMPARE(f->ListeCotisations->CellText(1, 2), QString());
        // Selecting another row closes the editor and leaves the bad row in the grid.
        f->ListeCotisations->SetSelectedRow(2);
        QVERIFY(!f->SaisieLigneVisible());
        const QByteArray avant = Fichier();
        Boites().AttendreMessage();
        // The save stops on the bad row: nothing is written, and row 0 is selected again with the
        // editor open on the typed code.
        f->Cmd_Valider->click();
        VerifierBoite(Boites(), BoitesLignes::CodeInconnu);
        QCOMPARE(Fichier(), avant);
        QCOMPARE(f->ListeCotisations->SelectedRow(), 0);
        QVERIFY(f->SaisieLigneVisible());
        QCOMPARE(f->ComboCodesCotisations->currentText(), code);
        QCOMPARE(Drapeau(), QString("O"));
    }

    // 33 lines may be appended or inserted, no more; a template read with
    // 36 keeps and saves them all.
    void limite_de_lignes()
    {
        f->Cmd_AjouterModele->click();
        QTest::keyClicks(f->Code, "TRENTE3");
        // kMaxLignesAjoutees appends, alternating URSSAF and CSG; the next check expects 33 rows.
        for (int i = 0; i < kMaxLignesAjoutees; ++i)
            AjouterLigne(i % 2 ? "CSG" : "URSSAF");
        QCOMPARE(f->ListeCotisations->RowCount(), 33);
        // Two refusal boxes are queued, one for appending and one for inserting past the limit.
        Boites().AttendreMessage().AttendreMessage();
        f->Cmd_AjouterLigne->click();
        VerifierBoite(Boites(), MessagesModeles::TropDeLignes);
        f->ListeCotisations->SetSelectedRow(3);
        // Inserting is refused at the limit just like appending.
        f->Cmd_Inserer->click();
        VerifierBoite(Boites(), MessagesModeles::TropDeLignes);
        QCOMPARE(f->ListeCotisations->RowCount(), 33);
        f->Cmd_Valider->click();
        QCOMPARE(CodesEnregistres(4).size(), 33);

        // LONG already holds 36 lines, more than may be added; editing it must keep all of them.
        Choisir("LONG");
        f->Cmd_Modifier->click();
        QCOMPARE(f->ListeCotisations->RowCount(), 36);
        // Moving the last row up shows that line commands still work above the limit.
        f->ListeCotisations->SetSelectedRow(35);
        f->Cmd_monter->click();
        QCOMPARE(f->ListeCotisations->SelectedRow(), 34);
        f->Cmd_Valider->click();
        QCOMPARE(CodesEnregistres(3), QStringList(36, "CSG"));
        // The save keeps LONG's reserved field at 5 rather than resetting it.
        QCOMPARE(Enregistre(3).Reserve, qint16(5));
    }

    void deplacements_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<int>("selection");
        // Moving the first row up or the last row down leaves the list unchanged with the
        // selection in place.
        QTest::newRow("monter la première") << "monter" << 0 << kLignesNonCadre << 0;
        QTest::newRow("monter la deuxième")
            << "monter" << 1 << QStringList{"URSSAF", "SALBASE", "CSG"} << 0;
        QTest::newRow("descendre la dernière") << "descendre" << 2 << kLignesNonCadre << 2;
        QTest::newRow("descendre l'avant-dernière")
            << "descendre" << 1 << QStringList{"SALBASE", "CSG", "URSSAF"} << 2;
        // Deleting the last row moves the selection to the new last row, 1.
        QTest::newRow("supprimer la dernière") << "supprimer" << 2 << QStringList{"SALBASE", "URSSAF"} << 1;
        // The Delete key on the grid acts like the delete button.
        QTest::newRow("supprimer par la touche") << "Suppr" << 0 << QStringList{"URSSAF", "CSG"} << 0;
    }
    void deplacements()
    {
        QFETCH(QString, commande);
        QFETCH(int, ligne);
        Choisir("NONCADRE");
        f->Cmd_Modifier->click();
        f->ListeCotisations->SetSelectedRow(ligne);
        // Runs the command named in the row's data on the line chosen by the "ligne" column.
        if (commande == "monter")
            f->Cmd_monter->click();
        else if (commande == "descendre")
            f->Cmd_Descendre->click();
        else if (commande == "supprimer")
            f->Cmd_Supprimer->click();
        else
            Taper(f->ListeCotisations, Qt::Key_Delete);
        QTEST(Colonne(*f->ListeCotisations, 1), "apres");
        QTEST(f->ListeCotisations->SelectedRow(), "selection");
        // Labels move with their codes.
        const QStringList codes = Colonne(*f->ListeCotisations, 1);
        const QStringList libelles = Colonne(*f->ListeCotisations, 2);
        // Each row's label must still match its own code after the move.
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(libelles[i], codes[i] == "CSG" ? QString("CSG déductible")
                                  : codes[i] == "URSSAF" ? QString("Sécurité sociale")
                                                          : QString("Salaire de base"));
    }

    // A line type's label stored with a Tab shows whole in its cell and in
    // the line editor, moves with its code and is copied with a blank.
    void libelle_avec_tabulation_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::newRow("au milieu") << "Sécurité\tsociale";
        // Rows: a Tab in the middle of the label and Tabs at its start.
        QTest::newRow("en tête") << "\t\tSécurité sociale";
    }
    void libelle_avec_tabulation()
    {
        QFETCH(QString, libelle);
        // Only URSSAF's label changes; it is written with its Tab.
        Ecrire(essai.Chemin("Cotisations 2004-0-1."),
               LigneNommee("SALBASE", "Salaire de base") + LigneNommee("CSG", "CSG déductible")
                   + LigneNommee("URSSAF", libelle));
        Choisir("NONCADRE");
        f->Cmd_Modifier->click();
        Grille& g = *f->ListeCotisations;
        QCOMPARE(Colonne(g, 1), kLignesNonCadre);
        QCOMPARE(Colonne(g, 2), (QStringList{"Salaire de base", libelle, "CSG déductible"}));
        g.SetSelectedRow(1);
        f->Cmd_monter->click();
        // Moving URSSAF up to row 0 takes its label with it.
        QCOMPARE(Colonne(g, 2), (QStringList{libelle, "Salaire de base", "CSG déductible"}));
        g.SetSelectedRow(0);
        QCOMPARE(f->LibelleCotisation->text(), libelle);
        // Ctrl+K copies the grid; part 1 of the text split on CRLF is the first data row, after
        // the header.
        Taper(&g, Qt::Key_K, Qt::ControlModifier);
        // In the copy each Tab in the label is replaced by a blank, so the only Tab in the row
        // separates code and label.
        QCOMPARE(QApplication::clipboard()->text().split("\r\n").at(1),
                 "URSSAF\t" + QString(libelle).replace('\t', ' '));
    }

    // Deleting the only line leaves no selection and the line buttons off.
    void supprimer_la_seule()
    {
        Choisir("CULTE");
        f->Cmd_Modifier->click();
        f->ListeCotisations->SetSelectedRow(0);
        QVERIFY(f->Cmd_Supprimer->isEnabled());
        // The window must be active before the deletion, so that the focus check means something.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get(), 20000));
        f->Cmd_Supprimer->click();
        QCOMPARE(f->ListeCotisations->RowCount(), 0);
        // With no rows left, focus goes to the append button.
        QCOMPARE(QApplication::focusWidget(), f->Cmd_AjouterLigne);
        for (QPushButton* b : {f->Cmd_Inserer, f->Cmd_Supprimer, f->Cmd_monter, f->Cmd_Descendre})
            QVERIFY(!b->isEnabled());
        f->Cmd_Valider->click();
        // CULTE is record 2; its save stores no code at all, not even the PARTI that was never
        // shown.
        QVERIFY(CodesEnregistres(2).isEmpty());
    }

    // The line editor closes whenever the cells under it move.
    void saisie_masquee_quand_les_cellules_bougent()
    {
        Choisir("LONG");
        f->Cmd_Modifier->click();
        f->ListeCotisations->SetSelectedRow(0);
        // Space on the selected row opens the line editor.
        Taper(f->ListeCotisations, Qt::Key_Space);
        QVERIFY(f->SaisieLigneVisible());
        // While the line editor is open the window has no default button, so Enter reaches the
        // editor.
        QCOMPARE(f->BoutonParDefaut(), nullptr);
        // Scrolling the grid to its bottom closes the editor and restores the entry's buttons.
        f->ListeCotisations->verticalScrollBar()->setValue(f->ListeCotisations->verticalScrollBar()->maximum());
        QVERIFY(!f->SaisieLigneVisible());
        QCOMPARE(f->BoutonParDefaut(), f->Cmd_Valider);
        QCOMPARE(f->BoutonAnnuler(), f->Cmd_Abandonner);

        // Opened on a row out of sight, it first scrolls the row to the top.
        f->ListeCotisations->SetSelectedRow(2);
        f->ListeCotisations->verticalScrollBar()->setValue(f->ListeCotisations->verticalScrollBar()->maximum());
        Taper(f->ListeCotisations, Qt::Key_Space);
        QVERIFY(f->SaisieLigneVisible());
        QCOMPARE(f->ListeCotisations->TopRow(), 2);
        // Widening a column also moves the cells, so the editor closes.
        f->ListeCotisations->SetColumnWidth(1, 2500);
        QVERIFY(!f->SaisieLigneVisible());

        f->ListeCotisations->SetSelectedRow(3);
        Taper(f->ListeCotisations, Qt::Key_Space);
        QVERIFY(f->SaisieLigneVisible());
        // Escape in the line editor closes only the editor; the entry goes on with the flag still
        // "O".
        Taper(f->ComboCodesCotisations->lineEdit(), Qt::Key_Escape);
        QVERIFY(!f->SaisieLigneVisible());
        QCOMPARE(Drapeau(), QString("O"));
    }

    // "?" hands the row's code to the chooser and puts the chosen one in.
    void choix_par_le_bouton_interrogation()
    {
        QString recu;
        bool modifiable = false;
        QString reponse = QStringLiteral("SALBASE");
        // Replaces the chooser dialog: it records the code and the flag the editor handed over,
        // sets the session's chosen code to the current answer and accepts.
        InstallerScriptModal([&](QDialog& d) {
            auto* choix = qobject_cast<ChoixCotisation*>(&d);
            QVERIFY(choix);
            recu = choix->CodeCotisationAModifier;
            modifiable = choix->AjouterModifierCotisation;
            LaSession().CodeChoisi = reponse;
            d.accept();
        });
        Choisir("CULTE");
        f->Cmd_Modifier->click();
        f->ListeCotisations->SetSelectedRow(0);
        // Double-clicking the selected row opens the line editor on CSG.
        f->ListeCotisations_DblClick();
        QVERIFY(f->SaisieLigneVisible());
        f->InterroCotisation->click();
        QCOMPARE(recu, QString("CSG"));
        QVERIFY(modifiable);
        // The chosen SALBASE replaces CSG in the row, and its label follows.
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"SALBASE"});
        QCOMPARE(Colonne(*f->ListeCotisations, 2), QStringList{"Salaire de base"});
        // Choosing does not change the editor's list, which still holds the three line types.
        QCOMPARE(f->ComboCodesCotisations->count(), 3);

        // Nothing chosen: the row stays.
        reponse.clear();
        // An empty answer: the chooser now receives SALBASE, the row's current code, and the row
        // is kept.
        f->InterroCotisation->click();
        QCOMPARE(recu, QString("SALBASE"));
        QCOMPARE(Colonne(*f->ListeCotisations, 1), QStringList{"SALBASE"});
    }

    // Ctrl+K copies the grid; nothing is printed.
    void copie_de_la_grille()
    {
        Choisir("NONCADRE");
        f->Cmd_Modifier->click();
        // The clipboard is emptied first, so the check can only see what Ctrl+K put there.
        QApplication::clipboard()->clear();
        Taper(f->ListeCotisations, Qt::Key_K, Qt::ControlModifier);
        // A header row, then one row per line, code and label separated by Tab, each row ending
        // with CRLF including the last.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Code\tLibellé\r\nSALBASE\tSalaire de base\r\nURSSAF\tSécurité sociale\r\n"
                         "CSG\tCSG déductible\r\n"));
    }

    void destruction_apres_defilement_data()
    {
        QTest::addColumn<bool>("enSaisie");
        QTest::addColumn<bool>("fermee");
        // Rows: destroyed during an entry, after a save, and after a save followed by close.
        QTest::newRow("en saisie") << true << false;
        QTest::newRow("enregistré") << false << false;
        QTest::newRow("enregistré puis fermé") << false << true;
    }
    // Destroyed after its grid has scrolled, shown or closed, the editor
    // runs no slot of its own on what is left of it.
    void destruction_apres_defilement()
    {
        QFETCH(bool, enSaisie);
        QFETCH(bool, fermee);
        Choisir("LONG");
        f->Cmd_Modifier->click();
        // Moving the last of 36 rows up scrolls the grid, which the next check confirms.
        f->ListeCotisations->SetSelectedRow(35);
        f->Cmd_monter->click();
        QVERIFY(f->ListeCotisations->verticalScrollBar()->value() > 0);
        if (!enSaisie)
            f->Cmd_Valider->click();
        if (fermee)
            f->close();
        // The probe is attached to the editor just before it is destroyed; Tardifs must count no
        // slot of the editor run afterwards.
        const SondeDestruction<Gestion_Modeles> sonde(f.get());
        f.reset();
        QCOMPARE(sonde.Tardifs(), 0);
    }

    // Closed by code during an entry, the editor gives its flag back.
    void fermeture_par_code_en_saisie()
    {
        f->Cmd_AjouterModele->click();
        QCOMPARE(Drapeau(), QString("O"));
        // close() is called by code with a new template still being entered.
        f->close();
        QVERIFY(!f->isVisible());
        QCOMPARE(Drapeau(), QString("N"));
    }
};

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each one.
QTEST_MAIN(TestGestionModeles)
#include "test_gestion_modeles.moc"
