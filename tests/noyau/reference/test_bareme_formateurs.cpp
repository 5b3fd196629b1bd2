// The trainers' table: the checks of its sixteen values in row order,
// nothing stored before all pass, and the employer record written whole.
#include "LocaleEssai.h"
#include "DialoguesScriptes.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/reference/BaremeFormateurs.h"
#include "OutilsEnregistrements.h"

using namespace Essai;

class TestBaremeFormateurs : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    static TextesBareme Valides()
    {
        TextesBareme t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = QString::number(i + 1) + ",5";
        return t;
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        EnrAssociation a;
        a.Nom = QStringLiteral("ASSOCIATION");
        a.PlafondSSJour = 200;
        LeDossier().DossierCourant = a;
        Ecrire(essai.Chemin("Associat."), a.Encoder());
    }
    void cleanup() { essai.Liberer(); }

    void verification_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("message");
        QTest::newRow("zéro") << 0 << "0" << 0;
        QTest::newRow("999,99 en limite") << 4 << "999,99" << 0;
        QTest::newRow("999,99 en assiette") << 5 << "999,99" << 0;
        QTest::newRow("1000") << 3 << "1000" << 52;
        QTest::newRow("négatif") << 6 << "-1" << 52;
        QTest::newRow("vide") << 9 << "" << 200;
        QTest::newRow("texte") << 15 << "abc" << 200;
    }
    void verification()
    {
        QFETCH(int, element);
        QFETCH(QString, texte);
        QFETCH(int, message);
        TextesBareme t = Valides();
        t[size_t(element)] = texte;
        // A later error must not hide this one.
        if (element < 15)
            t[15] = QStringLiteral("x");
        ValeursBareme v{};
        const ControleBareme c = VerifierBaremeFormateurs(t, &v);
        QCOMPARE(c.message, message == 0 && element < 15 ? 200 : message);
        QCOMPARE(c.element, message == 0 && element < 15 ? 15 : element);
    }

    void enregistrement()
    {
        ValeursBareme v{};
        QCOMPARE(VerifierBaremeFormateurs(Valides(), &v).message, 0);
        QCOMPARE(v[0], 1.5);
        QCOMPARE(v[15], 16.5);
        QVERIFY(EnregistrerBaremeFormateurs(v));
        const EnrAssociation lu = EnrAssociation::Decoder(Lire(essai.Chemin("Associat.")));
        QCOMPARE(lu.BaremeFormateurs, v);
        QCOMPARE(lu.Nom, QStringLiteral("ASSOCIATION").leftJustified(40, ' '));
        QCOMPARE(lu.PlafondSSJour, 200.0);
        QCOMPARE(TextesBaremeFormateurs()[1], QStringLiteral("2,50"));
    }

    void ecritureRefusee()
    {
        const QByteArray avant = Lire(essai.Chemin("Associat."));
        ValeursBareme v{};
        v[0] = 3;
        essai.Boites().AttendreMessage();
        InjectionPannes::ArreterApres(0);
        QVERIFY(!EnregistrerBaremeFormateurs(v));
        InjectionPannes::Desactiver();
        QCOMPARE(Lire(essai.Chemin("Associat.")), avant);
        QCOMPARE(LeDossier().DossierCourant.BaremeFormateurs[0], 0.0);
    }
};

QTEST_GUILESS_MAIN(TestBaremeFormateurs)
#include "test_bareme_formateurs.moc"
