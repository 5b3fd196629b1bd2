// The staff list's rows built from a small dossier of employees and
// payslips: the last payslip of each, names, leavers left out on request.
#include "DialoguesScriptes.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reference/ListePersonnel.h"
#include "OutilsEnregistrements.h"

using namespace Essai;

class TestLignesPersonnel : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    // Four employees; DURAND has left. Payslips: 1 MARTIN 2004-12,
    // 3 MARTIN 2005-02, 4 DURAND 2004-06, 7 MARTIN 2005-01 (renumbered after
    // deletions: the highest number wins), and two payslips naming no
    // employee of the file.
    void PreparerPersonnel()
    {
        Ecrire(essai.Chemin("Personne."),
               SalarieNomme("MARTIN", "MARTIN", "Paul") + SalarieNomme("DURAND", "DURAND", "Luc", {}, "30/06/2004")
                   + SalarieNomme("BERNARD", "LEROY", "Anne", "BERNARD") + SalarieNomme("ABEL", "ABEL", "Marc"));
        Ecrire(essai.Chemin("Bulletins 2003-0-3."),
               Bulletin(1, "200412", 0) + Bulletin(9, "209901", 0) + Bulletin(1, "200502", 0)
                   + Bulletin(2, "200406", 0) + Bulletin(0, "209902", 0) + Bulletin(-3, "209903", 0)
                   + Bulletin(1, "200501", 0));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
    }

private slots:
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    void dernieresPeriodes()
    {
        PreparerPersonnel();
        const QVector<QString> p = DernieresPeriodes();
        QCOMPARE(p.size(), 5);
        QCOMPARE(p[1], QStringLiteral("200501"));
        QCOMPARE(p[2], QStringLiteral("200406"));
        QCOMPARE(p[3], QString());
        QCOMPARE(p[4], QString());
    }

    void lignes_data()
    {
        QTest::addColumn<bool>("presents");
        QTest::addColumn<QStringList>("attendu");
        const QString martin = "MARTIN|MARTIN Paul|Animateur|01/09/2004||Janvier 2005|200501MARTIN";
        const QString durand = "DURAND|DURAND Luc|Animateur|01/09/2004|30/06/2004|Juin 2004|200406DURAND";
        const QString bernard = QString::fromUtf8("BERNARD|LEROY Anne ép. BERNARD|Animateur|01/09/2004|||        BERNARD");
        const QString abel = "ABEL|ABEL Marc|Animateur|01/09/2004|||        ABEL";
        QTest::newRow("présents") << true << QStringList{martin, bernard, abel};
        QTest::newRow("tous") << false << QStringList{martin, durand, bernard, abel};
    }
    void lignes()
    {
        QFETCH(bool, presents);
        QFETCH(QStringList, attendu);
        PreparerPersonnel();
        QVector<LignePersonnel> lignes;
        QVERIFY(LignesListePersonnel(presents, &lignes));
        QStringList vues;
        for (const LignePersonnel& l : lignes)
            vues.append(l.Cellules().join('|'));
        QCOMPARE(vues, attendu);
    }

    void texteDernierBulletin_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("texte");
        QTest::newRow("mars") << "200503" << "Mars 2005";
        QTest::newRow("décembre") << "201012" << QString::fromUtf8("Décembre 2010");
        QTest::newRow("aucun") << "" << "";
        QTest::newRow("trop court") << "20053" << "";
    }
    void texteDernierBulletin()
    {
        QFETCH(QString, periode);
        QFETCH(QString, texte);
        QCOMPARE(TexteDernierBulletin(periode), texte);
    }
};

QTEST_GUILESS_MAIN(TestLignesPersonnel)
#include "test_lignes_personnel.moc"
