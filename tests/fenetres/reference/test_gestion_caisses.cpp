// The funds editor: its two modes and their buttons, "+", Escape and the
// close box, the messages of a refused save, a save that rescales the
// linked line types, a failed write, and the caller that opens it on a code.
#include "LocaleEssai.h"
#include "DialoguesScriptes.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_Caisses.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "OutilsEnregistrements.h"
#include "SondeDestruction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Essai;

namespace {

QByteArray Fonds(const QString& code, double reference)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = QStringLiteral("CAISSE ") + code;
    c.PlafondReference = reference;
    c.CodesTranches = QStringLiteral("TA TB    ");
    c.PlancherTranche = {0, 1, 0};
    c.PlafondTranche = {1, 4, 0};
    return c.Encoder();
}

void Choisir(Gestion_Caisses& f, const QString& code)
{
    f.CaisseSS->setCurrentIndex(f.CaisseSS->findText(code));
    f.CaisseSS_Click();
}

} // namespace

class TestGestionCaisses : public QObject {
    Q_OBJECT
    DossierDEssai essai;

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        Ecrire(essai.Chemin("Caisses."), Fonds("URSSAF", 3000) + Fonds("MSA", 3000));
        Ecrire(essai.Chemin("Cotisations 2004-0-1."),
               LigneDeCaisse("VIEILL", 1, 2, 3000, 12000) + LigneDeCaisse("CHOMAGE", 1, 0, 6000, 999999.99)
                   + LigneDeCaisse("AUTRE", 2, 2, 3000, 12000));
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QVERIFY(OuvrirFichier(kFichierCotisations));
    }
    void cleanup() { essai.Liberer(); }

    // Destroyed in the middle of an entry, with a box holding the focus
    // and a changed text, the editor runs none of its slots once its own
    // part is gone.
    void destructionEnSaisie()
    {
        auto f = std::make_unique<Gestion_Caisses>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get(), 20000));
        Choisir(*f, "URSSAF");
        f->Modifier->click();
        f->Nom->setFocus();
        QTest::keyClicks(f->Nom, "X");
        const SondeDestruction<Gestion_Caisses> sonde(f.get());
        f.reset();
        QCOMPARE(sonde.Tardifs(), 0);
    }

    void modes()
    {
        // Loading it closes the summary, whose figures may no longer hold.
        int recapitulatifs = 0;
        LesOuvertures().DechargerRecapitulatif1 = [&recapitulatifs] { ++recapitulatifs; };
        Gestion_Caisses f;
        LesOuvertures().DechargerRecapitulatif1 = nullptr;
        QCOMPARE(recapitulatifs, 1);
        f.show();
        QVERIFY(!f.EnSaisie());
        QVERIFY(f.CaisseSS->isEnabled() && f.AjouterCaisse->isEnabled() && f.Quitter->isEnabled());
        QVERIFY(!f.Valider->isEnabled() && !f.Abandonner->isEnabled() && !f.CodeCaisse->isEnabled());
        QCOMPARE(f.BoutonParDefaut(), f.AjouterCaisse);
        QCOMPARE(f.BoutonAnnuler(), f.Quitter);
        QCOMPARE(f.PlafondReference->text(), QStringLiteral("0,00"));

        Choisir(f, "URSSAF");
        QCOMPARE(f.Nom->text(), QStringLiteral("CAISSE URSSAF"));
        QCOMPARE(f.PlafondReference->text(), QStringLiteral("3000,00"));
        QCOMPARE(f.CodeTranche[1]->text(), QStringLiteral("TB"));
        QCOMPARE(f.Plancher[1]->currentIndex(), 1);
        QCOMPARE(f.Plafond[1]->currentIndex(), 4);
        QCOMPARE(f.Plancher[2]->currentIndex(), -1);   // a tranche out of use shows empty
        QCOMPARE(f.BoutonParDefaut(), f.Modifier);

        f.Modifier->click();
        QVERIFY(f.EnSaisie());
        QVERIFY(DrapeauSaisie(DrapeauxSaisie::Caisses));
        QVERIFY(!f.CodeCaisse->isEnabled());   // an existing fund keeps its code
        QVERIFY(f.Nom->isEnabled() && f.Plancher[0]->isEnabled());
        QVERIFY(!f.CaisseSS->isEnabled() && !f.Quitter->isEnabled() && !f.AjouterCaisse->isEnabled());
        QCOMPARE(f.BoutonParDefaut(), f.Valider);
        QCOMPARE(f.BoutonAnnuler(), f.Abandonner);
        QVERIFY(f.Form_QueryUnload(true));
        QVERIFY(!f.Form_QueryUnload(false));

        // Escape cancels the entry, then closes the window.
        QTest::keyClick(f.Nom, Qt::Key_Escape);
        QVERIFY(!f.EnSaisie());
        QVERIFY(!DrapeauSaisie(DrapeauxSaisie::Caisses));
        QCOMPARE(f.CaisseSS->currentIndex(), -1);
        QCOMPARE(f.Nom->text(), QString());
        QVERIFY(f.isVisible());
        QTest::keyClick(f.CaisseSS, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // Closing by code is never refused, and an entry it ends no longer
    // blocks the guarded commands.
    void fermetureParCodeEnSaisie()
    {
        Gestion_Caisses f;
        f.show();
        f.AjouterCaisse->click();
        QVERIFY(DrapeauSaisie(DrapeauxSaisie::Caisses));
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
        QVERIFY(AucuneSaisieEnCours());
    }

    void touchePlus()
    {
        Gestion_Caisses f;
        f.show();
        Choisir(f, "MSA");
        QTest::keyClick(f.CaisseSS, '+');
        QVERIFY(f.EnSaisie());
        QCOMPARE(f.NumeroCaisseCourante, 3);
        QVERIFY(f.CodeCaisse->isEnabled());
        QCOMPARE(f.Nom->text(), QString());
        QCOMPARE(f.PlafondReference->text(), QStringLiteral("0,00"));
        // In edit mode the key reaches the field.
        f.PlafondReference->clear();
        QTest::keyClick(f.PlafondReference, '+');
        QCOMPARE(f.PlafondReference->text(), QStringLiteral("+"));
    }

    void refus_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("plafond");
        QTest::addColumn<bool>("tape");   // typed key by key, else pasted
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("champ");
        QTest::newRow("code vide") << "" << "3000" << false << 7 << "CodeCaisse";
        QTest::newRow("code d'une autre caisse") << "MSA" << "3000" << false << 7 << "CodeCaisse";
        QTest::newRow("plafond non numérique") << "CAF" << "x" << false << 200 << "PlafondReference";
        QTest::newRow("plafond trop grand") << "CAF" << "100000" << false << 6 << "PlafondReference";
        QTest::newRow("plafond négatif") << "CAF" << "-0,01" << false << 6 << "PlafondReference";
        // "." typed becomes ",": what shows is "1,234,50", no number.
        QTest::newRow("plafond tapé 1.234,50") << "CAF" << "1.234,50" << true << 200 << "PlafondReference";
        QTest::newRow("plafond collé 1,2,3") << "CAF" << "1,2,3" << false << 200 << "PlafondReference";
        QTest::newRow("plafond collé 30 05") << "CAF" << "30 05" << false << 200 << "PlafondReference";
    }
    void refus()
    {
        QFETCH(QString, code);
        QFETCH(QString, plafond);
        QFETCH(bool, tape);
        QFETCH(int, message);
        QFETCH(QString, champ);
        Gestion_Caisses f;
        f.show();
        f.AjouterCaisse->click();
        f.CodeCaisse->setText(code);
        f.PlafondReference->clear();
        if (tape)
            QTest::keyClicks(f.PlafondReference, plafond);
        else
            f.PlafondReference->setText(plafond);
        const QByteArray avant = Lire(essai.Chemin("Caisses."));
        essai.Boites().AttendreMessage();
        f.Valider->click();
        VerifierBoite(essai.Boites(), message);
        QVERIFY(f.EnSaisie());
        QCOMPARE(f.focusWidget() ? f.focusWidget()->objectName() : QString(), champ);
        QCOMPARE(f.CodeCaisse->text(), code);
        QCOMPARE(Lire(essai.Chemin("Caisses.")), avant);
    }

    void nouvelleCaisse()
    {
        Gestion_Caisses f;
        f.show();
        f.AjouterCaisse->click();
        f.CodeCaisse->setText("CAF");
        f.Nom->setText("ALLOCATIONS");
        f.PlafondReference->setText("99999,99");
        f.CodeTranche[0]->setText("T1");
        f.Plancher[0]->setCurrentIndex(4);
        f.Plafond[0]->setCurrentIndex(1);
        f.Valider->click();
        QVERIFY(!f.EnSaisie());
        QVERIFY(f.isVisible());   // opened to browse, it stays open
        QCOMPARE(LeDossier().NbCaisses, 3);
        QCOMPARE(f.CaisseSS->findText("CAF"), 3);
        QCOMPARE(f.CaisseSS->currentIndex(), -1);
        EnrCaisse lue;
        QVERIFY(LireEnr(kFichierCaisses, 3, &lue));
        QCOMPARE(lue.Nom.trimmed(), QStringLiteral("ALLOCATIONS"));
        QCOMPARE(lue.PlafondReference, 99999.99);
        QCOMPARE(lue.CodesTranches, QStringLiteral("T1       "));
        QCOMPARE(int(lue.PlancherTranche[0]), 1);
        QCOMPARE(int(lue.PlafondTranche[0]), 4);
    }

    // The code box holds 8 characters as the record stores them, and a
    // tranche code box 3: a character beyond U+FFFF (two QChars) counts
    // once. Saved, each "?" is one byte and the tranches keep their places;
    // the fund is found again under the code it was stored with.
    void codesHorsPage()
    {
        const QString a = QString::fromUtf8("𝐀");
        const auto taper = [](QLineEdit* zone, const QStringList& touches) {
            zone->setFocus();
            for (const QString& t : touches)
                QTest::sendKeyEvent(QTest::Click, zone, Qt::Key_unknown, t, Qt::NoModifier);
        };
        Gestion_Caisses f;
        f.show();
        f.AjouterCaisse->click();
        taper(f.CodeCaisse, QStringList(9, a));
        QCOMPARE(f.CodeCaisse->text(), a.repeated(8));
        taper(f.CodeTranche[0], {a, "B"});
        taper(f.CodeTranche[1], {"T", "2"});
        taper(f.CodeTranche[2], {a, a, a, "X"});
        QCOMPARE(f.CodeTranche[2]->text(), a.repeated(3));
        for (int i = 0; i < 3; ++i) {
            f.Plancher[i]->setCurrentIndex(i);
            f.Plafond[i]->setCurrentIndex(i + 1);
        }
        f.Valider->click();
        QVERIFY(!f.EnSaisie());
        EnrCaisse lue;
        QVERIFY(LireEnr(kFichierCaisses, 3, &lue));
        QCOMPARE(lue.Code, QStringLiteral("????????"));
        QCOMPARE(lue.CodesTranches, QStringLiteral("?B T2 ???"));
        Choisir(f, "????????");
        QCOMPARE(f.CodeTranche[0]->text(), QStringLiteral("?B"));
        QCOMPARE(f.CodeTranche[1]->text(), QStringLiteral("T2"));
        QCOMPARE(f.CodeTranche[2]->text(), QStringLiteral("???"));
    }

    // From 3000 to 3100: the tranche line follows its multiples, the line
    // without tranche scales its multiple floor only, another fund's line
    // stays.
    void modificationReajusteLesLignes()
    {
        Gestion_Caisses f;
        f.show();
        Choisir(f, "URSSAF");
        // Enter goes to the default button of each mode: Modifier, then Valider.
        QTest::keyClick(f.CaisseSS, Qt::Key_Return);
        QVERIFY(f.EnSaisie());
        f.PlafondReference->setText("3100");
        QTest::keyClick(f.PlafondReference, Qt::Key_Return);
        QVERIFY(!f.EnSaisie());
        const auto ligne = [](int n) {
            EnrCotisation l;
            LireEnr(kFichierCotisations, n, &l);
            return qMakePair(l.Plancher, l.Plafond);
        };
        QCOMPARE(ligne(1), qMakePair(3100.0, 12400.0));
        QCOMPARE(ligne(2), qMakePair(6200.0, 999999.99));
        QCOMPARE(ligne(3), qMakePair(3000.0, 12000.0));
    }

    void ecritureRefusee()
    {
        Gestion_Caisses f;
        f.show();
        Choisir(f, "URSSAF");
        f.Modifier->click();
        f.PlafondReference->setText("3100");
        const QByteArray caisses = Lire(essai.Chemin("Caisses."));
        const QByteArray lignes = Lire(essai.Chemin("Cotisations 2004-0-1."));
        essai.Boites().AttendreMessage();
        InjectionPannes::ArreterApres(0);
        f.Valider->click();
        InjectionPannes::Desactiver();
        QVERIFY(f.EnSaisie());
        QCOMPARE(f.PlafondReference->text(), QStringLiteral("3100"));
        QCOMPARE(Lire(essai.Chemin("Caisses.")), caisses);
        QCOMPARE(Lire(essai.Chemin("Cotisations 2004-0-1.")), lignes);
    }

    // Opened with a code, the editor shows that fund at once and closes
    // after its first save; the request is forgotten when it unloads.
    void ouvertAvecUnCode()
    {
        bool vu = false;
        ScriptModal ancien = InstallerScriptModal([&vu](QDialog& d) {
            auto& f = static_cast<Gestion_Caisses&>(d);
            QCOMPARE(f.CaisseSS->currentText(), QStringLiteral("MSA"));
            QCOMPARE(f.Nom->text(), QStringLiteral("CAISSE MSA"));
            f.Modifier->click();
            f.Nom->setText("MUTUALITE");
            f.Valider->click();
            QVERIFY(!f.isVisible());
            QCOMPARE(f.CodeCaisseAModifier, QString());
            vu = true;
        });
        OuvrirGestionCaisses("MSA");
        InstallerScriptModal(ancien);
        QVERIFY(vu);
        EnrCaisse lue;
        QVERIFY(LireEnr(kFichierCaisses, 2, &lue));
        QCOMPARE(lue.Nom.trimmed(), QStringLiteral("MUTUALITE"));
        QVERIFY(AucuneSaisieEnCours());
    }
};

QTEST_MAIN(TestGestionCaisses)
#include "test_gestion_caisses.moc"
