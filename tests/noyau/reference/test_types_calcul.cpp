// The calculation-type table: what each type chooses, offers, opens and
// resets, the base rules, the tranches and the CSG companion boxes.
#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reference/TypesCalcul.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QString Textes(const QList<int>& t)
{
    QStringList s;
    for (int n : t)
        s.append(QString::number(n));
    return s.join(QLatin1Char(' '));
}

} // namespace

class TestTypesCalcul : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DefinirDossierProgramme(QString()); ReinitialiserEtat(); }

    // One row per calculation type: category, family, base list, fiscal
    // box, and what choosing it opens and zeroes in edit mode.
    void matrice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QString>("bases");        // texts, then "/" and the chosen position
        QTest::addColumn<QString>("fiscal");       // "=", "+" ticked, "-" unticked
        QTest::addColumn<QString>("ouverts");
        QTest::addColumn<QString>("aZero");
        QTest::addColumn<QString>("autres");       // C no fund, T no tranche, R tranche recomputed,
                                                   // S "Si non nul", A part-time box unticked,
                                                   // P employer CSG rule; then the CSG inclusion: f/o/d
        const QString caisse = "ComboCaisseSS InterroCaisse ";
        const QString ss = " Label_CotisSS Check_CotisSalarialeSS";
        const QString reduc = "MontantBase TauxSalarial TauxPatronal MontantSalarial MontantPatronal";
        QTest::newRow("00") << 0 << 2 << "75 80/0" << "="
            << caisse + "ComboBase_cotisations TauxSalarial TauxPatronal FiscalDeductible PartPatronale_BaseCSG" + ss + " OptionImpression"
            << "MontantSalarial MontantPatronal Plancher Plafond MontantMaxi MontantMini" << "TSPf";
        QTest::newRow("01") << 1 << 2 << "/-1" << "="
            << caisse + "MontantSalarial MontantPatronal FiscalDeductible PartPatronale_BaseCSG" + ss + " OptionImpression"
            << "TauxSalarial TauxPatronal Plancher Plafond MontantMaxi MontantMini MontantBase" << "TSPf";
        for (int t : {11, 12})
            QTest::addRow("%d", t) << t << 2 << "70 72 71 76 73 74/0" << "="
                << caisse + "ComboBase_cotisations ComboTranches Regularisation AbattementTP TauxSalarial TauxPatronal FiscalDeductible PartPatronale_BaseCSG" + ss + " OptionImpression"
                << "MontantSalarial MontantPatronal Plancher Plafond MontantMaxi MontantMini MontantBase" << "RSPf";
        QTest::newRow("13") << 13 << 2 << "70 71 78/0" << "="
            << caisse + "ComboBase_cotisations FiscalDeductible PartPatronale_BaseCSG Plancher Plafond MontantMaxi MontantMini Regularisation_reduction" + ss + " OptionImpression"
            << reduc << "TSPf";
        QTest::newRow("15") << 15 << 3 << "81 77/1" << "="
            << caisse + "ComboBase_cotisations TauxSalarial TauxPatronal FiscalDeductible PartPatronale_BaseCSG" + ss + " OptionImpression"
            << "Plancher Plafond MontantMaxi MontantMini MontantBase" << "TSPf";
        for (int t : {21, 22})
            QTest::addRow("%d", t) << t << 3 << "70 71 78/0" << "="
                << caisse + "ComboBase_cotisations FiscalDeductible PartPatronale_BaseCSG Plancher Plafond MontantMaxi MontantMini" + ss + " OptionImpression"
                << reduc << "TSPf";
        QTest::newRow("23") << 23 << 3 << "70 71 78/0" << "="
            << caisse + "ComboBase_cotisations FiscalDeductible PartPatronale_BaseCSG Plancher Plafond MontantMaxi Regularisation_reduction" + ss + " OptionImpression"
            << "TauxSalarial TauxPatronal MontantSalarial MontantPatronal MontantMini MontantBase" << "TSPf";
        QTest::newRow("24") << 24 << 3 << "76/0" << "="
            << "ComboCaisseSS ComboBase_cotisations TauxSalarial FiscalDeductible OptionImpression"
            << "TauxPatronal MontantSalarial MontantPatronal Plancher Plafond MontantMaxi MontantMini MontantBase" << "TSPf";
        QTest::newRow("31") << 31 << 2 << "70 72 71/2" << "="
            << caisse + "ComboBase_cotisations TauxSalarial TauxPatronal FiscalDeductible PartPatronale_BaseCSG OptionImpression"
            << "TranchePlancher TranchePlafond MontantSalarial MontantPatronal Plancher Plafond MontantMaxi MontantMini MontantBase"
            << "TSAPf";
        QTest::newRow("50") << 50 << 1 << "/-1" << "+" << "MontantSalarial FiscalDeductible OptionImpression"
            << "TauxSalarial TauxPatronal MontantPatronal Plancher Plafond MontantMaxi MontantMini" << "CTo";
        QTest::newRow("51") << 51 << 4 << "/-1" << "-" << "MontantSalarial FiscalDeductible OptionImpression"
            << "TauxSalarial TauxPatronal MontantPatronal Plancher Plafond MontantMaxi MontantMini" << "CTd";
        const QString taux = "TauxPatronal MontantSalarial MontantPatronal Plancher Plafond MontantMaxi MontantMini";
        QTest::newRow("55") << 55 << 1 << "/-1" << "+" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTo";
        QTest::newRow("56") << 56 << 4 << "/-1" << "-" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTd";
        QTest::newRow("57") << 57 << 4 << "/-1" << "-" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTd";
        QTest::newRow("58") << 58 << 1 << "79/0" << "+" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTo";
        QTest::newRow("59") << 59 << 1 << "/-1" << "+" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTo";
        QTest::newRow("60") << 60 << 1 << "/-1" << "-" << "TauxSalarial FiscalDeductible OptionImpression" << taux << "CTo";
    }
    void matrice()
    {
        QFETCH(int, type);
        QFETCH(int, categorie);
        QFETCH(QString, bases);
        QFETCH(QString, fiscal);
        QFETCH(QString, ouverts);
        QFETCH(QString, aZero);
        QFETCH(QString, autres);

        QCOMPARE(CategorieDuType(type), categorie);
        const ListeBases b = BasesDuType(type);
        QCOMPARE(Textes(b.textes) + '/' + QString::number(b.choisi), bases);
        const CaseFiscale f = CaseFiscaleDuType(type);
        const QString effet = f.effet == CaseFiscale::Effet::Cocher ? "+" : f.effet == CaseFiscale::Effet::Decocher ? "-" : "=";
        QCOMPARE(effet, fiscal);
        const QString attendu = type < 50 ? "Fiscalement déductible" : type == 51 || type == 56 || type == 57 ? "Elément imposable" : "Rémunération imposable";
        QCOMPARE(f.libelle, attendu);

        const ConfigurationType c = ConfigurationDuType(type);
        QVERIFY(c.connu);
        auto trier = [](const QString& s) { QStringList l = s.split(' ', Qt::SkipEmptyParts); l.sort(); return l; };
        QStringList o = c.ouverts.Noms(), z = c.aZero.Noms();
        o.sort();
        z.sort();
        QCOMPARE(o, trier(ouverts));
        QCOMPARE(z, trier(aZero));
        QString drapeaux;
        if (c.sansCaisse) drapeaux += 'C';
        if (c.sansTranche) drapeaux += 'T';
        if (c.recalculerTranche) drapeaux += 'R';
        if (c.imprimerSiNonNul) drapeaux += 'S';
        if (c.abattementTPDecoche) drapeaux += 'A';
        if (c.reglePartPatronale) drapeaux += 'P';
        using I = ConfigurationType::InclusionCSG;
        drapeaux += c.inclusionCSG == I::Fermee ? 'f' : c.inclusionCSG == I::CocheeOuverte ? 'o' : 'd';
        QCOMPARE(drapeaux, autres);
        // Whatever a type opens, the reset closed first.
        for (const QString& nom : o)
            QVERIFY2(ChampsFermesParReset().Noms().contains(nom), qPrintable(nom));
    }

    void typesInconnusEtCategories()
    {
        QCOMPARE(TypesCalcul::Tous().size(), 19);
        for (int t : {2, 14, 30, 52, 61, -1}) {
            QVERIFY(!ConfigurationDuType(t).connu);
            QVERIFY(BasesDuType(t).textes.isEmpty());
        }
        // Compared as texts: anything from "00" to "13" is a contribution.
        QCOMPARE(CategorieDuType(5), 2);
        QCOMPARE(CategorieDuType(14), 0);
        QCOMPARE(CategorieDuType(20), 3);
        QCOMPARE(CategorieDuType(99), 0);
        QCOMPARE(TypeChoisiApresCategorie(0), -1);
        QCOMPARE(TypeChoisiApresCategorie(1), 0);
        QCOMPARE(TypeChoisiApresCategorie(2), -1);
        QCOMPARE(TypeChoisiApresCategorie(3), 3);
        QCOMPARE(TypeChoisiApresCategorie(4), 0);
        QCOMPARE(BasesDuType(23).titre, 181);
        QCOMPARE(BasesDuType(13).titre, 196);
        QCOMPARE(BasesDuType(11).titre, 180);
        QCOMPARE(TexteZero(ChampLigne::MontantMini, 23), FormaterNombre(0, "0.0000"));
        QCOMPARE(TexteZero(ChampLigne::MontantMini, 21), FormaterNombre(0, "0.00"));
        QCOMPARE(TexteZero(ChampLigne::TauxPatronal, 11), FormaterNombre(0, "0.000"));
    }

    void libelles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("libelles");
        QTest::newRow("défaut") << 11 << QStringList{"Taux « salarial » en %", "Taux « patronal » en %", "Plancher", "Plafond", "Limite mini", "Limite maxi"};
        QTest::newRow("13") << 13 << QStringList{"Taux « salarial » en %", "Taux « patronal » en %", "Plancher = SMIC x", "Plafond = SMIC x", "Taux plancher en %", "Taux plafond en %"};
        QTest::newRow("23") << 23 << QStringList{"Taux « salarial » en %", "Taux « patronal » en %", "Plancher = SMIC x", "Plafond = SMIC x", "Limite mini = SMIC x", "Limite maxi = SMIC x"};
        QTest::newRow("15") << 15 << QStringList{"Taux horaire « salarial » en EU ", "Taux horaire « patronal » en EU ", "Plancher", "Plafond", "Limite mini", "Limite maxi"};
        QTest::newRow("22") << 22 << QStringList{"Taux « salarial » en %", "Taux « patronal » en %", "Plancher en EU ", "Plafond en EU ", "Limite plancher en EU ", "Limite plafond en EU "};
        QTest::newRow("55") << 55 << QStringList{"Taux horaire ou journalier en EU ", "Taux « patronal »", "Plancher", "Plafond", "Limite mini", "Limite maxi"};
        QTest::newRow("57") << 57 << QStringList{"Taux « salarial » en EU ", "Taux « patronal » en EU ", "Plancher", "Plafond", "Limite mini", "Limite maxi"};
        QTest::newRow("60") << 60 << QStringList{"Taux horaire en EU ", "Taux « patronal »", "Plancher", "Plafond", "Limite mini", "Limite maxi"};
    }
    void libelles()
    {
        QFETCH(int, type);
        QFETCH(QStringList, libelles);
        const LibellesType l = LibellesDuType(type, "EU ");
        QCOMPARE((QStringList{l.tauxSalarial, l.tauxPatronal, l.plancher, l.plafond, l.montantMini, l.montantMaxi}), libelles);
    }

    void bases_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("choisie");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("attendu");   // explanation, then M amount open, O employer CSG open,
                                                // R rule, D unticked, F employee rate closed, Z base zero
        QTest::newRow("aucune") << 0 << false << 50 << "0";
        QTest::newRow("00 saisie") << 0 << true << 0 << "0MO";
        QTest::newRow("01") << 1 << true << 11 << "0R";
        QTest::newRow("01 type 24") << 1 << true << 24 << "0";
        QTest::newRow("02") << 2 << true << 11 << "0D";
        QTest::newRow("04") << 4 << true << 11 << "86R";
        QTest::newRow("04 type 24") << 4 << true << 24 << "86";
        QTest::newRow("06") << 6 << true << 11 << "88R";
        QTest::newRow("31") << 31 << true << 15 << "87R";
        QTest::newRow("08") << 8 << true << 0 << "0DZ";
        QTest::newRow("11") << 11 << true << 11 << "0DF";
        QTest::newRow("21") << 21 << true << 11 << "0DF";
        QTest::newRow("30") << 30 << true << 15 << "0";
    }
    void bases()
    {
        QFETCH(int, base);
        QFETCH(bool, choisie);
        QFETCH(int, type);
        QFETCH(QString, attendu);
        const ConfigurationBase b = ConfigurationDeLaBase(base, choisie, type);
        QString s = QString::number(b.explication);
        if (b.montantBaseOuvert) s += 'M';
        if (b.partPatronaleOuverte) s += 'O';
        if (b.partPatronaleRegle) s += 'R';
        if (b.partPatronaleDecochee) s += 'D';
        if (b.tauxSalarialFerme) s += 'F';
        if (b.montantBaseAZero) s += 'Z';
        QCOMPARE(s, attendu);
    }

    void compagnon()
    {
        // Ticked and open: the companion opens and keeps its tick.
        QCOMPARE(RegleCompagnon(true, true, true).actif, true);
        QCOMPARE(RegleCompagnon(true, true, false).coche, false);
        // Ticked but closed: it stays closed and keeps its tick.
        QCOMPARE(RegleCompagnon(true, false, true).actif, false);
        QCOMPARE(RegleCompagnon(true, false, true).coche, true);
        // Unticked: unticked and closed.
        QCOMPARE(RegleCompagnon(false, true, true).coche, false);
        QCOMPARE(RegleCompagnon(false, true, true).actif, false);

        QCOMPARE(DrapeauCSG(true, true), QString("O"));
        QCOMPARE(DrapeauCSG(true, false), QString("o"));
        QCOMPARE(DrapeauCSG(false, true), QString("N"));
        QVERIFY(PrincipalCSG("o") && PrincipalCSG("O") && !PrincipalCSG("N") && !PrincipalCSG(" "));
        QVERIFY(AbattementCSG("O") && !AbattementCSG("o"));
    }

    void tranches()
    {
        EnrCaisse caisse;
        QCOMPARE(ElementsTranches(caisse),
                 (QStringList{"", "T1 - ", "T2 - ", "T3 - ", "S0 - de 0 à 1 SMIC", "S1 - A partir d'1 SMIC", "Fonction du SMIC"}));
        caisse.CodesTranches = "A  TB B  ";
        QCOMPARE(ElementsTranches(caisse).mid(1, 3), (QStringList{"T1 - A", "T2 - TB", "T3 - B"}));

        caisse.PlafondReference = 4005;
        caisse.PlancherTranche = {0, 1, 4};
        caisse.PlafondTranche = {1, 4, 8};
        EnrAssociation employeur;
        employeur.HoraireMensuel = 151.67;
        employeur.SMICHoraire = 12;
        const double smic = 151.67 * 12;
        struct Cas { int k; double plancher, plafond; };
        for (const Cas& c : {Cas{0, 0, 0}, Cas{1, 0, 4005}, Cas{2, 4005, 16020}, Cas{3, 16020, 32040},
                             Cas{4, 0, smic}, Cas{5, smic, 0}, Cas{6, 0, 0}}) {
            const BornesTranche b = BornesDeTranche(c.k, &caisse, employeur);
            QCOMPARE(b.plancher, c.plancher);
            QCOMPARE(b.plafond, c.plafond);
        }
        QCOMPARE(BornesDeTranche(4, nullptr, employeur).plafond, 0.0);
        QVERIFY(BornesSaisies(0) && BornesSaisies(6) && !BornesSaisies(1) && !BornesSaisies(5));
    }

    void explications()
    {
        QTemporaryDir programme;
        QFile f(programme.filePath("messages.qx2"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("131=00 - zero\r\n132=15 - horaire en <Parametre1>\r\n133=23 - reduction\r\n135=50 - perdu\r\n");
        f.close();
        DefinirDossierProgramme(programme.path());
        LesParametres().SymbolesMonnaie = "EU EURE  ";
        QCOMPARE(ExplicationType("15 - type", "avant"), QString("15 - horaire en EU"));
        QCOMPARE(ExplicationType("23 - type", "avant"), QString("23 - reduction"));
        // The scan stops at the first empty text.
        QCOMPARE(ExplicationType("50 - type", "avant"), QString("avant"));
        QCOMPARE(ExplicationType("", "avant"), QString());
        QCOMPARE(CodeElement("58 - x"), 58);
        QCOMPARE(CodeElement(""), 0);
        QCOMPARE(CodeElement("5x"), 5);
        QCOMPARE(CodeSurDeux(1), QString("01"));
    }

    // The installed catalogue gives each type its explanation and each
    // base list item begins with a code the computation knows.
    void catalogueInstalle()
    {
        for (int type : TypesCalcul::Tous()) {
            const QString e = ExplicationType(CodeSurDeux(type) + " - ", QString());
            QVERIFY2(e.startsWith(CodeSurDeux(type)), qPrintable(CodeSurDeux(type)));
            for (int texte : BasesDuType(type).textes)
                QVERIFY2(LireMessage(texte).left(2).toInt() >= 0 && !LireMessage(texte).isEmpty(), qPrintable(QString::number(texte)));
        }
        QCOMPARE(CodeElement(LireMessage(76)), int(BasesCotisation::RemunerationHeuresSpeciales));
        QCOMPARE(CodeElement(LireMessage(75)), int(BasesCotisation::MontantSaisi));
        QCOMPARE(CodeElement(LireMessage(81)), int(BasesCotisation::HeuresSpeciales));
    }
};

QTEST_GUILESS_MAIN(TestTypesCalcul)
#include "test_types_calcul.moc"
