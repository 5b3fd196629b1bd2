// The employees: dates as they are stored, codes refused, the list
// encodings, the write of a record.
#include "DialoguesScriptes.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/reference/Salaries.h"
#include "OutilsEnregistrements.h"

using namespace Essai;

namespace {

QByteArray Salarie(const QString& code, const QString& nom, const QString& prenom, const QString& epouse = {},
                   const QString& sortie = {})
{
    EnrPersonne p;
    p.CodeSalarie = code;
    p.Nom_de_naissance = nom;
    p.Prenom = prenom;
    p.Nom_d_epouse = epouse;
    p.Nature_emploi = QStringLiteral("ANIMATEUR");
    p.Date_entree = QStringLiteral("01/09/2004");
    p.Date_sortie = sortie;
    return p.Encoder();
}

} // namespace

class TestSalaries : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    // Four employees; DURAND has left. Payslips: 1 MARTIN 2004-12,
    // 3 MARTIN 2005-02, 4 DURAND 2004-06, 7 MARTIN 2005-01 (renumbered after
    // deletions: the highest number wins), and two payslips naming no
    // employee of the file.
    void PreparerPersonnel()
    {
        Ecrire(essai.Chemin("Personne."),
               Salarie("MARTIN", "MARTIN", "Paul") + Salarie("DURAND", "DURAND", "Luc", {}, "30/06/2004")
                   + Salarie("BERNARD", "LEROY", "Anne", "BERNARD") + Salarie("ABEL", "ABEL", "Marc"));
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
