// The payslip computation around its hand-checked cases (tests/data/bulletins,
// run by verifier_bulletins): rounding where the grid writes, rows as grid
// text, stored lines and payslip records, paid leave, the trainers' base,
// the earlier payslips a regularisation reads, a full payslip computed twice,
// the net-to-gross search, the dossier read from its files, and the case
// runner itself.
#include "BulletinExemple.h"
#include "CasBulletin.h"
#include "DossierBulletinsEssai.h"
#include "DialoguesScriptes.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/CalculEnvers.h"
#include "noyau/payslips/CongesPayes.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/Regularisation.h"
#include "noyau/platform/Nombres.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Each row of the payslip as its grid text, in row order; two payslips whose lists are equal show
// the same grid cell for cell, which is how the double computation and the dossier read from files
// are compared below.
QStringList Grille(const BulletinEnCours& b)
{
    QStringList lignes;
    for (const LigneBulletin& l : b.Lignes)
        lignes << TexteLigne(l);
    return lignes;
}

// `MIRTO_DONNEES_TESTS` is a string literal macro, so the folder path is joined to it at compile
// time.
QString CheminCas(const QString& fichier)
{
    return QStringLiteral(MIRTO_DONNEES_TESTS "/bulletins/") + fichier;
}

// Returns the named case only if its file was read without a single fault; otherwise it warns with
// the faults and gives a default case whose `Nom` is empty, which callers can test for.
CasBulletin LireUnCas(const QString& fichier, const QString& nom)
{
    QStringList erreurs;
    for (const CasBulletin& c : LireCasBulletins(CheminCas(fichier), erreurs))
        if (c.Nom == nom && erreurs.isEmpty())
            return c;
    qWarning() << erreurs;
    return CasBulletin();
}

// Truncates any earlier content; a failed open or short write is recorded by QVERIFY/QCOMPARE,
// which only returns from this helper, so the calling test goes on.
void EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

using Essai::Octets;

} // namespace

