// The employees editor: what its callers ask ("<AS>", a code, nothing),
// the two modes, the dates as stored, codes refused, the dependent fields,
// the fund shown, "+" and Escape, and a failed write.
#include "FenetreStable.h"
#include "DialoguesScriptes.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_salaries.h"
#include "fenetres/reference/OuvertureReference.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "OutilsEnregistrements.h"
#include "SondeDestruction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace Essai;

namespace {

QByteArray Fonds(const QString& code)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = QStringLiteral("CAISSE ") + code;
    return c.Encoder();
}

// Builds one encoded employee; sex "F" also fills the married name, sets the foreign flag and
// gives a nationality, so MARIE has these filled while DUPONT and PARTI have them empty; only a
// caller that passes `sortie` gets an employee who has left.
QByteArray Employe(const QString& code, const QString& sexe, qint16 caisse, const QString& sortie = {})
{
    EnrPersonne p;
    p.CodeSalarie = code;
    p.Sexe = sexe;
    p.Civilite = sexe == QStringLiteral("F") ? QStringLiteral("MME") : QStringLiteral("M.");
    p.Nom_de_naissance = code;
    p.Nom_d_epouse = sexe == QStringLiteral("F") ? QStringLiteral("DURAND") : QString();
    p.Prenom = QStringLiteral("Camille");
    p.Date_de_naissance = QStringLiteral("12/04/1975");
    p.Lieu_de_naissance = QStringLiteral("LYON");
    p.Etranger = sexe == QStringLiteral("F");
    p.Nationalite = p.Etranger ? QStringLiteral("italienne") : QString();
    p.Numero_de_SS = QStringLiteral("1 75 04 69 123 456 78");
    p.Adresse1 = QStringLiteral("12 rue des Lilas");
    p.CodePostal = QStringLiteral("69003");
    p.Adresse3 = QStringLiteral("LYON");
    p.Nature_emploi = QStringLiteral("Animateur");
    p.TypeContrat = QStringLiteral("P");
    p.Date_entree = QStringLiteral("01/09/2004");
    p.Date_sortie = sortie;
    p.CaisseSS = caisse;
    return p.Encoder();
}

// The result of LireEnr is not checked, so a record that cannot be read comes back default-built.
EnrPersonne Lu(int n)
{
    EnrPersonne p;
    LireEnr(kFichierPersonnes, n, &p);
    return p;
}

// Opens the editor as its callers do and acts on it through `action`.
void Ouvrir(const QString& demande, const std::function<void(Gestion_salaries&)>& action)
{
    // The installed script runs in place of the modal loop; the previous script is put back
    // afterwards so later tests see the handler they had before.
    ScriptModal ancien = InstallerScriptModal([&action](QDialog& d) {
        action(static_cast<Gestion_salaries&>(d));
        // If the action left the window open, this ends it so that OuvrirGestionSalaries can
        // return.
        if (d.isVisible())
            d.reject();
    });
    OuvrirGestionSalaries(demande);
    InstallerScriptModal(ancien);
}

void Choisir(Gestion_salaries& f, const QString& code)
{
    // For a code not in the list, findText gives -1 and the selection is cleared; the click
    // handler is then called directly to load the chosen employee into the fields.
    f.Codes_Salaries->setCurrentIndex(f.Codes_Salaries->findText(code));
    f.Codes_Salaries_Click();
}

} // namespace

class TestGestionSalaries : public QObject {
    Q_OBJECT
    DossierDEssai essai;

private slots:
    void init()
    {
        // Each test starts from new files with two funds and three employees; records are numbered
        // in write order (URSSAF 1, MSA 2; DUPONT 1, MARIE 2, PARTI 3), so the next employee added
        // is number 4.
        essai.Preparer();
        Ecrire(essai.Chemin("Caisses."), Fonds("URSSAF") + Fonds("MSA"));
        // MARIE names a fund past the end of the file.
        Ecrire(essai.Chemin("Personne."), Employe("DUPONT", "M", 1) + Employe("MARIE", "F", 9)
                                              + Employe("PARTI", "M", 1, "31/12/2005"));
        // The employer's fund, MSA, is what a new entry starts with, as ajoutDemande checks.
        LeDossier().DossierCourant.CaisseSS = 2;
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
    }
    void cleanup() { essai.Liberer(); }

