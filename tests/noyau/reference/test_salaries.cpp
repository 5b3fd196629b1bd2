// The employees: dates as they are stored, codes refused, the list
// encodings, the write of a record.
#include "DialoguesScriptes.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/reference/Salaries.h"
#include "OutilsEnregistrements.h"

using namespace Essai;

class TestSalaries : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    // Four employees, DURAND having left.
    void PreparerPersonnel()
    {
        Ecrire(essai.Chemin("Personne."), Personne("MARTIN") + Personne("DURAND", "30/06/2004") + Personne("BERNARD")
                                              + Personne("ABEL"));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
    }

private slots:
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    void dates_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("acceptee");
        QTest::addColumn<QString>("stockee");
        QTest::newRow("complétée") << "5/3/1970" << true << "05/03/1970";
        QTest::newRow("telle quelle") << "14/07/1989" << true << "14/07/1989";
        QTest::newRow("vide") << "" << true << "";
        QTest::newRow("blancs") << "   " << true << "";
        QTest::newRow("31 février") << "31/02/1970" << false << "31/02/1970";
        QTest::newRow("année sur deux chiffres") << "05/03/70" << false << "05/03/70";
        QTest::newRow("texte") << "hier" << false << "hier";
    }
    void dates()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, acceptee);
        QFETCH(QString, stockee);
        QString texte = saisie;
        QCOMPARE(NormaliserDateSaisie(texte), acceptee);
        QCOMPARE(texte, stockee);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("nouveau") << "NOUVEAU" << 5 << true;
        QTest::newRow("celui d'un autre") << "DURAND" << 5 << false;
        QTest::newRow("le sien") << "DURAND" << 2 << true;
        QTest::newRow("vide") << "" << 5 << false;
        QTest::newRow("blancs") << "   " << 5 << false;
        QTest::newRow("casse différente") << "durand" << 5 << true;
    }
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(int, numero);
        QFETCH(bool, accepte);
        PreparerPersonnel();
        QCOMPARE(CodeSalarieAccepte(code, numero), accepte);
    }

    void encodages()
    {
        QCOMPARE(IndexSexe("M"), 0);
        QCOMPARE(IndexSexe("F"), 1);
        QCOMPARE(IndexSexe(QString(1, QChar(0))), 1);
        QCOMPARE(SexeDeIndex(0), QStringLiteral("M"));
        QCOMPARE(SexeDeIndex(1), QStringLiteral("F"));
        const QStringList types = {"C", "I", "D", "P", "Z"};
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(IndexTypeContrat(types[i]), i);
            QCOMPARE(TypeContratDeIndex(i), types[i]);
        }
        QCOMPARE(IndexTypeContrat("X"), 4);
        QCOMPARE(IndexTypeContrat(""), 4);
        QCOMPARE(TypeContratDeIndex(-1), QStringLiteral("Z"));
    }

    void numerosDeCaisse()
    {
        Ecrire(essai.Chemin("Caisses."), Caisse("URSSAF") + Caisse("MSA"));
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QCOMPARE(NumeroCaisseValide(2), 2);
        QCOMPARE(NumeroCaisseValide(3), 0);
        QCOMPARE(NumeroCaisseValide(0), 0);
        QCOMPARE(NumeroCaisseValide(-1), 0);
    }

    void enregistrement()
    {
        PreparerPersonnel();
        EnrPersonne p;
        p.CodeSalarie = QStringLiteral("NOUVEAU");
        p.Date_de_naissance = QString();
        QVERIFY(EnregistrerSalarie(5, p));
        QCOMPARE(LeDossier().NbSalaries, 5);
        EnrPersonne lu;
        QVERIFY(LireEnr(kFichierPersonnes, 5, &lu));
        QCOMPARE(lu.CodeSalarie, QStringLiteral("NOUVEAU "));
        QCOMPARE(lu.Date_de_naissance, QString(10, ' '));
        // Rewritten in place.
        p.CodeSalarie = QStringLiteral("AUTRE");
        QVERIFY(EnregistrerSalarie(2, p));
        QCOMPARE(LeDossier().NbSalaries, 5);
        QVERIFY(!EnregistrerSalarie(7, p));
        // A write that fails leaves the file as it was.
        const QByteArray avant = Lire(essai.Chemin("Personne."));
        essai.Boites().AttendreMessage();
        InjectionPannes::ArreterApres(0);
        QVERIFY(!EnregistrerSalarie(6, p));
        InjectionPannes::Desactiver();
        QCOMPARE(Lire(essai.Chemin("Personne.")), avant);
        QCOMPARE(LeDossier().NbSalaries, 5);
    }

};

QTEST_GUILESS_MAIN(TestSalaries)
#include "test_salaries.moc"
