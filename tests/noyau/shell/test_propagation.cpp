// Carrying new legal values over to funds and line types: what follows the
// monthly ceiling, what follows the monthly SMIC, the questions asked, and
// the guards against dividing by a missing previous value.
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/CodesLignes.h"
#include "noyau/shell/Propagation.h"

#include "OutilsEnregistrements.h"

#include <QLocale>
#include <QTest>
#include <cmath>

namespace {

// Checks how new legal values (monthly ceiling, hourly SMIC, monthly hours) are carried over by
// PropagerValeursLegales, the EstMultipleExact rule it relies on, and PreparerPropagationDossier
// on the dossier's files. Each test builds funds and lines in memory, queues yes/no answers on the
// fixture's dialog boxes before the call, then reads back the edited records, the 1-based record
// numbers returned and the dialogs shown. Funds are addressed by 1-based number from a line's
// Caisse, and 0 means no fund. init and cleanup give every test a fresh dossier under a French
// locale.
constexpr double PS = 4000;
constexpr double PS2 = 4100;
// Old values in the order ceiling, hourly SMIC, monthly hours; the tests vary the third too, so
// monthly SMIC is hourly times hours.
const ValeursLegales kAvant{PS, 10, 151.67};

// Tranche bounds are counts of the reference: tranche 1 runs 0 to 1, tranche 2 runs 1 to 4,
// tranche 3 runs 4 to 8, and tranche n reads element n-1.
EnrCaisse Caisse(const QString& code, double reference)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = code;
    c.PlafondReference = reference;
    c.PlancherTranche = {0, 1, 4};
    c.PlafondTranche = {1, 4, 8};
    return c;
}

// A visible line ("N"); its label "Ligne <code>" is the name the expected question texts quote.
EnrCotisation Ligne(const QString& code, qint16 caisse, qint16 type, qint16 tranche, double plancher = 0,
                    double plafond = 0)
{
    EnrCotisation c;
    c.Code = code;
    c.Libelle = QStringLiteral("Ligne ") + code;
    c.Caisse = caisse;
    c.TypeCalcul = type;
    c.Tranche = tranche;
    c.Plancher = plancher;
    c.Plafond = plafond;
    c.SupprimeeDesListes = QStringLiteral("N");
    return c;
}

} // namespace

// Needed so QTest can carry a whole EnrCotisation in a data column for smic_data.
Q_DECLARE_METATYPE(EnrCotisation)

