// The export dialog: the current row chooses the export, each OK writes a
// new file and offers to show it; a failure is reported and offers nothing.
#include "OutilsTestsRapports.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/reports/Exportation.h"
#include "fenetres/reports/FenetresRapports.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"

#include <QFileInfo>
#include <QTest>

using namespace Essai;

class TestExportationFenetre : public QObject {
    Q_OBJECT

    DossierDEssai essai;
    // A fresh temporary folder for each test, used as the export location and removed in cleanup
    // after the dossier is freed.
    std::unique_ptr<QTemporaryDir> documents;
    // Records each file the dialog offers to show instead of showing it.
    std::shared_ptr<ShellEnregistre> shell;
    std::shared_ptr<Shell> ancienShell;

    // Opens the dialog as the menu does and runs `actions` on it.
    void Executer(const std::function<void(Exportation&)>& actions)
    {
        // The script runs actions on the dialog and then quits it, so OuvrirExportation returns; a
        // failed QVERIFY leaves only this lambda.
        InstallerScriptModal([&](QDialog& d) {
            auto* e = qobject_cast<Exportation*>(&d);
            QVERIFY(e);
            actions(*e);
            e->Quitter_Click();
        });
        OuvrirExportation();
        // The script captures actions by reference, so it is cleared before actions goes out of
        // scope.
        InstallerScriptModal({});
    }

private slots:
    void init()
    {
        essai.Preparer();
        documents = std::make_unique<QTemporaryDir>();
        // The trailing "/" marks the location as a folder; the output goes under Gestion/<dossier
        // name>.
        LesParametres().EmplacementExportations = documents->path() + QLatin1Char('/');
        LeDossier().DossierCourant.Nom = QStringLiteral("Paroisse");
        LeDossier().DossierCourant.CodePostal = QString();
        shell = std::make_shared<ShellEnregistre>();
        ancienShell = InstallerShell(shell);
        // One employee, so the employee export has a record to write.
        Ecrire(essai.Chemin(QStringLiteral("Personne.")), Personne(QStringLiteral("E001")));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
    }
    void cleanup()
    {
        InstallerShell(ancienShell);
        essai.Liberer();
        documents.reset();
    }

    void deux_exportations_dans_le_meme_dialogue()
    {
        const QString sortie = documents->path() + QStringLiteral("/Gestion/Paroisse-TST/Duvu/");
        // Two questions are expected: the first answered yes, the second no.
        essai.Boites().AttendreQuestion(true).AttendreQuestion(false);
        Executer([&](Exportation& e) {
            QCOMPARE(e.windowTitle(), LireMessage(43));
            QCOMPARE(e.Liste->RowCount(), 2);
            QCOMPARE(e.Liste->SelectedRow(), 0);
            // Grid row 2 is the second data row, selected as 1 just below.
            QCOMPARE(e.Liste->CellText(2, 1), QStringLiteral("Feuilles de rémunérations"));
            e.OK_Click();
            QCOMPARE(e.CheminFichier, sortie + QStringLiteral("salaries_0.txt"));
            e.Liste->SetSelectedRow(1);
            e.OK_Click();
            QCOMPARE(e.CheminFichier, sortie + QStringLiteral("feuilles_remunerations_0.txt"));
        });
        // Only the export whose question was answered yes is shown.
        QCOMPARE(shell->reveles, QStringList{sortie + QStringLiteral("salaries_0.txt")});
        QVERIFY(essai.Boites().Affiches.first().texte.contains(QStringLiteral("salaries_0.txt")));
        // The second file is written even though showing it was refused.
        QVERIFY(QFileInfo::exists(sortie + QStringLiteral("feuilles_remunerations_0.txt")));
    }

    void echec_sans_question()
    {
        const QString fichier = documents->filePath(QStringLiteral("fichier"));
        Ecrire(fichier, "x");
        // A plain file stands where the export folder should be, so the export fails.
        LesParametres().EmplacementExportations = fichier + QLatin1Char('/');
        // A message box is expected, not a question.
        essai.Boites().AttendreMessage();
        Executer([](Exportation& e) { e.OK_Click(); });
        QVERIFY(shell->reveles.isEmpty());
    }
};

QTEST_MAIN(TestExportationFenetre)
#include "test_exportation_fenetre.moc"