    // Destroyed in the middle of an entry, with a box holding the focus
    // and a changed text, the editor runs none of its slots once its own
    // part is gone.
    void destructionEnSaisie()
    {
        // Built on the heap so the test chooses the moment it is destroyed, while an entry is
        // still open.
        auto f = std::make_unique<Gestion_salaries>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get(), 20000));
        Choisir(*f, "DUPONT");
        f->Modifier->click();
        f->Nom_de_naissance->setFocus();
        QTest::keyClicks(f->Nom_de_naissance, "X");
        const SondeDestruction<Gestion_salaries> sonde(f.get());
        f.reset();
        QCOMPARE(sonde.Tardifs(), 0);
    }

    // "<AS>": straight into a new entry with the employer's fund; the save
    // appends the employee and closes the window.
    void ajoutDemande()
    {
        // `vu` proves the script ran; if the editor never opened, none of the checks inside would
        // run and the test would still pass.
        bool vu = false;
        Ouvrir("<AS>", [&vu](Gestion_salaries& f) {
            QVERIFY(f.EnSaisie());
            QVERIFY(DrapeauSaisie(DrapeauxSaisie::Salaries));
            // Three employees already exist, so the new one takes record 4.
            QCOMPARE(f.NumeroSalarieCourant, 4);
            QVERIFY(f.CodeSalarie->isEnabled());
            QVERIFY(!f.Date_sortie->isEnabled());
            // While an entry is open, the employee list and Quitter are disabled.
            QVERIFY(!f.Codes_Salaries->isEnabled() && !f.Quitter->isEnabled());
            QCOMPARE(f.CaisseSS->currentText(), QStringLiteral("MSA"));
            QCOMPARE(f.NomCaisseSS->text(), QStringLiteral("CAISSE MSA"));
            QCOMPARE(f.Combo_Sexe->currentText(), QStringLiteral("M"));
            QCOMPARE(f.Combo_CIDPZ->currentText(), QStringLiteral("Complet"));
            f.CodeSalarie->setText("NOUVEAU");
            f.Nom_de_naissance->setText("NOUVEAU");
            // Written without leading zeros, to check that it is stored as 05/03/1970.
            f.Date_de_naissance->setText("5/3/1970");
            // Picks the fourth contract type, which is stored as the code P that is checked below.
            f.Combo_CIDPZ->setCurrentIndex(3);
            f.Valider->click();
            QVERIFY(!f.isVisible());
            vu = true;
        });
        QVERIFY(vu);
        QVERIFY(AucuneSaisieEnCours());
        QCOMPARE(LeDossier().NbSalaries, 4);
        const EnrPersonne p = Lu(4);
        // Codes are stored padded to eight characters: NOUVEAU has seven letters, so it gains one
        // blank.
        QCOMPARE(p.CodeSalarie, QStringLiteral("NOUVEAU "));
        QCOMPARE(p.Date_de_naissance, QStringLiteral("05/03/1970"));
        // A date left empty is stored as ten blanks, the width of dd/mm/yyyy.
        QCOMPARE(p.Date_entree, QString(10, ' '));
        QCOMPARE(p.Date_sortie, QString(10, ' '));
        QCOMPARE(p.Sexe, QStringLiteral("M"));
        QCOMPARE(p.TypeContrat, QStringLiteral("P"));
        // The fund comes from the employer's fund number 2, not from the form's default.
        QCOMPARE(int(p.CaisseSS), 2);
        QCOMPARE(p.Etranger, false);
    }

    // A code: straight into modifying that employee; Abandonner leaves the
    // window open in browse mode.
    void modificationDemandee()
    {
        Ouvrir("MARIE", [](Gestion_salaries& f) {
            QVERIFY(f.EnSaisie());
            // MARIE is record 2 of the file.
            QCOMPARE(f.NumeroSalarieCourant, 2);
            QVERIFY(!f.CodeSalarie->isEnabled());
            QVERIFY(f.Date_sortie->isEnabled());
            QCOMPARE(f.Nom_d_epouse->text(), QStringLiteral("DURAND"));
            QVERIFY(f.Nom_d_epouse->isEnabled());
            QVERIFY(f.Nationalite->isEnabled());
            QCOMPARE(f.Combo_CIDPZ->currentText(), QStringLiteral("Temps partiel"));
            // A fund number past the funds file shows no fund.
            QCOMPARE(f.CaisseSS->currentIndex(), -1);
            QCOMPARE(f.NomCaisseSS->text(), QString());
            f.Abandonner->click();
            QVERIFY(f.isVisible());
            QVERIFY(!f.EnSaisie());
            // Abandonner clears the fields as it returns to browsing.
            QCOMPARE(f.CodeSalarie->text(), QString());
        });
        QVERIFY(AucuneSaisieEnCours());
    }

    // An empty request, an unknown code and a code already padded with blanks all open in browse
    // mode with nothing shown; only the exact code of an existing employee opens an entry, even
    // for one who has left.
    void demandes_data()
    {
        QTest::addColumn<QString>("demande");
        QTest::addColumn<bool>("enSaisie");
        QTest::addColumn<QString>("montre");
        QTest::newRow("parcourir") << "" << false << "";
        QTest::newRow("code inconnu") << "ZZZ" << false << "";
        QTest::newRow("code complété à 8") << "DUPONT  " << false << "";
        QTest::newRow("salarié parti") << "PARTI" << true << "PARTI";
    }
    void demandes()
    {
        QFETCH(QString, demande);
        QFETCH(bool, enSaisie);
        QFETCH(QString, montre);
        Ouvrir(demande, [&](Gestion_salaries& f) {
            QCOMPARE(f.EnSaisie(), enSaisie);
            QCOMPARE(f.CodeSalarie->text(), montre);
            // Leavers stay in the editor's own list.
            QVERIFY(f.Codes_Salaries->findText("PARTI") >= 0);
        });
    }

    // A code that is already taken and an empty code are both refused when Valider is pressed.
    void codeRefuse_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("déjà pris") << "DUPONT";
        QTest::newRow("vide") << "";
    }
    void codeRefuse()
    {
        QFETCH(QString, code);
        Gestion_salaries f;
        f.show();
        f.AjouterSalarie->click();
        f.CodeSalarie->setText(code);
        // The scripted message box is armed before the click; VerifierBoite then checks that
        // message 8 is the one that was shown.
        essai.Boites().AttendreMessage();
        const QByteArray avant = Lire(essai.Chemin("Personne."));
        f.Valider->click();
        VerifierBoite(essai.Boites(), 8);
        QVERIFY(f.EnSaisie());
        // Focus goes back to the code box so it can be corrected, and the unchanged file bytes
        // show that nothing was written.
        QCOMPARE(f.focusWidget(), f.CodeSalarie);
        QCOMPARE(Lire(essai.Chemin("Personne.")), avant);
    }

    // A d/m/yyyy date is padded to dd/mm/yyyy and an empty one becomes ten blanks; impossible days
    // (31 February, 31 June) and a bare year are refused with message 200.
    void dates_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("acceptee");
        QTest::addColumn<QString>("stockee");
        QTest::newRow("naissance complétée") << "Date_de_naissance" << "5/3/1970" << true << "05/03/1970";
        QTest::newRow("naissance vide") << "Date_de_naissance" << "" << true << "          ";
        QTest::newRow("naissance 31 février") << "Date_de_naissance" << "31/02/1970" << false << "";
        QTest::newRow("entrée") << "Date_entree" << "1/1/2006" << true << "01/01/2006";
        QTest::newRow("entrée fausse") << "Date_entree" << "2006" << false << "";
        QTest::newRow("sortie") << "Date_sortie" << "30/6/2006" << true << "30/06/2006";
        QTest::newRow("sortie fausse") << "Date_sortie" << "31/06/2006" << false << "";
    }
    void dates()
    {
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        QFETCH(bool, acceptee);
        QFETCH(QString, stockee);
        Gestion_salaries f;
        f.show();
        Choisir(f, "DUPONT");
        f.Modifier->click();
        auto* zone = f.findChild<QLineEdit*>(champ);
        QVERIFY(zone);
        zone->setText(texte);
        // Only a refused date shows a box, so the box is armed only in that case.
        if (!acceptee)
            essai.Boites().AttendreMessage();
        const QByteArray avant = Lire(essai.Chemin("Personne."));
        f.Valider->click();
        if (!acceptee) {
            VerifierBoite(essai.Boites(), 200);
            QVERIFY(f.EnSaisie());
            QCOMPARE(f.focusWidget(), zone);
            QCOMPARE(Lire(essai.Chemin("Personne.")), avant);
            return;
        }
        QVERIFY(!f.EnSaisie());
        QVERIFY(f.isVisible());   // opened to browse, it stays open
        // DUPONT is the first record, so the first Longueur bytes of the file hold the rewritten
        // employee.
        const QByteArray enr = Lire(essai.Chemin("Personne.")).left(EnrPersonne::Longueur);
        const EnrPersonne p = EnrPersonne::Decoder(enr);
        const QString lue = champ == "Date_de_naissance" ? p.Date_de_naissance
                          : champ == "Date_entree"       ? p.Date_entree
                                                         : p.Date_sortie;
        QCOMPARE(lue, stockee);
        // Every other field is stored as it was shown.
        QCOMPARE(p.Numero_de_SS.trimmed(), QStringLiteral("1 75 04 69 123 456 78"));
        QCOMPARE(int(p.CaisseSS), 1);
        // A modification rewrites the record in place, so the employee count stays at three.
        QCOMPARE(LeDossier().NbSalaries, 3);
    }

    void champsDependants()
    {
        Gestion_salaries f;
        f.show();
        Choisir(f, "MARIE");
        // Browsing: the married name is shown, not editable.
        QCOMPARE(f.Nom_d_epouse->text(), QStringLiteral("DURAND"));
        QVERIFY(!f.Nom_d_epouse->isEnabled());
        f.Modifier->click();
        // Sex index 0 clears and disables the married name; index 1 enables it again.
        f.Combo_Sexe->setCurrentIndex(0);
        f.Combo_Sexe_Click();
        QCOMPARE(f.Nom_d_epouse->text(), QString());
        QVERIFY(!f.Nom_d_epouse->isEnabled());
        f.Combo_Sexe->setCurrentIndex(1);
        f.Combo_Sexe_Click();
        QVERIFY(f.Nom_d_epouse->isEnabled());
        // MARIE is foreign, so this click unchecks the box, which clears and disables the
        // nationality.
        f.Check_Etranger->click();
        QCOMPARE(f.Nationalite->text(), QString());
        QVERIFY(!f.Nationalite->isEnabled());
        // Shown after one with a fund, an employee without a valid one shows none.
        f.Abandonner->click();
        Choisir(f, "DUPONT");
        QCOMPARE(f.NomCaisseSS->text(), QStringLiteral("CAISSE URSSAF"));
        // Checks that the fund index and fund name left over from DUPONT are not carried over to
        // MARIE.
        Choisir(f, "MARIE");
        QCOMPARE(f.CaisseSS->currentIndex(), -1);
        QCOMPARE(f.NomCaisseSS->text(), QString());
    }

    void touches()
    {
        Gestion_salaries f;
        f.show();
        // In the list, "+" starts a new entry as record 4; in a text box during an entry it is
        // simply typed.
        QTest::keyClick(f.Codes_Salaries, '+');
        QVERIFY(f.EnSaisie());
        QCOMPARE(f.NumeroSalarieCourant, 4);
        f.Prenom->clear();
        QTest::keyClick(f.Prenom, '+');
        QCOMPARE(f.Prenom->text(), QStringLiteral("+"));
        // Form_QueryUnload answers true while an entry is open and false once Escape has abandoned
        // it; a second Escape, from the list, closes the window.
        QVERIFY(f.Form_QueryUnload(true));
        QTest::keyClick(f.Prenom, Qt::Key_Escape);
        QVERIFY(!f.EnSaisie());
        QVERIFY(f.isVisible());
        QVERIFY(!f.Form_QueryUnload(true));
        QTest::keyClick(f.Codes_Salaries, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    void ecritureRefusee()
    {
        Gestion_salaries f;
        f.show();
        Choisir(f, "DUPONT");
        f.Modifier->click();
        f.Prenom->setText("Jean");
        const QByteArray avant = Lire(essai.Chemin("Personne."));
        essai.Boites().AttendreMessage();
        // The next write is made to fail; fault injection is turned off right after the click, so
        // the file reads that follow are not affected.
        InjectionPannes::ArreterApres(0);
        f.Valider->click();
        InjectionPannes::Desactiver();
        // After a failed write, the entry, its flag and the typed first name all remain, and the
        // file is unchanged.
        QVERIFY(f.EnSaisie());
        QVERIFY(DrapeauSaisie(DrapeauxSaisie::Salaries));
        QCOMPARE(f.Prenom->text(), QStringLiteral("Jean"));
        QCOMPARE(Lire(essai.Chemin("Personne.")), avant);
    }

    // With MIRTO_CAPTURES naming a folder, the editor is kept there as an image.
    void capture()
    {
        const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("MIRTO_CAPTURES not set");
        Gestion_salaries f;
        f.show();
        Choisir(f, "MARIE");
        f.Modifier->click();
        // Switches MARIE from her fund number 9, which shows nothing, to URSSAF so that the image
        // shows a fund name.
        f.CaisseSS->setCurrentIndex(f.CaisseSS->findText("URSSAF"));
        f.CaisseSS_Click();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 20000));
        // Waits until the window has settled before grabbing it, so the image does not catch a
        // half-drawn frame.
        QVERIFY(AttendreFenetreStable(&f));
        QVERIFY(f.grab().save(QDir(dossier).filePath("salaries.png")));
        // Abandons the entry so that taking the capture writes nothing.
        f.Abandonner->click();
    }
};

QTEST_MAIN(TestGestionSalaries)
#include "test_gestion_salaries.moc"
