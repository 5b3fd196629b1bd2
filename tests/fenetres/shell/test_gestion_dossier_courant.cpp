// The employer settings window: a new dossier gets the model funds with the
// employer fund preselected and cannot leave without OK; a refused value
// keeps the window open with nothing written; OK saves and refreshes the
// main window's caption.
#include "FenetreStable.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "OutilsShell.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/CommandesSauvegarde.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "noyau/common/FichiersDossier.h"

#include "OutilsEnregistrements.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Hands the employer window opened by OuvrirParametresEmployeur to `action` in place of a user,
// then puts the previous modal script back so later tests keep their own; `nouveau` goes straight
// through to OuvrirParametresEmployeur.
void Ouvrir(bool nouveau, const std::function<void(Gestion_Dossier_Courant&)>& action)
{
    // The cast assumes the only modal shown during the call is the employer window; capturing
    // `action` by reference holds because the script is replaced on the next line but one, before
    // `action` goes out of scope.
    ScriptModal ancien = InstallerScriptModal([&action](QDialog& d) { action(static_cast<Gestion_Dossier_Courant&>(d)); });
    OuvrirParametresEmployeur(nouveau);
    InstallerScriptModal(ancien);
}

// Builds a fund record with only its code and name set; every other field keeps the value a
// default EnrCaisse has.
EnrCaisse Caisse(const QString& code, const QString& nom)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = nom;
    return c;
}

} // namespace

