// Deleting a payslip: the number typed, only the employee's last payslip,
// every later payslip renumbered with its lines untouched, and a machine
// stopped at every write of the deletion.
#include "OutilsStockage.h"
#include "noyau/payslips/SuppressionBulletin.h"

#include <QDir>

using namespace Essai;
namespace M = MessagesSuppression;

class TestSuppressionBulletin : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    QString Chemin(const char* table) const { return essai.Chemin(QString::fromLatin1(table)); }

    // Employee 1's payslips 1 and 4, employee 2's 2 and 5, employee 3's 3;
    // each points at its own two lines.
    QByteArray CinqBulletins()
    {
        const int salaries[] = {1, 2, 3, 1, 2};
        QByteArray bulletins, lignes;
        for (int i = 0; i < 5; ++i) {
            bulletins += Bulletin(static_cast<qint16>(salaries[i]), QStringLiteral("20260%1").arg(i + 1), 100 * (i + 1),
                                  2 * i + 1, 2 * i + 2);
            lignes += Ligne(QStringLiteral("L%1A").arg(i + 1)) + Ligne(QStringLiteral("L%1B").arg(i + 1));
        }
        Ecrire(Chemin(kBulletins), bulletins);
        Ecrire(Chemin(kLignes), lignes);
        Rouvrir();
        return bulletins;
    }

    static QByteArray Sans(const QByteArray& bulletins, int numero)
    {
        return bulletins.left((numero - 1) * 1000) + bulletins.mid(numero * 1000);
    }

private slots:
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    void controle_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("reecrit");
        QTest::newRow("pas un nombre") << "abc" << TextesCatalogue::BoiteValeurInvalide << "abc";
        QTest::newRow("vide") << "" << TextesCatalogue::BoiteValeurInvalide << "";
        QTest::newRow("zéro") << "0" << TextesCatalogue::BoiteNumeroBulletin << "0";
        QTest::newRow("au-delà") << "6" << TextesCatalogue::BoiteNumeroBulletin << "6";
        QTest::newRow("suivi d'un autre du salarié") << "1" << M::PasLeDernier << "1";
        QTest::newRow("suivi d'un autre, zéros devant") << "02" << M::PasLeDernier << "2";
        QTest::newRow("dernier du salarié, zéro devant") << "03" << 0 << "3";
        QTest::newRow("dernier du fichier") << "5" << 0 << "5";
    }
    void controle()
    {
        QFETCH(QString, texte);
        QFETCH(int, message);
        QFETCH(QString, reecrit);
        CinqBulletins();
        const ControleSuppression c = ControlerSuppression(texte);
        QCOMPARE(c.Message, message);
        QCOMPARE(c.Texte, reecrit);
        if (message == 0)
            QCOMPARE(c.Numero, reecrit.toInt());
    }

    // Every later payslip moves down one number, with its bytes (its line
    // range included) unchanged; the lines file is not touched.
    void renumerotation_data()
    {
        QTest::addColumn<int>("numero");
        QTest::newRow("au milieu") << 3;
        QTest::newRow("le dernier du fichier") << 5;
        QTest::newRow("le premier") << 1;
    }
    void renumerotation()
    {
        QFETCH(int, numero);
        const QByteArray bulletins = CinqBulletins();
        const QByteArray lignes = Lire(Chemin(kLignes));
        QVERIFY(SupprimerBulletin(numero));
        QCOMPARE(Lire(Chemin(kBulletins)), Sans(bulletins, numero));
        QCOMPARE(LeDossier().NbBulletins, 4);
        QCOMPARE(Lire(Chemin(kLignes)), lignes);
        QCOMPARE(LeDossier().NbLignesCotisations, 10);
        // The open file is the new one, and nothing is left beside it.
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, 4, &b));
        QCOMPARE(b.Periode, numero == 5 ? QStringLiteral("202604") : QStringLiteral("202605"));
        QCOMPARE(QDir(essai.Dossier()).entryList(QDir::Files).size(), 2);
    }

    void seulBulletin()
    {
        Ecrire(Chemin(kBulletins), Bulletin(1, "202601", 1));
        Rouvrir();
        QCOMPARE(ControlerSuppression(QStringLiteral("1")).Message, 0);
        QVERIFY(SupprimerBulletin(1));
        QCOMPARE(Lire(Chemin(kBulletins)), QByteArray());
        QCOMPARE(LeDossier().NbBulletins, 0);
    }

    // Stopped after its k-th write (or with its k-th flush to disk failing),
    // the deletion leaves the payslips file either as it was or without the
    // payslip, never anything between.
    void arretAChaqueEcriture_data()
    {
        QTest::addColumn<bool>("disque");
        QTest::newRow("écriture") << false;
        QTest::newRow("vidage") << true;
    }
    void arretAChaqueEcriture()
    {
        QFETCH(bool, disque);
        essai.SansScript();
        auto boites = std::make_shared<BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        int k = 0;
        for (;; ++k) {
            QDir(essai.Dossier()).removeRecursively();
            QDir().mkpath(essai.Dossier());
            const QByteArray avant = CinqBulletins();
            boites->textes.clear();
            if (disque)
                InjectionPannes::EchouerSynchronisationsApres(k);
            else
                InjectionPannes::ArreterApres(k);
            const bool fini = SupprimerBulletin(3);
            InjectionPannes::Desactiver();
            Rouvrir();
            const QByteArray apres = Lire(Chemin(kBulletins));
            if (fini) {
                QCOMPARE(apres, Sans(avant, 3));
                // With flushes failing, the first deletion that takes place
                // is one whose folder was not flushed: the user hears of it.
                QVERIFY(!disque || boites->textes.last().contains(QStringLiteral("supprimé, mais")));
                break;
            }
            QCOMPARE(apres, avant);
            QCOMPARE(LeDossier().NbBulletins, 5);
            QVERIFY(boites->textes.last().contains(QStringLiteral("pas pu être supprimé")));
        }
        InstallerDialogues(ancien);
        QVERIFY2(k >= (disque ? 1 : 2), "the new file and its rename are writes; the new file is flushed");
    }
};

QTEST_GUILESS_MAIN(TestSuppressionBulletin)
#include "test_suppression_bulletin.moc"