class TestPropagation : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The expected questions use a comma decimal and a non-breaking space group separator, so
        // the locale must be French before any amount is formatted.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        essai_.Preparer();
    }
    void cleanup() { essai_.Liberer(); }

    void estMultipleExact_data()
    {
        // Zero counts as a multiple of a nonzero reference, but a reference that rounds to zero, a
        // zero reference and a NaN amount never give a match.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("r");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("zero") << 0.0 << PS << true;
        QTest::newRow("une fois") << PS << PS << true;
        QTest::newRow("deux fois") << 2 * PS << PS << true;
        QTest::newRow("un de plus") << PS + 1 << PS << false;
        QTest::newRow("demi") << PS / 2 << PS << false;
        QTest::newRow("reference decimale") << 3.0 << 1.5 << false;   // 3 / 2 truncated is 1, not 2
        QTest::newRow("moitie vers le pair") << 5.0 << 2.5 << true;   // 2.5 rounds to 2; 5 / 2 truncated is 2
        QTest::newRow("fraction de l'amount") << 4000.5 << PS << false;
        QTest::newRow("reference arrondie a zero") << 100.0 << 0.4 << false;
        QTest::newRow("zero sur reference nulle") << 0.0 << 0.0 << false;
        QTest::newRow("non fini") << std::nan("") << PS << false;
        QTest::newRow("plafond absent") << 999999.99 << PS << false;
    }
    void estMultipleExact()
    {
        QFETCH(double, x);
        QFETCH(double, r);
        QFETCH(bool, attendu);
        QCOMPARE(EstMultipleExact(x, r), attendu);
    }

    void plafondMensuel()
    {
        QList<EnrCaisse> caisses = {Caisse(QStringLiteral("URSSAF"), PS), Caisse(QStringLiteral("RETRAITE"), 2 * PS),
                                    Caisse(QStringLiteral("SANS"), 0), Caisse(QStringLiteral("DECALE"), PS + 1)};
        QList<EnrCotisation> lignes = {
            Ligne(QStringLiteral("T2"), 1, TypeCalcul::CotisationTranche, 2, 7, 9),
            Ligne(QStringLiteral("PLAF"), 1, TypeCalcul::CotisationTranche, 0, 0, 3 * PS),
            Ligne(QStringLiteral("LIBRE"), 1, TypeCalcul::CotisationTranche, 0, 1234, 5000),
            Ligne(QStringLiteral("CAISSE0"), 3, TypeCalcul::CotisationTranche, 0, 0, PS),
            Ligne(QStringLiteral("DECALE"), 4, TypeCalcul::CotisationTranche, 0, 0, PS),
            Ligne(QStringLiteral("AUCUNE"), 0, TypeCalcul::CotisationTranche, 0, 0, PS),
            Ligne(QString(), 2, TypeCalcul::CotisationTranche, 0, PS, 2 * PS),   // free slot: still follows
        };
        // Only the ceiling moves, 4000 to 4100, so no SMIC question can arise.
        const RecordsModifies m = PropagerValeursLegales(caisses, lignes, kAvant, {PS2, 10, 151.67});
        QCOMPARE(caisses[0].PlafondReference, PS2);
        // 8000 is two references, so it becomes 2 × 4100 = 8200.
        QCOMPARE(caisses[1].PlafondReference, 2 * PS2);
        // A zero reference is scaled to zero again and is not reported as modified.
        QCOMPARE(caisses[2].PlafondReference, 0.0);
        // 4001 is no multiple of 4000, so the fund and its lines keep their values.
        QCOMPARE(caisses[3].PlafondReference, PS + 1);
        // The tranche overrides the stored 7 and 9 outright instead of scaling them.
        QCOMPARE(lignes[0].Plancher, PS2);       // tranche 2 runs from 1 to 4 references
        QCOMPARE(lignes[0].Plafond, 4 * PS2);
        QCOMPARE(lignes[1].Plafond, 3 * PS2);
        QCOMPARE(lignes[2].Plancher, 1234.0);
        QCOMPARE(lignes[2].Plafond, 5000.0);
        // The fund's reference is zero, which counts as a multiple, so its line's 4000 still
        // follows the ceiling.
        QCOMPARE(lignes[3].Plafond, PS2);
        QCOMPARE(lignes[4].Plafond, PS);
        // With no fund the ceiling pass leaves the line alone; only the SMIC pass can touch such a
        // line.
        QCOMPARE(lignes[5].Plafond, PS);
        QCOMPARE(lignes[6].Plancher, PS2);
        QCOMPARE(lignes[6].Plafond, 2 * PS2);
        QCOMPARE(m.caisses, QList<int>({1, 2}));
        // Numbers are 1-based: T2, PLAF, CAISSE0 and the free slot changed; LIBRE, DECALE and
        // AUCUNE did not.
        QCOMPARE(m.cotisations, QList<int>({1, 2, 4, 7}));
        // A ceiling-only change asks nothing, even for the line with free bounds.
        QCOMPARE(essai_.Boites().Affiches.size(), 0);
    }

    void rienQuandSeulLePlafondJournalierChange()
    {
        QList<EnrCaisse> caisses = {Caisse(QStringLiteral("URSSAF"), PS)};
        QList<EnrCotisation> lignes = {Ligne(QStringLiteral("A"), 1, TypeCalcul::CotisationTranche, 0, 100, PS),
                                       Ligne(QStringLiteral("B"), 1, TypeCalcul::CotisationTranche,
                                             TrancheLigne::JusquAuSMIC, 3, 4)};
        // A base here would show up as modified if the SMIC drift were taken for a change.
        lignes[1].MontantBase = 100;
        // Drifts of 0.0005 in the ceiling and 0.0009 in the SMIC must count as no change; no
        // answer is queued.
        const RecordsModifies m = PropagerValeursLegales(caisses, lignes, kAvant, {PS + 0.0005, 10.0009, 151.67});
        QVERIFY(m.caisses.isEmpty());
        QVERIFY(m.cotisations.isEmpty());
    }

    void smic_data()
    {
        QTest::addColumn<EnrCotisation>("ligne");
        // "*" means a question is answered but its text is not checked.
        QTest::addColumn<QString>("question");   // "" = no question
        QTest::addColumn<bool>("oui");
        QTest::addColumn<double>("plancher");
        QTest::addColumn<double>("plafond");
        QTest::addColumn<double>("autre");       // MontantBase for type 00, MontantMaxi for reductions
        QTest::addColumn<double>("taux");

        // Monthly SMIC after the change, 10.2 × 151.67, about 1547.03; the SMIC lines take it
        // without a question.
        const double smic2 = 10.2 * 151.67;
        EnrCotisation base = Ligne(QStringLiteral("BASE"), 0, TypeCalcul::CotisationBaseTaux, 0);
        base.MontantBase = 100;
        // The SMIC ratio is 10.2 / 10 = 1.02, so Oui turns the base 100 into 102.
        QTest::newRow("base oui") << base
            << QStringLiteral("Faut-il changer la base de la cotisation « Ligne BASE » de 100,00 par 102,00 ?")
            << true << 0.0 << 0.0 << 102.0 << 0.0;
        QTest::newRow("base non") << base << QStringLiteral("*") << false << 0.0 << 0.0 << 100.0 << 0.0;
        EnrCotisation baseNulle = base;
        baseNulle.MontantBase = 0;
        // A zero base is not worth asking about and stays zero.
        QTest::newRow("base nulle") << baseNulle << QString() << false << 0.0 << 0.0 << 0.0 << 0.0;

        QTest::newRow("tranche jusqu'au SMIC")
            << Ligne(QStringLiteral("S0"), 0, TypeCalcul::CotisationTranche, TrancheLigne::JusquAuSMIC, 5, 6)
            << QString() << false << 0.0 << smic2 << 0.0 << 0.0;
        QTest::newRow("tranche depuis le SMIC")
            << Ligne(QStringLiteral("S1"), 0, TypeCalcul::CotisationComplementPlafond, TrancheLigne::DepuisLeSMIC, 5, 6)
            << QString() << false << smic2 << kSansPlafond << 0.0 << 0.0;
        // Only the floor follows the SMIC, 1000 × 1.02 = 1020; the plafond equal to the ceiling
        // stays put.
        QTest::newRow("fonction du SMIC")
            << Ligne(QStringLiteral("S6"), 0, TypeCalcul::CotisationTranche, TrancheLigne::FonctionDuSMIC, 1000, PS)
            << QString() << false << 1020.0 << PS << 0.0 << 0.0;
        QTest::newRow("bornes oui")
            << Ligne(QStringLiteral("BORNES"), 0, TypeCalcul::CotisationTranche, 0, 1000, 2000)
            << QStringLiteral("Cotisation « Ligne BORNES »\r\nFaut-il changer :\r\n"
                              "- le plancher de 1\u00A0000,00 à 1\u00A0020,00\r\n- le plafond de 2\u00A0000,00 à 2\u00A0040,00\r\n")
            << true << 1020.0 << 2040.0 << 0.0 << 0.0;
        // A floor equal to the ceiling and an open top leave nothing for the SMIC to move, so no
        // question.
        QTest::newRow("bornes sans plafond")
            << Ligne(QStringLiteral("OUVERT"), 0, TypeCalcul::CotisationTranche, 0, PS, kSansPlafond)
            << QString() << false << PS << kSansPlafond << 0.0 << 0.0;

        // Oui moves the floor 4000 to 4080 as well, though the question names only the plafond and
        // the maximum.
        EnrCotisation reduction = Ligne(QStringLiteral("RED"), 0, TypeCalcul::ReductionAuDelaPlancher, 0, PS, 6000);
        reduction.MontantMaxi = 300;
        reduction.TauxPatronal = 0.5;
        QTest::newRow("reduction oui") << reduction
            << QStringLiteral("Cotisation « Ligne RED »\r\nFaut-il changer :\r\n- le plafond de 6\u00A0000,00 à 6\u00A0120,00\r\n"
                              "- le montant maximum de la réduction de 300,00 à 306,00")
            << true << PS * 1.02 << 6120.0 << 306.0 << -306.0 / (6120.0 - PS * 1.02);
        EnrCotisation egale = reduction;
        egale.Plancher = 1500;
        egale.Plafond = 1500;
        // Zero width: both bounds move to 1530 and the maximum to 306, but the rate keeps 0.5
        // instead of dividing by zero.
        QTest::newRow("reduction plancher egal au plafond") << egale << QStringLiteral("*") << true
            << 1530.0 << 1530.0 << 306.0 << 0.5;
        EnrCotisation supprimee = reduction;
        supprimee.Code = QString();
        // An empty code marks a free slot, and the SMIC pass neither asks about it nor changes it.
        QTest::newRow("emplacement libre") << supprimee << QString() << false << PS << 6000.0 << 300.0 << 0.5;
        EnrCotisation cachee = reduction;
        cachee.SupprimeeDesListes = QStringLiteral("O");
        QTest::newRow("cachee des listes") << cachee << QString() << false << PS << 6000.0 << 300.0 << 0.5;
    }
    void smic()
    {
        QFETCH(EnrCotisation, ligne);
        QFETCH(QString, question);
        QFETCH(bool, oui);
        QFETCH(double, plancher);
        QFETCH(double, plafond);
        QFETCH(double, autre);
        QFETCH(double, taux);
        // Queue an answer only where a question is expected.
        if (!question.isEmpty())
            essai_.Boites().AttendreQuestion(oui);
        QList<EnrCaisse> caisses;
        QList<EnrCotisation> lignes = {ligne};
        // No funds and the same ceiling, so only the SMIC pass acts.
        PropagerValeursLegales(caisses, lignes, kAvant, {PS, 10.2, 151.67});
        const EnrCotisation& l = lignes[0];
        QCOMPARE(l.Plancher, plancher);
        QCOMPARE(l.Plafond, plafond);
        QCOMPARE(l.TypeCalcul == TypeCalcul::CotisationBaseTaux ? l.MontantBase : l.MontantMaxi, autre);
        QCOMPARE(l.TauxPatronal, taux);
        if (!question.isEmpty() && question != QLatin1String("*")) {
            const DialogueAffiche& q = essai_.Boites().Affiches.at(0);
            QCOMPARE(q.texte, question);
            // The title pads the code to 8 characters.
            QCOMPARE(q.titre, QStringLiteral("Ligne de bulletins ") + ligne.Code.leftJustified(8));
            QCOMPARE(q.icone, IconeMessage::Question);
        }
    }

    // What a question shows is what Oui stores: the amounts to the cent,
    // and a reduction's rate worked out from them.
    void valeursDemandeesAuCentime()
    {
        // The old monthly SMIC is 12.02 × 151.67 ≈ 1823.07 and the new one 12.26 × 160 = 1961.6, a
        // ratio of about 1.076.
        EnrCotisation base = Ligne(QStringLiteral("CAVIMAC"), 0, TypeCalcul::CotisationBaseTaux, 0);
        base.MontantBase = 1867.06;
        EnrCotisation reduction = Ligne(QStringLiteral("RED"), 0, TypeCalcul::ReductionAuDelaPlancher, 0, 1000, 3000);
        reduction.MontantMaxi = 300;
        QList<EnrCaisse> caisses;
        QList<EnrCotisation> lignes = {
            base, reduction, Ligne(QStringLiteral("BORNES"), 0, TypeCalcul::CotisationTranche, 0, 1000, 3000)};
        // Three Oui in asking order: base, reduction, bounds.
        essai_.Boites().AttendreQuestion(true).AttendreQuestion(true).AttendreQuestion(true);
        PropagerValeursLegales(caisses, lignes, {PS, 12.02, 151.67}, {PS, 12.26, 160});
        QCOMPARE(essai_.Boites().Affiches.at(0).texte,
                 QStringLiteral("Faut-il changer la base de la cotisation « Ligne CAVIMAC » de 1\u00A0867,06 par "
                                "2\u00A0008,93 ?"));
        // All the digits: a fuzzy comparison would take a float a hair away
        // from the cent for it.
        auto chiffres = [](double v) { return QString::number(v, 'g', 17); };
        // 1867.06 × 1.076 gives 2008.93, stored rounded to the cent as shown.
        QCOMPARE(chiffres(lignes[0].MontantBase), chiffres(2008.93));
        for (const EnrCotisation& l : {lignes[1], lignes[2]}) {
            // Both lines scale 1000 and 3000 alike, to 1075.99 and 3227.96.
            QCOMPARE(chiffres(l.Plancher), chiffres(1075.99));
            QCOMPARE(chiffres(l.Plafond), chiffres(3227.96));
        }
        QCOMPARE(chiffres(lignes[1].MontantMaxi), chiffres(322.8));
        // The rate comes from the rounded amounts, not the unrounded ones.
        QCOMPARE(chiffres(lignes[1].TauxPatronal), chiffres(-322.8 / (3227.96 - 1075.99)));
    }

    // Every January the ceiling and the SMIC change together: what the
    // ceiling has just carried over stays tied to it.
    void janvier()
    {
        // Ceiling 4000 to 4100 and SMIC 10 to 10.5, ratio 1.05.
        QList<EnrCaisse> caisses = {Caisse(QStringLiteral("URSSAF"), PS)};
        QList<EnrCotisation> lignes = {
            Ligne(QStringLiteral("PLAF4"), 1, TypeCalcul::CotisationTranche, 0, 0, 4 * PS),
            Ligne(QStringLiteral("S6"), 1, TypeCalcul::CotisationTranche, TrancheLigne::FonctionDuSMIC, PS, 2 * PS),
            Ligne(QStringLiteral("LIBRE"), 0, TypeCalcul::CotisationTranche, 0, 0, 1500),
            Ligne(QStringLiteral("HORS"), 0, TypeCalcul::CotisationTranche, 0, 0, 2 * PS),
        };
        essai_.Boites().AttendreQuestion(true);   // LIBRE only
        PropagerValeursLegales(caisses, lignes, kAvant, {PS2, 10.5, 151.67});
        QCOMPARE(lignes[0].Plafond, 4 * PS2);
        // Bounds that are ceiling multiples follow the ceiling, not the SMIC, even on a line tied
        // to the SMIC.
        QCOMPARE(lignes[1].Plancher, PS2);
        QCOMPARE(lignes[1].Plafond, 2 * PS2);
        // The only line asked about: 1500 × 1.05 = 1575.
        QCOMPARE(lignes[2].Plafond, 1500 * 1.05);
        QCOMPARE(lignes[3].Plafond, 2 * PS2);   // no fund: the follow-up of the SMIC pass moves it
        QCOMPARE(essai_.Boites().Affiches.size(), 1);
        // The title ends with the code padded to 8 characters, here "LIBRE" and three spaces.
        QVERIFY(essai_.Boites().Affiches[0].titre.endsWith(QLatin1String("LIBRE   ")));
    }

    void anciennesValeursAbsentes_data()
    {
        QTest::addColumn<double>("ancienPlafond");
        QTest::addColumn<double>("ancienSMIC");
        // 0.3 rounds to a zero reference, so it fails like a plain zero.
        QTest::newRow("plafond nul") << 0.0 << 10.0;
        QTest::newRow("plafond minuscule") << 0.3 << 10.0;
        QTest::newRow("SMIC nul") << PS << 0.0;
    }
    void anciennesValeursAbsentes()
    {
        QFETCH(double, ancienPlafond);
        QFETCH(double, ancienSMIC);
        // URSSAF has a zero reference to tempt a division by the old ceiling.
        QList<EnrCaisse> caisses = {Caisse(QStringLiteral("URSSAF"), 0), Caisse(QStringLiteral("AUTRE"), PS)};
        QList<EnrCotisation> lignes = {
            Ligne(QStringLiteral("A"), 1, TypeCalcul::CotisationTranche, 0, 0, 0),
            Ligne(QStringLiteral("B"), 2, TypeCalcul::CotisationTranche, TrancheLigne::FonctionDuSMIC, 0, 1000),
            Ligne(QStringLiteral("C"), 0, TypeCalcul::ReductionEnDecaPlafond, 0, 0, 0)};
        lignes[2].MontantMaxi = 100;
        // With an old SMIC of zero no ratio exists, so no question is queued.
        if (ancienSMIC > 0)
            essai_.Boites().AttendreQuestion(true);
        PropagerValeursLegales(caisses, lignes, {ancienPlafond, ancienSMIC, 151.67}, {PS2, 11, 151.67});
        // Whatever was skipped, no value may come out infinite or NaN.
        for (const EnrCaisse& c : caisses)
            QVERIFY(std::isfinite(c.PlafondReference));
        for (const EnrCotisation& l : lignes)
            for (double v : {l.Plancher, l.Plafond, l.MontantBase, l.MontantMaxi, l.TauxPatronal})
                QVERIFY(std::isfinite(v));
        if (ancienSMIC == 0)
            QCOMPARE(lignes[1].Plafond, 1000.0);
    }

    // On the dossier's files: the records that change, each with the bytes
    // read from its file and those it takes, and nothing written yet.
    void surLesFichiersDuDossier()
    {
        // Records are stored back to back with no header, so the first record is the first
        // Longueur bytes.
        const QByteArray caisses =
            Caisse(QStringLiteral("URSSAF"), PS).Encoder() + Caisse(QStringLiteral("AUTRE"), 1).Encoder();
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Caisses.")), caisses);
        const QByteArray ligneAutre = Ligne(QStringLiteral("AUTRE"), 2, TypeCalcul::CotisationTranche, 0, 0, 7).Encoder();
        const QByteArray lignes = Ligne(QStringLiteral("T1"), 1, TypeCalcul::CotisationTranche, 1).Encoder() + ligneAutre;
        // The dossier's funds and lines are read from these two file names.
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")), lignes);
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QVERIFY(OuvrirFichier(kFichierCotisations));
        QList<ChangementEnregistrement> changements;
        // Only URSSAF (reference 4000) and T1 (tranche 1, up to one reference) change; AUTRE with
        // reference 1 and its line with plafond 7 stay unchanged.
        QVERIFY(PreparerPropagationDossier(kAvant, {PS2, 10, 151.67}, &changements));
        QCOMPARE(changements.size(), 2);
        QCOMPARE(changements[0].fichier, int(kFichierCaisses));
        QCOMPARE(changements[0].numero, qint64(1));
        // The record as read, byte for byte, so it can be compared or restored later.
        QCOMPARE(changements[0].avant, caisses.left(EnrCaisse::Longueur));
        QCOMPARE(EnrCaisse::Decoder(changements[0].apres).PlafondReference, PS2);
        QCOMPARE(changements[1].fichier, int(kFichierCotisations));
        QCOMPARE(changements[1].numero, qint64(1));
        QCOMPARE(changements[1].avant, lignes.left(EnrCotisation::Longueur));
        QCOMPARE(EnrCotisation::Decoder(changements[1].apres).Plafond, PS2);
        // Preparing writes nothing: after closing, both files still hold their old bytes.
        FermerFichiersDossier();
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Caisses."))), caisses);
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1."))), lignes);
    }

private:
    // A temporary dossier with scripted dialog boxes, rebuilt in init and released in cleanup.
    Essai::DossierDEssai essai_;
};

// The tests need Qt's event loop and locale but no widgets.
QTEST_GUILESS_MAIN(TestPropagation)
#include "test_propagation.moc"
