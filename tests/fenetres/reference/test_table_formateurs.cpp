// The trainers' table: the values shown, a refused row that stores nothing,
// a save that writes the employer record and closes, and a cancel.
#include "LocaleEssai.h"
#include "DialoguesScriptes.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/TableFormateurs.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "OutilsEnregistrements.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace Essai;

namespace {
// Opens the table through its usual entry point and runs action on the dialog; a dialog still
// visible afterwards is rejected so the call returns. The script holds action by reference, so it
// is replaced again before this function returns.
void Ouvrir(const std::function<void(TableFormateurs&)>& action)
{
    ScriptModal ancien = InstallerScriptModal([&action](QDialog& d) {
        action(static_cast<TableFormateurs&>(d));
        if (d.isVisible())
            d.reject();
    });
    OuvrirTableFormateurs();
    InstallerScriptModal(ancien);
}
} // namespace

class TestTableFormateurs : public QObject {
    Q_OBJECT
    DossierDEssai essai;

private slots:
    // A French locale makes the fields show and read "," as the decimal sign.
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        EnrAssociation& a = LeDossier().DossierCourant;
        a.Nom = QStringLiteral("ASSOCIATION");
        // Sixteen values i × 1.25; LimiteSup[k] shows entry 2k and Assiette[k] entry 2k + 1, so
        // LimiteSup[7] shows 14 × 1.25 = 17.50 and Assiette[7] shows 15 × 1.25 = 18.75.
        for (int i = 0; i < 16; ++i)
            a.BaremeFormateurs[size_t(i)] = i * 1.25;
        Ecrire(essai.Chemin("Associat."), a.Encoder());
    }
    void cleanup() { essai.Liberer(); }

    void affichage()
    {
        Ouvrir([](TableFormateurs& f) {
            QCOMPARE(f.LimiteSup[0]->text(), QStringLiteral("0,00"));
            QCOMPARE(f.Assiette[0]->text(), QStringLiteral("1,25"));
            QCOMPARE(f.LimiteSup[7]->text(), QStringLiteral("17,50"));
            QCOMPARE(f.Assiette[7]->text(), QStringLiteral("18,75"));
        });
    }

    void ligneRefusee()
    {
        const auto avant = LeDossier().DossierCourant.BaremeFormateurs;
        const QByteArray fichier = Lire(essai.Chemin("Associat."));
        // The refused row is expected to raise exactly one message box.
        essai.Boites().AttendreMessage();
        Ouvrir([](TableFormateurs& f) {
            f.LimiteSup[0]->setText("999,99");
            f.Assiette[5]->setText("1000");
            f.Valider->click();
            QVERIFY(f.isVisible());
            // The dialog stays open with focus on Assiette[5], not on the first field that was
            // changed.
            QCOMPARE(f.focusWidget(), f.Assiette[5]);
        });
        QCOMPARE(essai.Boites().Affiches.last().texte, PreparerBoiteMessage(52).texte);
        QCOMPARE(LeDossier().DossierCourant.BaremeFormateurs, avant);
        // The file on disk is compared byte for byte, so even an unchanged rewrite would fail.
        QCOMPARE(Lire(essai.Chemin("Associat.")), fichier);
    }

    // A value that is not one number, typed ("." becomes ",") or pasted, is
    // refused with the "not a number" box, and nothing is stored.
    void nombreRefuse_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("tape");
        QTest::newRow("tapé 2.7.5") << "2.7.5" << true;
        QTest::newRow("collé 1 5") << "1 5" << false;
        QTest::newRow("collé 5,,") << "5,," << false;
    }
    void nombreRefuse()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, tape);
        const auto avant = LeDossier().DossierCourant.BaremeFormateurs;
        const QByteArray fichier = Lire(essai.Chemin("Associat."));
        essai.Boites().AttendreMessage();
        Ouvrir([&](TableFormateurs& f) {
            f.Assiette[3]->clear();
            // Typing goes through the field's key handling, which turns "." into ","; setText
            // bypasses it, as a paste does.
            if (tape)
                QTest::keyClicks(f.Assiette[3], saisie);
            else
                f.Assiette[3]->setText(saisie);
            f.Valider->click();
            QVERIFY(f.isVisible());
            QCOMPARE(f.focusWidget(), f.Assiette[3]);
        });
        VerifierBoite(essai.Boites(), 200);
        QCOMPARE(LeDossier().DossierCourant.BaremeFormateurs, avant);
        QCOMPARE(Lire(essai.Chemin("Associat.")), fichier);
    }

    void enregistrement()
    {
        bool ferme = false;
        Ouvrir([&ferme](TableFormateurs& f) {
            // LimiteSup[2] is entry 4, so only BaremeFormateurs[4] changes; entry 5 keeps 5 × 1.25
            // = 6.25.
            f.LimiteSup[2]->setText("4,5");
            f.Valider->click();
            ferme = !f.isVisible();
        });
        QVERIFY(ferme);
        QCOMPARE(LeDossier().DossierCourant.BaremeFormateurs[4], 4.5);
        // The record is decoded again from disk, so the check covers what was written and not only
        // the copy in memory.
        const EnrAssociation lu = EnrAssociation::Decoder(Lire(essai.Chemin("Associat.")));
        QCOMPARE(lu.BaremeFormateurs[4], 4.5);
        QCOMPARE(lu.BaremeFormateurs[5], 6.25);
        // Trimmed, because only the name itself is compared, not any padding around it.
        QCOMPARE(lu.Nom.trimmed(), QStringLiteral("ASSOCIATION"));
    }

    void abandon()
    {
        const QByteArray fichier = Lire(essai.Chemin("Associat."));
        Ouvrir([](TableFormateurs& f) {
            f.LimiteSup[2]->setText("4,5");
            f.Abandonner->click();
            QVERIFY(!f.isVisible());
        });
        // Entry 4 keeps 4 × 1.25 = 5.0, in memory and on disk.
        QCOMPARE(LeDossier().DossierCourant.BaremeFormateurs[4], 5.0);
        QCOMPARE(Lire(essai.Chemin("Associat.")), fichier);
    }
};

QTEST_MAIN(TestTableFormateurs)
#include "test_table_formateurs.moc"
