// Rows of the line-type chooser and list: sections, ranks, keys and the
// texts of their columns.
#include "LocaleEssai.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reference/ListeLignes.h"
#include "OutilsEnregistrements.h"

#include <algorithm>

using namespace Essai;

namespace {

EnrCotisation Type(const QString& code, int type, int caisse = 0)
{
    EnrCotisation e;
    e.Code = code;
    e.Libelle = "L " + code;
    e.TypeCalcul = static_cast<qint16>(type);
    e.Caisse = static_cast<qint16>(caisse);
    e.SupprimeeDesListes = "N";
    return e;
}

QByteArray CaisseNommee(const QString& code, const QString& nom)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = nom;
    return c.Encoder();
}

// "code|libellé" of the rows in the grid's order.
QStringList Ordre(QList<RangeeLignes> rangees)
{
    std::stable_sort(rangees.begin(), rangees.end(),
                     [](const RangeeLignes& a, const RangeeLignes& b) { return a.cle < b.cle; });
    QStringList r;
    for (const RangeeLignes& x : rangees)
        r.append(x.titre ? "# " + x.libelle : x.code);
    return r;
}

} // namespace

class TestListeLignes : public QObject {
    Q_OBJECT
    DossierDEssai essai;

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        LesParametres().SymbolesMonnaie = "EUREUREUR";
        Ecrire(essai.Chemin("Caisses."), CaisseNommee("URSSAF", "Urssaf Paris") + CaisseNommee("AGIRC", "Retraite")
                                             + CaisseNommee("VIDE", "Sans lignes"));
        EnrCotisation masquee = Type("MASQUEE", 11, 1);
        masquee.SupprimeeDesListes = "O";
        EnrCotisation csg = Type("CSG", 11, 1);
        csg.TauxSalarial = 0.068;
        csg.BaseCotisation = 2;
        csg.Plafond = 999999.99;
        EnrCotisation fillon = Type("FILLON", 23, 1);
        fillon.Plancher = 1;
        fillon.Plafond = 1.6;
        EnrCotisation heures = Type("HEURES", 55);
        heures.TauxSalarial = 0.125;
        EnrCotisation prime = Type("PRIME", 50);
        prime.MontantSalarial = 1234.5;
        prime.MontantBase = 150;
        EnrCotisation retraite = Type("RET", 11, 2);
        retraite.Plafond = 2946;
        retraite.TauxPatronal = 0.0472;
        Ecrire(essai.Chemin("Cotisations 2004-0-1."),
               csg.Encoder() + Type("", 11).Encoder() + Type("FORFAIT", 0, 1).Encoder() + Type("FORM", 31).Encoder()
                   + fillon.Encoder() + heures.Encoder() + Type("TEPA", 60, 3).Encoder() + Type("REPAS", 57).Encoder()
                   + prime.Encoder() + masquee.Encoder() + retraite.Encoder() + Type("AAA", 11, 1).Encoder());
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QVERIFY(OuvrirFichier(kFichierCotisations));
    }
    void cleanup() { essai.Liberer(); }

    void ordreDuChoix()
    {
        const QList<RangeeLignes> r = RangeesLignes(false);
        // Non-blank codes, three headings, one per fund met.
        QCOMPARE(r.size(), 11 + 3 + 3);
        QCOMPARE(Ordre(r), (QStringList{"# Rémunérations soumises à cotisations", "HEURES", "PRIME", "FORM",
                                        "# Rémunérations sous allègement spécial de charges", "TEPA",
                                        "# Cotisations « Retraite »", "RET",
                                        "# Cotisations « Urssaf Paris »", "AAA", "CSG", "FILLON", "MASQUEE", "FORFAIT",
                                        "# Cotisations « Sans lignes »",
                                        "# Eléments non soumis à cotisations", "REPAS"}));
    }

    void colonnesDeLaListe()
    {
        const QList<RangeeLignes> r = RangeesLignes(true);
        QVERIFY(std::none_of(r.begin(), r.end(), [](const RangeeLignes& x) { return x.code == "MASQUEE"; }));
        auto ligne = [&r](const QString& code) {
            return *std::find_if(r.begin(), r.end(), [&](const RangeeLignes& x) { return x.code == code; });
        };
        const RangeeLignes csg = ligne("CSG");
        QCOMPARE(csg.salarial, QString("6,800 %"));
        QCOMPARE(csg.base, QString("CSG-CRDS"));
        QCOMPARE(csg.calcul, QString("Taux en %"));
        QVERIFY(csg.plancher.isEmpty() && csg.plafond.isEmpty());   // a ceiling of 900000 or more is no ceiling
        const RangeeLignes ret = ligne("RET");
        QCOMPARE(ret.plancher, QString("0,00"));
        QCOMPARE(ret.plafond, QString("2\u00a0946,00"));
        QCOMPARE(ret.patronal, QString("4,720 %"));
        const RangeeLignes fillon = ligne("FILLON");
        QCOMPARE(fillon.plancher, QString("1,0 SMIC"));
        QCOMPARE(fillon.plafond, QString("1,6 SMIC"));
        QCOMPARE(fillon.calcul, QString("Red.Fillon"));
        QCOMPARE(ligne("FORFAIT").plancher, QString());
        QCOMPARE(ligne("HEURES").salarial, QString("12,50 EUR"));
        QCOMPARE(ligne("HEURES").calcul, QString("h ou j x taux en EUR"));
        const RangeeLignes prime = ligne("PRIME");
        QCOMPARE(prime.salarial, QString("1\u00a0234,50 EUR"));
        QVERIFY(prime.baseMontant);
        QCOMPARE(prime.base, QString("150,00 EUR"));
        QCOMPARE(ligne("REPAS").calcul, QString("Base x Taux en EUR"));
        QVERIFY(ligne("REPAS").cle.startsWith("ZZZZZZZZ"));
    }
};

QTEST_GUILESS_MAIN(TestListeLignes)
#include "test_liste_lignes.moc"
