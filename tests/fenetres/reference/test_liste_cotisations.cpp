// The line-type list on a small dossier: rows and columns in order, the
// edit guard over every command, and the editor opened from it.
#include "LocaleEssai.h"
#include "DossierLignes.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_cotisations.h"
#include "fenetres/reference/Liste_Cotisations.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesClavier.h"
#include "../platform/test_document_outils.h"

#include <QApplication>
#include <QClipboard>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

using namespace Essai;

class TestListeCotisations : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    // The MDI area the list opens in; it lives in a member so it outlives each test until cleanup
    // destroys it.
    std::unique_ptr<QMdiArea> zone;

    // Makes a new area for each test and registers it as the main window area before Afficher
    // shows the list in it.
    Liste_Cotisations& Ouvrir()
    {
        zone = std::make_unique<QMdiArea>();
        zone->resize(1200, 800);
        zone->show();
        DefinirFenetrePrincipale(nullptr, zone.get());
        return Liste_Cotisations::Afficher();
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        PreparerDossierLignes(essai);
        // One line type hidden from the lists.
        EnrCotisation e;
        // Both the read and the write are checked, so a missing record 11 fails init instead of
        // leaving the data unchanged.
        QVERIFY(LireEnr(kFichierCotisations, 11, &e));
        e.SupprimeeDesListes = "O";
        QVERIFY(EcrireEnr(kFichierCotisations, 11, e));
    }
    void cleanup()
    {
        PrintPreviewMDI::Decharger();
        Liste_Cotisations::Decharger();
        // Pending events are handled after both windows are unloaded and before the area is
        // destroyed; the main window and the scripts are then cleared so the next test starts with
        // none of them.
        QCoreApplication::processEvents();
        zone.reset();
        DefinirFenetrePrincipale(nullptr, nullptr);
        InstallerScriptModal({});
        InstallerScriptMenu({});
        essai.Liberer();
    }

    void lignesEtColonnes()
    {
        Liste_Cotisations& l = Ouvrir();
        const Grille& g = *l.ListCotisations;
        // The info label shows message 69.
        QCOMPARE(l.Label_Info->text(), LireMessage(69));
        QCOMPARE(Colonne(g, 1), (QStringList{"", "HEURES", "PRIME", "", "", "RETRAITE", "", "CSG", "DEGRESS",
                                              "FILLON", "TEPA", "VARIABLE", "FORFAIT", ""}));
        // The index from Ligne is one less than the row number CellText takes, so one is added.
        const int fillon = Ligne(g, "FILLON") + 1;
        QCOMPARE(g.CellText(fillon, 3), QString("Red.Fillon"));
        QCOMPARE(g.CellText(fillon, 5), QString("1,0 SMIC"));
        QCOMPARE(g.CellText(fillon, 6), QString("1,6 SMIC"));
        const int retraite = Ligne(g, "RETRAITE") + 1;
        QCOMPARE(g.CellText(retraite, 4), QString("R. brute"));
        QCOMPARE(g.CellAlignment(retraite, 4), Qt::AlignHCenter);
        // With the French locale set in initTestCase, thousands are separated by a non-breaking
        // space and decimals by a comma.
        QCOMPARE(g.CellText(retraite, 5), QString("4\u00a0005,00"));
        QCOMPARE(g.CellText(retraite, 7), QString("3,150 %"));
        const int forfait = Ligne(g, "FORFAIT") + 1;
        QCOMPARE(g.CellText(forfait, 4), QString("1\u00a0234,50 EUR"));
        QCOMPARE(g.CellAlignment(forfait, 4), Qt::AlignRight);
        QCOMPARE(g.CellText(Ligne(g, "TEPA") + 1, 4), QString("R. h spéciales"));
        QVERIFY(l.Ajouter->isEnabled() && !l.Modifier->isEnabled());
    }

    // A stored label or fund name holding a Tab stays in its cell: the
    // calculation, base and rates keep their columns and the row its
    // section, on the screen, in the printed list (Ctrl+K) and in its copy
    // on the clipboard.
    void tabulationDansUnTexte_data() { CasTabulations(); }
    void tabulationDansUnTexte()
    {
        QFETCH(QString, libelle);
        QFETCH(int, type);
        EcrireCasTabulation();
        if (QTest::currentTestFailed())
            return;
        Liste_Cotisations& l = Ouvrir();
        const Grille& g = *l.ListCotisations;
        VerifierCasTabulation(g, 7, 8);
        if (QTest::currentTestFailed())
            return;
        const int ligne = Ligne(g, "TABUL") + 1;
        QCOMPARE(g.CellText(ligne, 3), type == 11 ? QString("Taux en %") : type == 60 ? QString("h x taux") : QString());
        QCOMPARE(g.CellText(ligne, 4), QString("R. brute"));
        QCOMPARE(g.CellAlignment(ligne, 4), Qt::AlignHCenter);

        // Ctrl+K, sent through the grid's key handler, opens the print preview of the list.
        int k = 'K';
        l.ListCotisations_KeyDown(k, EtatsMajuscules::Controle);
        QVERIFY(PrintPreviewMDI::EstCharge());
        DocumentImprimable& document = *PrintPreviewMDI::Instance().VSPrinter1;
        QTemporaryDir dossier;
        // The preview's document is written to a PDF and read back, so the text positions can be
        // checked against the cells.
        const LecturePdf pdf = EcrireEtLirePdf(document, dossier.filePath("liste.pdf"));
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        const PageDocument& page = document.Pages().constFirst();
        for (const QString& texte : {libelle, g.CellText(ligne, 7)}) {
            const QStringList problemes = TextesHorsCellule(page, pdf, texte);
            QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join('\n')));
        }
        // The page draws the Tab as a blank.
        QVERIFY(Texte(page, TexteImprimable(libelle)));
        QVERIFY(Texte(page, TexteImprimable(TitreAuDessus(g, ligne - 1))));

        // One line a row, eight cells a line; the Tab of a text is a blank there.
        const QStringList copie = QApplication::clipboard()->text().split("\r\n");
        // The copy has RowCount + 1 lines of eight tab-separated cells, plus one more piece after
        // the split that is not checked.
        QCOMPARE(copie.size(), g.RowCount() + 2);
        for (const QString& rangee : copie.mid(0, g.RowCount() + 1))
            QCOMPARE(rangee.count('\t'), 7);
        // In the copy, line `ligne` holds the row, and its second cell has the label's Tab
        // replaced by a blank.
        QCOMPARE(copie.at(ligne).section('\t', 1, 1), QString(libelle).replace('\t', ' '));
    }

    // With an entry in progress elsewhere, nothing opens the editor: not
    // Enter, a double click, "+", the popup, nor Duplicate.
    void gardeDeSaisie()
    {
        Liste_Cotisations& l = Ouvrir();
        l.ListCotisations->SetSelectedRow(Ligne(*l.ListCotisations, "CSG"));
        QVERIFY(l.Modifier->isEnabled() && l.cmd_dupliquer->isEnabled());
        int ouvertures = 0;
        InstallerScriptModal([&](QDialog& d) {
            ++ouvertures;
            d.reject();
        });
        // Setting the fifth flag to O marks an entry in progress elsewhere; refilling the list
        // reads the flags and disables the commands.
        LaSession().DrapeauxSaisie = "NNNNON";
        l.RemplirListeCotisations();
        // The current code is kept across the refill.
        QCOMPARE(l.CodeMemorise(), QString("CSG"));
        QVERIFY(!l.Ajouter->isEnabled() && !l.Modifier->isEnabled() && !l.cmd_dupliquer->isEnabled());
        int entree = 13;
        l.ListCotisations_KeyDown(entree, 0);
        l.ListCotisations_DoubleClick();
        QTest::keyClick(l.ListCotisations, '+');
        l.cmd_dupliquer_Click();
        l.Ajouter_Click();
        // The popup script picks the first enabled action, or forces ModifierLigne2 when none is
        // enabled, so even a disabled Modify is tried.
        InstallerScriptMenu([](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->isEnabled() && !a->isSeparator())
                    return a;
            return FrmImages::Instance().ModifierLigne2;
        });
        l.ListCotisations_MouseDown(2, 0, 10, 10);
        QCOMPARE(ouvertures, 0);
        LaSession().DrapeauxSaisie = "NNNNNN";
        // Once the flags are cleared, Duplicate opens the editor once, which shows the counter
        // could rise.
        l.cmd_dupliquer_Click();
        QCOMPARE(ouvertures, 1);
    }

    // Modify from a code link opens the editor on it; the list is refilled
    // on return and keeps the row current.
    void modificationDepuisLaListe()
    {
        Liste_Cotisations& l = Ouvrir();
        QString ouvert;
        InstallerScriptModal([&](QDialog& d) {
            auto* editeur = qobject_cast<Gestion_cotisations*>(&d);
            QVERIFY(editeur);
            ouvert = editeur->CodeCotisation->text();
            editeur->Libelle->setText("Retraite modifiée");
            // Valider_Click saves the change; the list is then expected to show the new label.
            editeur->Valider_Click();
        });
        l.ListCotisations->SetSelectedRow(Ligne(*l.ListCotisations, "RETRAITE"));
        // A click in column 1, the code link, opens the editor on that row.
        l.ListCotisations_CellClick(Ligne(*l.ListCotisations, "RETRAITE"), 1);
        QCOMPARE(ouvert, QString("RETRAITE"));
        const Grille& g = *l.ListCotisations;
        QCOMPARE(g.CellText(Ligne(g, "RETRAITE") + 1, 2), QString("Retraite modifiée"));
        // The selection stays on RETRAITE after the list is refilled.
        QCOMPARE(g.SelectedRow(), Ligne(g, "RETRAITE"));
    }
};

QTEST_MAIN(TestListeCotisations)
#include "test_liste_cotisations.moc"