class TestCalcul : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function; the French locale gives the decimal comma that the grid
    // texts below expect, e.g. "0,3194".
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Amounts and rates rounded where the grid writes them: half away from
    // zero on the decimal value, exactly as the platform's rounding, and
    // never a negative zero.
    void arrondis_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("montant");
        QTest::addColumn<double>("taux");
        // 2.675 cannot be held exactly in binary, yet the decimal value is rounded, so `Montant2`
        // gives 2.68 and `Taux3` keeps 2.675.
        QTest::newRow("demi au-dessus en binaire") << 2.675 << 2.68 << 2.675;
        QTest::newRow("demi négatif") << -2.675 << -2.68 << -2.675;
        QTest::newRow("un centime et demi") << 1.005 << 1.01 << 1.005;
        // 151.67 × 1.5 is 227.505 in decimal: two places round it up to 227.51, three keep it.
        QTest::newRow("produit en demi") << 151.67 * 1.5 << 227.51 << 227.505;
        // Half on the third place: two places give 0.01, three places round away from zero to
        // 0.013.
        QTest::newRow("millième en demi") << 0.0125 << 0.01 << 0.013;
        // Two places bring -0.004 to zero, which must come out as +0.0; three places keep it.
        QTest::newRow("négatif minuscule") << -0.004 << 0.0 << -0.004;
        QTest::newRow("zéro négatif") << -0.0004 << 0.0 << 0.0;
        QTest::newRow("grand montant") << 999999.995 << 1000000.0 << 999999.995;
        // 0.069 × 100 is not exactly 6.9 in binary; both roundings must still land on 6.9.
        QTest::newRow("taux d'un dixième") << 0.069 * 100 << 6.9 << 6.9;
    }
    void arrondis()
    {
        QFETCH(double, valeur);
        QFETCH(double, montant);
        QFETCH(double, taux);
        QCOMPARE(Montant2(valeur), montant);
        QCOMPARE(Taux3(valeur), taux);
        // -0.0 compares equal to 0.0, so a negative zero can only be caught by its sign bit,
        // checked whenever the expected amount is not negative.
        QVERIFY(!std::signbit(Montant2(valeur)) || montant < 0);
        // The formatter's own rounding must agree with `Montant2`, so a cell shows the same text
        // whether it is fed the raw or the rounded amount.
        QCOMPARE(FormaterNombre(Montant2(valeur), QStringLiteral("0.00")), FormaterNombre(valeur, QStringLiteral("0.00")));
    }

    // The quick rounding gives what the platform's decimal rounding gives on
    // amounts of every size, halves included.
    void arrondisCommeLaPlateforme()
    {
        // A fixed seed draws the same 20000 values on every run, so a failure can be reproduced.
        QRandomGenerator alea(20260101);
        for (int i = 0; i < 20000; ++i) {
            // Whole units from -1e8 up to just below 1e8; `bounded(2e8)` never reaches 2e8.
            const double centimes = std::floor(alea.bounded(2e8)) - 1e8;
            // Odd `i` adds an exact half, even `i` a random fraction; dividing by 100 or 1000 puts
            // the digits two or three places down. E.g. 1234.5 / 100 = 12.345 is a half for
            // `Montant2`; 1234.5 / 1000 = 1.2345 is a half one place past `Taux3`.
            const double v = (i % 2 ? centimes + 0.5 : centimes + alea.generateDouble()) / (i % 3 ? 100 : 1000);
            QCOMPARE(Montant2(v), ArrondirDecimal(v, 2));
            QCOMPARE(Taux3(v), ArrondirDecimal(v, 3));
        }
    }

    // A row copied to the grid's text and back loses nothing, the hidden
    // limits included.
    void ligneEnTexte()
    {
        LigneBulletin l;
        l.Code = QStringLiteral("RGDU");
        l.Libelle = QStringLiteral("Réduction générale");
        l.MontantBase = 2342.34;
        l.TauxPatronal = -12.28;
        l.MontantPatronal = 287.64;
        l.Statut = StatutLigne::Verrouillee;
        l.Caisse = 3;
        l.TypeCalcul = 23;
        l.BaseCotisation = 1;
        l.Plancher = 1;
        l.Plafond = 1.6;
        l.MontantMaxi = 0.3194;
        l.MontantMini = 0.0125;
        l.FiscalDeductible = true;
        l.PartPatronaleBaseCSG = QLatin1Char('o');
        l.Regularisation = QLatin1Char('O');
        l.OptionImpression = QLatin1Char('S');
        // Twenty tab-separated cells; split index 9 holds the type, which `EcrireCellule` and
        // `TexteCellule` call column 10.
        const QString texte = TexteLigne(l);
        QCOMPARE(texte.split('\t').size(), 20);
        QCOMPARE(texte.split('\t').at(9), QStringLiteral("23"));
        // The base code is written on two digits, so 1 becomes "01".
        QCOMPARE(texte.split('\t').at(10), QStringLiteral("01"));
        // `MontantMaxi` keeps its four decimals with the locale's comma.
        QCOMPARE(texte.split('\t').at(14), QStringLiteral("0,3194"));
        // The round trip must give back every value, the limits hidden from the grid (floor,
        // ceiling, maximum, minimum) included.
        QVERIFY(LigneDepuisTexte(texte).MemesValeurs(l));

        // A flag never written in an older record keeps its place: the flags
        // after it are still read as what they are.
        EnrCotisation ancienne;
        ancienne.Code = QStringLiteral("VIEIL");
        ancienne.TypeCalcul = 11;
        // `InclusBaseCSG` is left unset here, as in a record written before that flag existed.
        ancienne.Regularisation = ancienne.AbattementTP = QStringLiteral("N");
        ancienne.CotisSalarialeSS = QStringLiteral("O");
        const LigneBulletin chargee = LigneDepuisEnregistrement(ancienne);
        QVERIFY(chargee.InclusBaseCSG != QLatin1Char('O'));
        const LigneBulletin copiee = LigneDepuisTexte(TexteLigne(chargee));
        // The flags share one cell of four characters, one per flag; the unset flag still takes
        // its place, so the flags after it keep their meaning.
        QCOMPARE(TexteCellule(copiee, 18).size(), 4);
        QCOMPARE(copiee.CotisSalarialeSS, QLatin1Char('O'));
        QVERIFY(copiee.InclusBaseCSG != QLatin1Char('O') && copiee.InclusBaseCSG != QLatin1Char('o'));
        QCOMPARE(copiee.AbattementTP, QLatin1Char('N'));

        // A total row survives the text round trip as a total, with its label rebuilt and an empty
        // type cell.
        const LigneBulletin total = LigneTotal(StatutLigne::TotalCOT);
        const LigneBulletin relu = LigneDepuisTexte(TexteLigne(total));
        QVERIFY(relu.EstTotal());
        QCOMPARE(relu.Libelle, QStringLiteral("Total des cotisations"));
        QCOMPARE(TexteCellule(relu, 10), QString());
    }

    void codesHorsBornes_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("valeur");
        // The caisse takes 12 as typed; 70000 is past the 16-bit range, and its low 16 bits (4464)
        // must not be kept: it reads as 0.
        QTest::newRow("caisse") << 9 << "12" << 12;
        QTest::newRow("caisse sur plus de 16 bits") << 9 << "70000" << 0;
        QTest::newRow("caisse énorme") << 9 << QString(40, '9') << 0;
        // A tranche below the 16-bit range reads as 0.
        QTest::newRow("tranche négative hors bornes") << 12 << "-40000" << 0;
        QTest::newRow("type de calcul") << 10 << "23" << 23;
        // Type and base codes out of range read as -1, not 0 or the truncated 4487.
        QTest::newRow("type de calcul sur plus de 16 bits") << 10 << "70023" << -1;
        QTest::newRow("base énorme") << 11 << QString(40, '9') << -1;
    }
    // A number typed or pasted into a code cell that the 16-bit record
    // field cannot hold is no code, never the bits that happen to fit.
    void codesHorsBornes()
    {
        QFETCH(int, colonne);
        QFETCH(QString, texte);
        QFETCH(int, valeur);
        LigneBulletin l;
        EcrireCellule(l, colonne, texte);
        // Columns 9, 10 and 11 read the caisse, type and base; any other column reads the tranche,
        // used here only for 12.
        const int lu = colonne == 9 ? l.Caisse : colonne == 10 ? l.TypeCalcul : colonne == 11 ? l.BaseCotisation : l.Tranche;
        QCOMPARE(lu, valeur);
    }

    // A row stored as a payslip line and loaded back: rates as fractions,
    // the forced mark stored and the lock not, the minimum kept.
    void ligneEnregistree_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("ligneForcee");
        QTest::addColumn<int>("statutRelu");
        // A normal row comes back locked: the forced mark is the only status the record keeps.
        QTest::newRow("normale") << int(StatutLigne::Normale) << " " << int(StatutLigne::Verrouillee);
        QTest::newRow("verrouillée") << int(StatutLigne::Verrouillee) << " " << int(StatutLigne::Verrouillee);
        QTest::newRow("forcée") << int(StatutLigne::Forcee) << "F" << int(StatutLigne::Forcee);
    }
    void ligneEnregistree()
    {
        QFETCH(int, statut);
        QFETCH(QString, ligneForcee);
        QFETCH(int, statutRelu);
        LigneBulletin l;
        l.Code = QStringLiteral("R22");
        l.Libelle = QStringLiteral("Réduction dégressive");
        l.MontantBase = 800;
        l.TauxSalarial = 6.9;
        l.TauxPatronal = -8;
        l.MontantPatronal = 84;
        l.Statut = static_cast<StatutLigne>(statut);
        l.TypeCalcul = 22;
        l.BaseCotisation = 3;
        l.Plancher = 1000;
        l.Plafond = 2000;
        l.MontantMaxi = 100;
        l.MontantMini = 20;
        l.Regularisation = QLatin1Char('N');
        l.AbattementTP = QLatin1Char('O');
        l.InclusBaseCSG = QLatin1Char('o');
        l.CotisSalarialeSS = QLatin1Char('O');

        const QByteArray octets = EnregistrementDepuisLigne(l).Encoder();
        // A line record is 250 bytes.
        QCOMPARE(octets.size(), 250);
        QCOMPARE(octets.mid(226, 1), ligneForcee.toLatin1());
        // Bytes 222 to 229 are eight one-character flags, the forced mark fifth; the lowercase 'o'
        // is stored as typed.
        QCOMPARE(octets.mid(222, 8), QByteArray("NNTO") + ligneForcee.toLatin1() + QByteArray("oNO"));
        // The last 20 bytes are written as spaces.
        QCOMPARE(octets.mid(230, 20), QByteArray(20, ' '));
        const EnrCotisation relu = EnrCotisation::Decoder(octets);
        // Rates are stored as fractions, 6.9 % as 0.069, and turned back into percents on loading.
        QCOMPARE(relu.TauxSalarial, 6.9 / 100);
        QCOMPARE(relu.TauxPatronal, -8.0 / 100);
        QCOMPARE(relu.SupprimeeDesListes, QStringLiteral("N"));

        const LigneBulletin chargee = LigneDepuisEnregistrement(relu);
        QCOMPARE(int(chargee.Statut), statutRelu);
        QCOMPARE(chargee.TauxSalarial, 6.9);
        QCOMPARE(chargee.TauxPatronal, -8.0);
        QCOMPARE(chargee.MontantMini, 20.0);
        QCOMPARE(chargee.Code, QStringLiteral("R22"));
        // Apart from the status, which loading sets, the loaded row must equal the one stored.
        LigneBulletin attendue = l;
        attendue.Statut = chargee.Statut;
        QVERIFY(chargee.MemesValeurs(attendue));
    }

    // The header stored in the payslip record and shown again as the boxes
    // show it.
    void entete()
    {
        EnteteBulletin e;
        e.NumeroSalarie = 4;
        e.Annee = 2026;
        e.Mois = 3;
        e.HeuresTravailleesNormales = 75.835;
        e.SMICHoraire = 12.02;
        e.JoursTravailles = 10.5;
        e.TxAbattementCSG = 1.75;
        e.TxAbattementFraisProfessionnels = 10;
        e.BaseForfaitaire = 1234.567;
        e.LibelleFeuille = QStringLiteral("BULLETIN DE PAYE");
        e.DateVersement = QStringLiteral("28/03/2026");
        e.ModeVersement = 1;
        e.CaisseSS = 2;
        e.Conges = {12.5, 3, 2.5, 1, false};
        TotauxBulletin t;
        t.Sommes = {1000, -200, -400, 50, 900, 12345};
        t.AssietteCSG = 982.5;
        t.HeuresAllegement = 4;
        t.MontantAllegement = 60;

        EnrBulletin b;
        b.Totaux[5] = 7777;
        // The header and totals are written into an existing record; the third argument is the
        // monthly working time used for the part-time coefficient.
        EcrireEnteteDansBulletin(e, t, 151.67, b);
        QCOMPARE(b.Periode, QStringLiteral("202603"));
        // The CSG abatement is stored as its offset from 5, as a fraction: (1.75 - 5) / 100 =
        // -0.0325.
        QCOMPARE(b.TxAbattementCSG, (1.75 - 5) / 100);
        QCOMPARE(b.TxAbattementFraisProfessionnels, 0.1);
        // The stored hours add the allowance's 4 hours to the 75.835 normal hours, giving 79.835,
        // and the coefficient divides that by 151.67.
        QCOMPARE(b.HeuresTravaillees, 79.835);
        QCOMPARE(b.CoefficientTempsPartiel, 79.835 / 151.67);
        QCOMPARE(b.Totaux[4], 900.0);
        // The sixth stored total is left as it was in the record; the 12345 of `Sommes` is not
        // written.
        QCOMPARE(b.Totaux[5], 7777.0);   // the validation's
        // Leave not closed (the last field of `Conges`) is stored as "N".
        QCOMPARE(b.CheckClotureConges, QStringLiteral("N"));

        // The payslip's number is not in the record; it comes from the second argument.
        const EnteteBulletin relu = EnteteDepuisBulletin(EnrBulletin::Decoder(b.Encoder()), 9);
        QCOMPARE(relu.NumeroBulletin, 9);
        QCOMPARE(relu.Annee, 2026);
        QCOMPARE(relu.Mois, 3);
        // -0.0325 × 100 + 5 gives the 1.75 shown again.
        QCOMPARE(*relu.TxAbattementCSG, 1.75);
        QCOMPARE(*relu.TxAbattementFraisProfessionnels, 10.0);
        QCOMPARE(*relu.HeuresTravailleesNormales, 75.84);   // shown "##0.00"
        QCOMPARE(*relu.BaseForfaitaire, 1234.567);
        QCOMPARE(relu.Conges.AcquisN, 12.5);
        QCOMPARE(relu.LibelleFeuille, QStringLiteral("BULLETIN DE PAYE"));
    }

    void coefficientTempsPartiel_data()
    {
        QTest::addColumn<double>("heures");
        QTest::addColumn<double>("horaire");
        QTest::addColumn<double>("coefficient");
        // Hours over monthly time: 75.835 / 151.67 = 0.5. Past the month the coefficient stops at
        // 1, and zero hours or a zero monthly time give 1, not 0 or a division by zero.
        QTest::newRow("mi-temps") << 75.835 << 151.67 << 0.5;
        QTest::newRow("heures au-delà du mois") << 169.0 << 151.67 << 1.0;
        QTest::newRow("aucune heure") << 0.0 << 151.67 << 1.0;
        QTest::newRow("horaire nul") << 80.0 << 0.0 << 1.0;
    }
    void coefficientTempsPartiel()
    {
        QFETCH(double, heures);
        QFETCH(double, horaire);
        QFETCH(double, coefficient);
        QCOMPARE(CoefficientTempsPartiel(heures, horaire), coefficient);
    }

    // A stored CSG abatement of 0 is shown as 5; a payslip stored with its
    // leave year closed shows its year's days in the remainder.
    void enteteRelue()
    {
        // The CSG abatement is left at 0 here, so it is shown as 0 + 5 = 5.
        EnrBulletin b;
        b.Periode = QStringLiteral("202512");
        b.CongesRestant = 12.5;
        b.CongesAcquisN = 25;
        b.CheckClotureConges = QStringLiteral("O");
        const EnteteBulletin e = EnteteDepuisBulletin(b, 1);
        QCOMPARE(*e.TxAbattementCSG, 5.0);
        QVERIFY(e.Conges.Cloture);
        // A closed year shows 12.5 remaining plus the year's 25 days, 37.5, and no days acquired.
        QCOMPARE(e.Conges.Restant, 37.5);
        QCOMPARE(e.Conges.AcquisN, 0.0);
    }

    void reportConges_data()
    {
        QTest::addColumn<double>("restant");
        QTest::addColumn<double>("pris");
        QTest::addColumn<double>("acquisN");
        QTest::addColumn<double>("restantAttendu");
        QTest::addColumn<double>("acquisNAttendu");
        // Fields in order: acquired this year, remaining, acquired this month, taken this month,
        // closed. Taking 6 of 4 remaining leaves 0; the 2 extra come off the year's days plus the
        // month's 2.5: 10 + 2.5 - 2 = 10.5.
        QTest::newRow("pris au-delà du reste") << 4.0 << 6.0 << 10.0 << 0.0 << 10.5;
        // Taken from the remainder alone: 8 - 3 = 5 remaining, 10 + 2.5 = 12.5 acquired.
        QTest::newRow("pris sur le reste") << 8.0 << 3.0 << 10.0 << 5.0 << 12.5;
        QTest::newRow("rien pris") << 8.0 << 0.0 << 10.0 << 8.0 << 12.5;
    }
    void reportConges()
    {
        QFETCH(double, restant);
        QFETCH(double, pris);
        QFETCH(double, acquisN);
        QFETCH(double, restantAttendu);
        QFETCH(double, acquisNAttendu);
        const CompteursConges c = ReporterConges({acquisN, restant, 2.5, pris, true});
        // After the carry-over the month's leave taken is zero and the year is not closed; the
        // month's accrual stays.
        QCOMPARE(c.Restant, restantAttendu);
        QCOMPARE(c.AcquisN, acquisNAttendu);
        QCOMPARE(c.AcquisMois, 2.5);
        QCOMPARE(c.PrisMois, 0.0);
        QVERIFY(!c.Cloture);
    }

    void clotureConges_data()
    {
        QTest::addColumn<bool>("cloture");
        QTest::addColumn<std::optional<double>>("restant");
        QTest::addColumn<std::optional<double>>("acquisN");
        QTest::addColumn<std::optional<double>>("restantAttendu");
        QTest::addColumn<std::optional<double>>("acquisNAttendu");
        const std::optional<double> vide;
        // Closing moves the year's days into the remainder: 12.5 + 25 = 37.5, and 0 acquired.
        QTest::newRow("clôture") << true << std::optional<double>(12.5) << std::optional<double>(25)
                                 << std::optional<double>(37.5) << std::optional<double>(0);
        // Reopening with 37.5 remaining keeps 30 there and gives the 7.5 beyond back to the year.
        QTest::newRow("réouverture plafonnée") << false << std::optional<double>(37.5) << std::optional<double>(0)
                                               << std::optional<double>(30) << std::optional<double>(7.5);
        // Exactly the days kept: the remainder keeps them all.
        QTest::newRow("réouverture au plafond") << false << std::optional<double>(30) << std::optional<double>(5)
                                                << std::optional<double>(30) << std::optional<double>(5);
        // Below 30 the remainder goes back to the year whole: 12.5 + 7.5 = 20 acquired, none
        // remaining.
        QTest::newRow("réouverture sous le plafond") << false << std::optional<double>(12.5)
                                                     << std::optional<double>(7.5) << std::optional<double>(0)
                                                     << std::optional<double>(20);
        // A counter that is not a number leaves both values as they were.
        QTest::newRow("reste non numérique") << true << vide << std::optional<double>(7.5) << vide
                                             << std::optional<double>(7.5);
        QTest::newRow("acquis non numérique") << false << std::optional<double>(7.5) << vide
                                              << std::optional<double>(7.5) << vide;
    }
    void clotureConges()
    {
        QFETCH(bool, cloture);
        QFETCH(std::optional<double>, restant);
        QFETCH(std::optional<double>, acquisN);
        QFETCH(std::optional<double>, restantAttendu);
        QFETCH(std::optional<double>, acquisNAttendu);
        // The call returns true only when both counters hold numbers and were changed in place.
        QCOMPARE(AppliquerClotureConges(cloture, restant, acquisN), restantAttendu && acquisNAttendu
                     && (restant.has_value() && acquisN.has_value()));
        QCOMPARE(restant, restantAttendu);
        QCOMPARE(acquisN, acquisNAttendu);
        // The default counters accrue 2.5 days a month.
        QCOMPARE(CongesParDefaut().AcquisMois, 2.5);
    }

    void assietteFormateur_data()
    {
        QTest::addColumn<double>("montant");
        QTest::addColumn<std::optional<double>>("jours");
        QTest::addColumn<bool>("bareme");
        QTest::addColumn<double>("assiette");
        auto j = [](double v) { return std::optional<double>(v); };
        // 3.2 days count as 4 started days; 600 / 4 = 150 a day is 0.75 of the 200 reference,
        // below the first limit 1, so the base becomes 4 × 200 × 0.5 = 400.
        QTest::newRow("jour commencé") << 600.0 << j(3.2) << true << 400.0;
        // 800 / 4 = 200 is exactly the limit 1, which already takes the next rate: 4 × 200 × 0.8 =
        // 640.
        QTest::newRow("égal à la limite") << 800.0 << j(3.2) << true << 640.0;
        QTest::newRow("jours entiers") << 600.0 << j(4) << true << 400.0;
        // 3.004 days round to 3; 600 / 3 = 200 is at the limit again: 3 × 200 × 0.8 = 480.
        QTest::newRow("0,004 de jour non compté") << 600.0 << j(3.004) << true << 480.0;
        // 3000 / 4 = 750 a day, 3.75 of the reference, is past every limit of the table: no scale,
        // the amount stays.
        QTest::newRow("aucun barème") << 3000.0 << j(4) << false << 3000.0;
        QTest::newRow("sans jours") << 600.0 << j(0) << false << 600.0;
        // Days that round to zero, negative days or no number leave the amount and return false.
        QTest::newRow("jours arrondis à zéro") << 600.0 << j(0.004) << false << 600.0;
        QTest::newRow("jours négatifs") << 600.0 << j(-3) << false << 600.0;
        QTest::newRow("jours non numériques") << 600.0 << std::optional<double>() << false << 600.0;
        QTest::newRow("base égale à la paie") << 400.0 << j(4) << true << 400.0;
    }
    void assietteFormateur()
    {
        QFETCH(double, montant);
        QFETCH(std::optional<double>, jours);
        QFETCH(bool, bareme);
        QFETCH(double, assiette);
        const std::array<double, 16> table = {1, 0.5, 1.5, 0.8, 2, 1.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The amount is replaced in place; the result tells whether a scale applied.
        QCOMPARE(CalculerAssietteFormateur(montant, jours, 200, table), bareme);
        QCOMPARE(montant, assiette);
    }

    // The earlier payslips a regularisation reads: the employee's, below the
    // payslip being computed, down to the first one of another year.
    void bulletinsAnterieurs_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("salarie");
        QTest::addColumn<int>("annee");
        QTest::addColumn<QList<int>>("lus");
        // 1: e1 2025, 2: e1 2026, 3: e2 2026, 4: e1 2026, 5: e2 2025, 6: e1 2026
        QTest::newRow("nouveau bulletin") << 7 << 1 << 2026 << QList<int>{6, 4, 2};
        QTest::newRow("bulletin modifié") << 4 << 1 << 2026 << QList<int>{2};
        // Payslip 5 for employee 2 reads 3 only: 4 and 2 are employee 1's, and 1 is of 2025.
        QTest::newRow("autre salarié") << 5 << 2 << 2026 << QList<int>{3};
        // For employee 2 in 2025, payslip 5 is read and the walk stops at 3, of 2026.
        QTest::newRow("autre salarié, année précédente d'abord") << 7 << 2 << 2025 << QList<int>{5};
        QTest::newRow("premier de l'année") << 2 << 1 << 2026 << QList<int>{};
        // A number past the file reads the same as payslip 7.
        QTest::newRow("numéro au-delà du fichier") << 40 << 1 << 2026 << QList<int>{6, 4, 2};
    }
    void bulletinsAnterieurs()
    {
        QFETCH(int, numero);
        QFETCH(int, salarie);
        QFETCH(int, annee);
        QFETCH(QList<int>, lus);
        DossierCalculMemoire d;
        const QList<QPair<int, QString>> bulletins = {{1, "202512"}, {1, "202601"}, {2, "202601"},
                                                       {1, "202602"}, {2, "202512"}, {1, "202603"}};
        for (int i = 0; i < bulletins.size(); ++i) {
            EnrBulletin b;
            b.NumeroSalarie = static_cast<qint16>(bulletins.at(i).first);
            b.Periode = bulletins.at(i).second;
            // The first total tags each record with its place in the file, so the list read can be
            // checked.
            b.Totaux[0] = i + 1;   // tells which payslip was read
            // First line after last line: a payslip with no lines, so no line is read.
            b.PremiereLigne = 1;
            b.DerniereLigne = 0;
            d.Bulletins.append(b);
        }
        QList<int> obtenus;
        for (const BulletinAnterieur& a : BulletinsAnterieursAnnee(d, numero, salarie, annee))
            obtenus << static_cast<int>(a.Bulletin.Totaux[0]);
        QCOMPARE(obtenus, lus);
    }

    void lignesHorsFichier_data()
    {
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("derniere");
        QTest::addColumn<int>("lues");
        QTest::newRow("dans le fichier") << 2 << 3 << 2;
        // An empty range reads no line and shows no message.
        QTest::newRow("sans ligne") << 9 << 8 << 0;
        QTest::newRow("au-delà de la fin") << 2 << 40 << -1;
        // An end at the largest int must still count as past the file.
        QTest::newRow("tout le fichier et plus") << 1 << 2147483647 << -1;
        QTest::newRow("après la fin") << 8 << 15 << -1;
        QTest::newRow("avant le début") << -5 << 1 << -1;
    }
    // A payslip whose lines are not all in the file is unreadable: none of
    // its lines count (they would be other employees'), and the user is
    // told which payslip, once for all the payslips read.
    void lignesHorsFichier()
    {
        QFETCH(int, premiere);
        QFETCH(int, derniere);
        QFETCH(int, lues);
        DossierCalculMemoire d;
        for (int i = 0; i < 3; ++i) {
            EnrCotisation l;
            l.MontantBase = i + 1;
            d.LignesCotisations.append(l);
        }
        EnrBulletin b;
        b.NumeroSalarie = 1;
        b.Periode = QStringLiteral("202601");
        b.PremiereLigne = premiere;
        b.DerniereLigne = derniere;
        // Two identical payslips, so the message must name both at once.
        d.Bulletins.append(b);
        d.Bulletins.append(b);
        ScriptDialogues script;
        // The scripted dialogues are told a message box is due before the call that shows it.
        if (lues < 0)
            script->AttendreMessage();
        // Number 3 is past both payslips, both of employee 1 in 2026, so both are read.
        const QVector<BulletinAnterieur> lus = BulletinsAnterieursAnnee(d, 3, 1, 2026);
        QCOMPARE(lus.size(), 2);
        for (const BulletinAnterieur& a : lus) {
            QCOMPARE(a.Lignes.size(), std::max(lues, 0));
            if (lues > 0)
                QCOMPARE(a.Lignes.last().MontantBase, 3.0);
        }
        if (lues < 0)
            QVERIFY2(script->Affiches.last().texte.contains(QStringLiteral("n° 1, 2")),
                     qPrintable(script->Affiches.last().texte));
    }

    // A full payslip with regularised lines over eleven earlier payslips
    // settles, and computing it again changes nothing.
    void bulletinCompletStable()
    {
        DossierCalculMemoire d;
        BulletinEnCours b;
        FabriquerBulletinExemple(d, b);
        QCOMPARE(b.Lignes.size(), 42);
        // The example dossier holds 22 payslips for the regularised lines to read.
        QCOMPARE(d.NbBulletins(), 22);
        CalculBulletin calcul(b, d);
        calcul.CalculerBulletin();
        // The first computation must settle in fewer than 10 passes.
        QVERIFY(calcul.PassesFaites() < 10);
        const QStringList grille = Grille(b);
        const TotauxBulletin totaux = b.Totaux;
        // Computing a settled payslip again takes exactly 2 passes and must change no cell and no
        // total.
        calcul.CalculerBulletin();
        QCOMPARE(calcul.PassesFaites(), 2);
        QCOMPARE(Grille(b), grille);
        QCOMPARE(b.Totaux.Sommes, totaux.Sommes);
        QCOMPARE(b.Totaux.AssietteCSG, totaux.AssietteCSG);
        // The stored net equals the rows shown.
        double net = 0;
        for (const LigneBulletin& l : b.Lignes)
            if (!l.EstTotal())
                net += l.MontantSalarial;
        QCOMPARE(Montant2(net), b.Remuneration);
        // Paid about 1.2 SMIC all year, the employee keeps a general reduction.
        for (const LigneBulletin& l : b.Lignes)
            if (l.Code == QLatin1String("RGDU"))
                QVERIFY(l.MontantPatronal > 0);
    }

    // Net to gross within the first round makes three trials, the third
    // left on the payslip; a search that cannot reach the net leaves the
    // closest amount it found.
    void enversEssais()
    {
        CasBulletin c = LireUnCas(QStringLiteral("07-envers.cas"), QStringLiteral("type 50 : trouvé en une itération"));
        CalculBulletin calcul(c.Bulletin, c.Dossier);
        const ResultatEnvers r = CalculerEnvers(calcul, 1800.0);
        QCOMPARE(r.Message, 0);
        // Target net 1800: three trials, the third at 2000, which is left on the payslip with its
        // 1800 net.
        QCOMPARE(r.Essais, 3);
        QCOMPARE(r.Montant, 2000.0);
        QCOMPARE(c.Bulletin.Remuneration, 1800.0);

        CasBulletin h = LireUnCas(QStringLiteral("07-envers.cas"),
                                  QStringLiteral("type 55 : le taux horaire qui s'en approche le plus"));
        CalculBulletin calculH(h.Bulletin, h.Dossier);
        const ResultatEnvers rh = CalculerEnvers(calculH, 1500.0);
        // A net of 1500 cannot be reached exactly with a type 55 row; the search gives up within
        // 19 trials, leaves the 1500.03 it got closest to, and reports that amount from the first
        // row.
        QCOMPARE(rh.Message, MessageNetNonAtteint);
        QVERIFY(rh.Essais <= 19);
        QCOMPARE(rh.Net, 1500.03);
        QCOMPARE(h.Bulletin.Remuneration, 1500.03);
        QCOMPARE(rh.Montant, h.Bulletin.Lignes.first().MontantSalarial);
    }

    // The program's own dossier files give the same payslip as the same
    // records held in memory, and nothing the computation reads shows a box.
    void dossierSurFichiers()
    {
        CasBulletin c = LireUnCas(QStringLiteral("06-regularisation.cas"),
                                  QStringLiteral("type 23 régularisé sur deux mois"));
        // An empty name means the case could not be read.
        QVERIFY(!c.Nom.isEmpty());
        BulletinEnCours enMemoire = c.Bulletin;
        CalculBulletin(enMemoire, c.Dossier).CalculerBulletin();

        QTemporaryDir dossier;
        // Clears the global state so the dossier set up below starts from nothing.
        ReinitialiserEtat();
        LeDossier().CheminDossier = dossier.path() + '/';
        LeDossier().SuffixeDossier = QStringLiteral("TST");
        LeDossier().DossierCourant = c.Dossier.Employeur;
        // The case's records are written as the dossier's files, in the order the memory dossier
        // holds them.
        EcrireFichier(CheminFichierDossier(kFichierCotisations), Octets(c.Dossier.Cotisations));
        EcrireFichier(CheminFichierDossier(kFichierBulletins), Octets(c.Dossier.Bulletins));
        EcrireFichier(CheminFichierDossier(kFichierLignesCotisations), Octets(c.Dossier.LignesCotisations));
        // The scripted dialogues are in place before the files are opened, so any box shown while
        // opening or computing would meet them.
        ScriptDialogues script;
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierBulletins, kFichierLignesCotisations})
            QVERIFY(OuvrirFichier(n));

        DossierCalculFichiers fichiers;
        QCOMPARE(fichiers.NbBulletins(), c.Dossier.NbBulletins());
        QCOMPARE(fichiers.IndexCotisation(QStringLiteral("F23R")), c.Dossier.IndexCotisation(QStringLiteral("F23R")));
        // A code not in the file gives index 0.
        QCOMPARE(fichiers.IndexCotisation(QStringLiteral("ABSENT")), 0);
        EnrBulletin b;
        // A payslip number one past the count cannot be read.
        QVERIFY(!fichiers.LireBulletin(fichiers.NbBulletins() + 1, b));
        BulletinEnCours surFichiers = c.Bulletin;
        CalculBulletin(surFichiers, fichiers).CalculerBulletin();
        QCOMPARE(Grille(surFichiers), Grille(enMemoire));
        QCOMPARE(surFichiers.Remuneration, enMemoire.Remuneration);
        // Reset again so later tests do not see this temporary dossier.
        ReinitialiserEtat();
    }

    // The case runner names the row and the column of every difference, and
    // the file and line of a fault in the case itself.
    void verificateurDeCas()
    {
        QTemporaryDir dossier;
        QFile f(dossier.filePath(QStringLiteral("faux.cas")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[type SAL]\ncalcul 50\n[type COT]\ncalcul 11\nbase 03\ntaux 10 0\n"
                "[cas faux]\n[lignes]\nSAL 5=1000\nCOT\n[attendu]\nCOT 5=-99 7=0\nnet 900\n"
                "[cas mal écrit]\n[lignes]\nSAL 5=abc\n");
        f.close();
        QStringList rapport;
        int nombre = 0;
        // A fault in the file makes it count as one failure and none of its cases run, so the case
        // count stays 0.
        QCOMPARE(VerifierDossierCas(dossier.path(), rapport, &nombre), 1);
        QCOMPARE(nombre, 0);
        QVERIFY2(rapport.join('\n').contains(QStringLiteral("faux.cas:16: « abc » n'est pas un nombre")),
                 qPrintable(rapport.join('\n')));

        QStringList erreurs;
        // The reader still returns both cases despite the fault.
        QVector<CasBulletin> cas = LireCasBulletins(f.fileName(), erreurs);
        QCOMPARE(cas.size(), 2);
        const QStringList ecarts = VerifierCas(cas[0]);
        // COT at 10 % of 1000 gives -100.00, not the -99 expected; the employer part 0 and the net
        // 1000 - 100 = 900 agree, so they are not reported. Row numbers count rows after the
        // computation, so COT is row 3.
        QCOMPARE(ecarts, QStringList{QStringLiteral("ligne 3 (COT), colonne 5 : attendu -99, obtenu -100.00")});
    }

    // Every calculation type and every base code is computed by some case.
    void casCouvrentTousLesCodes()
    {
        QSet<int> types, bases;
        QStringList erreurs;
        const QStringList fichiers =
            QDir(QStringLiteral(MIRTO_DONNEES_TESTS "/bulletins")).entryList({QStringLiteral("*.cas")});
        for (const QString& fichier : fichiers) {
            for (CasBulletin& c : LireCasBulletins(CheminCas(fichier), erreurs)) {
                // Each case is computed first, so the rows counted are the ones the computation
                // produced.
                VerifierCas(c);
                for (const LigneBulletin& l : c.Bulletin.Lignes) {
                    // Total rows and types with no computation group are left out of the coverage.
                    if (l.EstTotal() || GroupeDuType(l.TypeCalcul) == GroupeCalcul::Aucun)
                        continue;
                    types << l.TypeCalcul;
                    bases << l.BaseCotisation;
                }
            }
        }
        // Faults from all files collect in one list, which must stay empty.
        QVERIFY(erreurs.isEmpty());
        for (int t : {0, 1, 11, 12, 13, 15, 21, 22, 23, 24, 31, 50, 51, 55, 56, 57, 58, 59, 60})
            QVERIFY2(types.contains(t), qPrintable(QStringLiteral("type %1").arg(t)));
        for (int b : {0, 1, 2, 3, 4, 6, 7, 8, 11, 21, 30, 31})
            QVERIFY2(bases.contains(b), qPrintable(QStringLiteral("base %1").arg(b)));
    }
};

// Runs the tests with a non-GUI application; the moc output is included because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestCalcul)
#include "test_calcul.moc"