class TestGestionDossierCourant : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test: a French default locale so numbers show with a comma, a fresh test
    // folder, a model folder holding two funds, session defaults and a main window whose caption
    // OK rewrites.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        essai_.Preparer();
        LesParametres().EmplacementExportations = essai_.Dossier() + QStringLiteral("/docs/");
        const QString modeles = essai_.Dossier() + QStringLiteral("/QX_MODEL/");
        QDir().mkpath(modeles);
        LesParametres().CheminModeles = modeles;
        // The model fund file is the two encoded records laid end to end, CAVIMAC first and URSSAF
        // second; nouveauDossier later reads CaisseSS back as 2, matching URSSAF's place as the
        // second record.
        Essai::Ecrire(modeles + QStringLiteral("Caisses.QXM"),
                      Caisse(QStringLiteral("CAVIMAC"), QStringLiteral("Cavimac")).Encoder()
                          + Caisse(QStringLiteral("URSSAF"), QStringLiteral("Urssaf de Paris")).Encoder());
        // These defaults come back in the window in French form, for example 151.67 as "151,67"
        // and 4005 as "4005,00".
        LaSession().HoraireMensuelDefaut = 151.67;
        LaSession().PlafondSSDefaut = 4005;
        LaSession().SMICHoraireDefaut = 12.31;
        LaSession().PlafondSSJourDefaut = 220;
        principale_ = std::make_unique<QMainWindow>();
        // Registers the main window with its MDI area so the caption can be updated; cleanup
        // unregisters it before the window is destroyed.
        DefinirFenetrePrincipale(principale_.get(), new QMdiArea(principale_.get()));
        LeDossier().DossierCourant.Nom = QStringLiteral("<NOUVEAU DOSSIER>");
        LeDossier().DossierCourant.VersionDonnees = 82;
    }
    // The window is unregistered before `principale_` is reset so no freed pointer stays
    // registered, then the test folder is released.
    void cleanup()
    {
        DefinirFenetrePrincipale(nullptr, nullptr);
        principale_.reset();
        essai_.Liberer();
    }

    // `vu` proves the script ran: had the window never opened, the checks inside the lambda would
    // not run and the test would still pass.
    void nouveauDossier()
    {
        bool vu = false;
        Ouvrir(true, [&](Gestion_Dossier_Courant& f) {
            vu = true;
            // While the window is open the first input flag is "O"; after OK it is back to
            // "NNNNNN".
            QCOMPARE(LaSession().DrapeauxSaisie, QStringLiteral("ONNNNN"));
            QVERIFY(!f.Annuler->isEnabled());
            QCOMPARE(f.LeCodeDuDossier->text(), QStringLiteral("TST"));
            QCOMPARE(f.CaisseSS->currentText(), QStringLiteral("URSSAF"));
            QCOMPARE(f.NomCaisseSS->text(), QStringLiteral("Urssaf de Paris"));
            QCOMPARE(f.HoraireMensuel->text(), QStringLiteral("151,67"));
            QCOMPARE(f.PlafondSS->text(), QStringLiteral("4005,00"));
            QCOMPARE(f.SMICHoraire->text(), QStringLiteral("12,31"));
            QCOMPARE(f.PlafondSSJour->text(), QStringLiteral("220,00"));
            // Neither Escape nor the close box lets a new dossier go.
            QTest::keyClick(&f, Qt::Key_Escape);
            // Both ways out are tried in turn; the window still being visible afterwards shows
            // that neither closed it.
            f.close();
            QVERIFY(f.isVisible());
            f.Nom->setText(QStringLiteral("PAROISSE"));
            f.OK->click();
        });
        QVERIFY(vu);
        QCOMPARE(LaSession().DrapeauxSaisie, QStringLiteral("NNNNNN"));
        // After OK the caption carries the new employer name.
        QCOMPARE(principale_->windowTitle(), QStringLiteral("MIRTO Duvu * PAROISSE"));
        // The dossier's files are closed before the employer record is read back from disk.
        FermerFichiersDossier();
        const EnrAssociation relu = EnrAssociation::Decoder(Essai::Lire(essai_.Chemin(QStringLiteral("Associat."))));
        // The name is stored padded with trailing blanks, so it is compared after they are
        // stripped.
        QCOMPARE(ChampsEnr::SansBlancsFinals(relu.Nom), QStringLiteral("PAROISSE"));
        QCOMPARE(relu.CaisseSS, qint16(2));
        QCOMPARE(relu.PlafondSS, 4005.0);
        QCOMPARE(relu.VersionDonnees, qint16(82));
        // The funds file holds exactly two records, as many as the model file written in init.
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Caisses."))).size(), 2 * EnrCaisse::Longueur);
        // OK also makes a folder for the dossier, named after the employer and the dossier code,
        // under the export location's Gestion folder.
        QVERIFY(QFileInfo::exists(LesParametres().EmplacementExportations + QStringLiteral("Gestion/PAROISSE-TST")));
    }

    // A new dossier made from the model files installed beside the program:
    // the standard funds with the URSSAF preselected, every standard line
    // type. With MIRTO_CAPTURES naming a folder, the window is kept there
    // as an image.
    void modelesInstalles()
    {
        // Points the models at the folder of the running test program, where the installed model
        // files sit.
        const QString installes = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        LesParametres().CheminModeles = installes;
        bool vu = false;
        Ouvrir(true, [&](Gestion_Dossier_Courant& f) {
            vu = true;
            QCOMPARE(f.CaisseSS->currentText(), QStringLiteral("URSSAF"));
            QCOMPARE(f.NomCaisseSS->text(), QStringLiteral("URSSAF"));
            QStringList codes;
            // Blank entries in the fund list are skipped, so only real codes are compared, in the
            // order the list shows them.
            for (int i = 0; i < f.CaisseSS->count(); ++i)
                if (!f.CaisseSS->itemText(i).isEmpty())
                    codes << f.CaisseSS->itemText(i);
            QCOMPARE(codes, (QStringList{"URSSAF", "AGIRC", "CHOMAGE", "CAVIMAC", "PREVOY"}));
            f.Nom->setText(QStringLiteral("ASSOCIATION LES TILLEULS"));
            f.Adresse1->setText(QStringLiteral("3 place de l'Eglise"));
            f.CodePostal->setText(QStringLiteral("69003"));
            f.Adresse3->setText(QStringLiteral("LYON"));
            const QString captures = qEnvironmentVariable("MIRTO_CAPTURES");
            if (!captures.isEmpty()) {
                // The capture waits up to 20 seconds for the window to be exposed and then for it
                // to stop changing, so the image is not taken half drawn.
                QVERIFY(QTest::qWaitForWindowExposed(&f, 20000));
                QVERIFY(Essai::AttendreFenetreStable(&f));
                QVERIFY(f.grab().save(QDir(captures).filePath(QStringLiteral("parametres-employeur.png"))));
            }
            f.OK->click();
        });
        QVERIFY(vu);
        FermerFichiersDossier();
        // The dossier's line types file must equal the installed model file byte for byte.
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1."))),
                 Essai::Lire(installes + QStringLiteral("Cotisations 2004-0-1.QXM")));
    }

    // A value out of its range, or a pasted text that is not one number
    // (its blank would once have been dropped, making 125 of "12 5"), is
    // told and nothing is written.
    void valeurRefusee_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("message");
        QTest::newRow("heures trop basses") << "HoraireMensuel" << "26" << "26";
        QTest::newRow("SMIC en deux nombres") << "SMICHoraire" << "12 5" << "pas un nombre";
        QTest::newRow("plafond en trois nombres") << "PlafondSS" << "4,0,05" << "pas un nombre";
    }

    // Opened on an existing dossier (`false`), so Annuler is enabled, unlike in nouveauDossier.
    void valeurRefusee()
    {
        QFETCH(QString, champ);
        QFETCH(QString, saisie);
        QFETCH(QString, message);
        Ouvrir(false, [&](Gestion_Dossier_Courant& f) {
            QVERIFY(f.Annuler->isEnabled());
            const QHash<QString, QLineEdit*> boites{{QStringLiteral("HoraireMensuel"), f.HoraireMensuel},
                                                   {QStringLiteral("SMICHoraire"), f.SMICHoraire},
                                                   {QStringLiteral("PlafondSS"), f.PlafondSS}};
            // An unknown field name gives a null pointer, which the next check turns into a
            // failure rather than a crash.
            QLineEdit* boite = boites.value(champ);
            QVERIFY(boite);
            boite->setText(saisie);
            // One message answer is queued before OK so the refusal box is answered by the script
            // and recorded in Affiches.
            essai_.Boites().AttendreMessage();
            f.OK->click();
            // The refusal keeps the window open; the first box shown must name the cause.
            QVERIFY(f.isVisible());
            QVERIFY2(essai_.Boites().Affiches.at(0).texte.contains(message),
                     qPrintable(essai_.Boites().Affiches.at(0).texte));
            // Annuler leaves without saving, so the flags and files below are those from before
            // the window opened.
            f.Annuler->click();
        });
        QCOMPARE(LaSession().DrapeauxSaisie, QStringLiteral("NNNNNN"));
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Associat."))), QByteArray("<absent>"));
    }

    // The chooser's backup command: the command area comes back, the bar
    // moved and is reset, and the archive is shown in the file manager.
    void sauvegardeDepuisLeChoix()
    {
        // Data go under the test folder; CheminDossierDonnees gives the folder for suffix AB1
        // there.
        LesParametres().CheminDonnees = essai_.Dossier() + QStringLiteral("/donnees");
        const QString dossier = CheminDossierDonnees(QStringLiteral("AB1"));
        QDir().mkpath(dossier);
        // One filler file gives the dossier folder something to archive.
        Essai::Ecrire(dossier + QStringLiteral("/Associat.AB1"), QByteArray(397, 'a'));
        // A recording shell catches the request to show the archive instead of opening a file
        // manager; the previous shell is put back after the command.
        auto shell = std::make_shared<Essai::ShellEnregistre>();
        auto ancien = InstallerShell(shell);
        QWidget frame;
        QProgressBar barre;
        QList<int> valeurs;
        // Every value the bar takes is kept, because it ends at 0 and only this record shows it
        // passed 100.
        QObject::connect(&barre, &QProgressBar::valueChanged, [&](int v) { valeurs << v; });
        const QString archive = essai_.Dossier() + QStringLiteral("/copie.zip");
        // The save dialog is scripted to answer with `archive`, then one message box is answered.
        essai_.Boites().AttendreEnregistrer(archive).AttendreMessage();
        DossierChoisi choisi;
        choisi.suffixe = QStringLiteral("AB1");
        choisi.existe = true;
        choisi.nom = QStringLiteral("ASSOCIATION");
        Sauvegarder_Click(choisi, &frame, &barre);
        InstallerShell(ancien);
        // Exactly one shell request is made: showing the new archive.
        QCOMPARE(shell->demandes, QStringList{QStringLiteral("reveler ") + archive});
        QVERIFY(frame.isEnabled());
        QVERIFY(valeurs.contains(100));
        QCOMPARE(barre.value(), 0);
        QVERIFY(QFileInfo::exists(archive));
    }

private:
    // A fresh test folder per test, prepared in init and released in cleanup.
    Essai::DossierDEssai essai_;
    std::unique_ptr<QMainWindow> principale_;
};

QTEST_MAIN(TestGestionDossierCourant)
#include "test_gestion_dossier_courant.moc"
