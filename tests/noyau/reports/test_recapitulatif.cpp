// The summary of a period: the general view's rows, their order and the
// totals that reconcile with the payslips' nets, and the by-contribution
// view, on a small dossier built in code.
#include "DossierRapports.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reports/Recapitulatif.h"

#include <QTest>

using namespace Essai;

// Registered so a selection can be a QTest data column.
Q_DECLARE_METATYPE(SelectionRecapitulatif)

namespace {

// Amounts.
QString M(double v)
{
    return FormaterNombre(v, QStringLiteral("#,##0.00"));
}
// Rates, with three decimals.
QString T(double v)
{
    return FormaterNombre(v, QStringLiteral("0.000"));
}
// Hours and bases in the by-contribution view.
QString D(double v)
{
    return FormaterNombre(v, QStringLiteral("0.00"));
}

// By default: every employee, no contribution code, the general view.
SelectionRecapitulatif Selection(int mois0, const char* annee0, int mois1, const char* annee1, int salarie = 0,
                                 const QString& code = QString(), bool parCotisation = false)
{
    SelectionRecapitulatif s;
    s.Periode = {mois0, QString::fromLatin1(annee0), mois1, QString::fromLatin1(annee1)};
    s.NumeroSalarie = salarie;
    s.CodeCotisation = code;
    s.VueParCotisation = parCotisation;
    return s;
}

// Cells 1, 2, 3, 4, 5, 6, 7, 8 of a row joined by "|".
QString Ligne(const LigneRecapitulatif& r)
{
    return Cellules(r.Cellules);
}

// Every row of both views with its key and flags, and the totals to the
// last bit: two summaries that give the same texts are the same.
QStringList Tout(const Recapitulatif& r)
{
    QStringList t;
    for (const auto* vue : {&r.General, &r.ParCotisation})
        for (const LigneRecapitulatif& l : *vue)
            t << Cellules(l.Cellules) + QLatin1Char('|') + l.Cle
                     + QStringLiteral("|%1%2%3").arg(l.Gras).arg(l.Totaux).arg(l.DeuxLignes);
    const TotauxRecapitulatif& x = r.Totaux;
    // 17 significant digits print a double exactly, so two summaries whose totals differ in any
    // bit give different texts.
    for (double v : {x.RemunerationsSoumises, x.NonSoumis, x.NetAPayer, x.Imposable, x.CotisationsSalariales,
                     x.CotisationsPatronales})
        t << QString::number(v, 'g', 17);
    return t;
}

// How the payslip lines are laid out in their file, which must change no
// figure of the summary.
enum class Disposition { Ordre, Envers, Espacees, SansLigne, CodesNul };

// Writes the dossier's lines again, laid out as `d` says, and the payslips'
// line numbers to match. Lines that belong to no payslip are ones no
// summary may count.
void Redisposer(Disposition d)
{
    const int nbBulletins = LeDossier().NbBulletins;
    QVector<EnrBulletin> bulletins(nbBulletins);
    QVector<QByteArray> lignes(nbBulletins);
    for (int n = 0; n < nbBulletins; ++n) {
        QVERIFY(LireEnr(kFichierBulletins, n + 1, &bulletins[n]));
        const EnrBulletin& b = bulletins[n];
        // A payslip's lines run from PremiereLigne to DerniereLigne inclusive, hence the + 1 in
        // the count.
        QVERIFY(LireEnregistrements(kFichierLignesCotisations, b.PremiereLigne, b.DerniereLigne - b.PremiereLigne + 1,
                                    &lignes[n]));
    }
    EnrCotisation etrangere;
    etrangere.Code = QStringLiteral("MALADIE");
    etrangere.Libelle = QStringLiteral("Ligne d'aucun bulletin");
    // Large amounts, so any foreign line wrongly counted would change the totals visibly.
    etrangere.MontantBase = 1e6;
    etrangere.MontantSalarial = -1e5;
    etrangere.MontantPatronal = -2e5;
    QVector<int> ordre;
    for (int n = 0; n < nbBulletins; ++n)
        ordre << (d == Disposition::Envers ? nbBulletins - 1 - n : n);
    QByteArray fichier;
    for (int i = 0; i < ordre.size(); ++i) {
        const int n = ordre[i];
        // Gaps of lines of no payslip, one wider than a read of neighbours spans.
        if (d == Disposition::Espacees)
            for (int k = 0; k < (i == 1 ? 200 : 3); ++k)
                fichier += etrangere.Encoder();
        QByteArray propres = lignes[n];
        if (d == Disposition::CodesNul)
            // Codes written short by an older program: NULs where blanks are now.
            for (int k = 0; k < propres.size(); k += EnrCotisation::Longueur)
                for (int j = EnrCotisation::LongueurCode - 1; j >= 0 && propres[k + j] == ' '; --j)
                    propres[k + j] = '\0';
        bulletins[n].PremiereLigne = static_cast<qint32>(fichier.size() / EnrCotisation::Longueur + 1);
        fichier += propres;
        bulletins[n].DerniereLigne = static_cast<qint32>(fichier.size() / EnrCotisation::Longueur);
        // A copy of the second payslip for employee 2, with zero totals and DerniereLigne one
        // below PremiereLigne, so zero lines. It is written after the last existing payslip.
        if (d == Disposition::SansLigne && i == 1) {
            // A payslip without lines in the period, between two that have some.
            EnrBulletin vide = bulletins[n];
            vide.NumeroSalarie = 2;
            vide.Totaux = {};
            vide.DerniereLigne = vide.PremiereLigne - 1;
            QVERIFY(EcrireEnr(kFichierBulletins, nbBulletins + 1, vide));
        }
    }
    // A foreign line after the last payslip's lines too.
    fichier += etrangere.Encoder();
    QVERIFY(EcrireEnregistrements(kFichierLignesCotisations, 1, fichier));
    for (int n = 0; n < nbBulletins; ++n)
        QVERIFY(EcrireEnr(kFichierBulletins, n + 1, bulletins[n]));
}

} // namespace

Q_DECLARE_METATYPE(Disposition)

class TestRecapitulatif : public QObject {
    Q_OBJECT

    EssaiRapports essai;
    // The dossier built in code by EssaiRapports.
    DossierRapports& dossier = essai.dossier;

private slots:
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    // Cells are: code, label, base, employee rate, employee amount, employer rate, employer
    // amount, total.
    void general_lignes_et_ordre()
    {
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 1, "2025"));
        QCOMPARE(int(r.etat), int(Recapitulatif::Etat::Calcule));
        QCOMPARE(r.TextePeriode, QStringLiteral("Janvier 2025"));
        // Lines group under their funds, with fund totals, the grand totals, what is not subject
        // and the two final totals. Here the grand employee total is -80 - 10 - 26.25 - 50 =
        // -166.25, and the employer total is -120 - 20 - 455 + 300 = -295.
        const QStringList attendu = {
            QStringLiteral("SALBASE|Salaire de base|||%1|||%1").arg(M(3500)),
            QStringLiteral("|Rémunérations soumises à cotisations|||%1|||").arg(M(3500)),
            QStringLiteral("RETRAIT|Retraite complémentaire|%1|%2|%3|%4|%5|%6")
                .arg(M(2000), T(4), M(-80), T(6), M(-120), M(-200)),
            QStringLiteral("|Totaux Retraite AGIRC|||%1||%2|%3").arg(M(-80), M(-120), M(-200)),
            // The line type deleted since: counted under its stored code and label, in its stored fund.
            QStringLiteral("ANCIEN|Prime supprimée|%1|%2|%3|%4|%5|%6")
                .arg(M(1500), T(0.6667), M(-10), T(1.3333), M(-20), M(-30)),
            QStringLiteral("MALADIE|Assurance maladie|%1|%2|%3|%4|%5|%6")
                .arg(M(3500), T(0.75), M(-26.25), T(13), M(-455), M(-481.25)),
            QStringLiteral("RGCP|Réduction générale|||||%1|%1").arg(M(300)),
            QStringLiteral("|Totaux URSSAF Ile-de-France|||%1||%2|%3").arg(M(-36.25), M(-175), M(-211.25)),
            // A contribution without a fund has its own totals.
            QStringLiteral("CSGNF|CSG non déductible|%1|%2|%3|||%3").arg(M(1900), T(50.0 / 19), M(-50)),
            QStringLiteral("|Totaux sans caisse|||%1|||%1").arg(M(-50)),
            QStringLiteral("|Grands totaux des cotisations|||%1||%2|%3").arg(M(-166.25), M(-295), M(-461.25)),
            QStringLiteral("TRANSP|Frais de transport|||%1|||%1").arg(M(50)),
            QStringLiteral("|Eléments NON soumis à cotisations|||%1|||").arg(M(50)),
            QStringLiteral("|TOTAL DES NETS A PAYER|||%1|||").arg(M(3383.75)),
            QStringLiteral("|Total imposable|||%1|||").arg(M(3333.75)),
        };
        QStringList lignes;
        for (const LigneRecapitulatif& l : r.General)
            lignes << Ligne(l);
        QCOMPARE(lignes, attendu);
        QStringList gras;
        for (const LigneRecapitulatif& l : r.General)
            if (l.Gras)
                gras << l.Cellules[1];
        // The bold rows are the eight with no code: the subtotals and totals, the first being the
        // remuneration subtotal.
        QCOMPARE(gras.size(), 8);
        QVERIFY(gras.first().startsWith(QStringLiteral("Rémunérations")));
    }

    void general_concorde_avec_les_nets_data()
    {
        QTest::addColumn<SelectionRecapitulatif>("selection");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("salarie");
        QTest::newRow("janvier") << Selection(1, "2025", 1, "2025") << "202501" << "202501" << 0;
        QTest::newRow("deux mois") << Selection(1, "2025", 2, "2025") << "202501" << "202502" << 0;
        // Bounds given in reverse still cover December 2024 to February 2025.
        QTest::newRow("a l'envers") << Selection(2, "2025", 12, "2024") << "202412" << "202502" << 0;
        QTest::newRow("un salarie") << Selection(12, "2024", 2, "2025", 1) << "202412" << "202502" << 1;
        QTest::newRow("aucun bulletin") << Selection(1, "2030", 1, "2030") << "203001" << "203001" << 0;
    }
    // The net must match the payslips' own nets over the same periods and employee, and equal
    // subject pay plus employee contributions plus what is not subject.
    void general_concorde_avec_les_nets()
    {
        QFETCH(SelectionRecapitulatif, selection);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(int, salarie);
        const Recapitulatif r = CalculerRecapitulatif(selection);
        const TotauxRecapitulatif& t = r.Totaux;
        QCOMPARE(M(t.NetAPayer), M(dossier.Nets(debut, fin, salarie)));
        QCOMPARE(M(t.RemunerationsSoumises + t.CotisationsSalariales + t.NonSoumis), M(t.NetAPayer));
        // The rows shown add up the same way: every line is in one row.
        double lignes = 0;
        for (const LigneRecapitulatif& l : r.General)
            if (!l.Gras)
                lignes += NombreOuZero(l.Cellules[4]);
        QCOMPARE(M(lignes), M(t.NetAPayer));
        QCOMPARE(r.General.last().Cellules[1], QStringLiteral("Total imposable"));
        if (debut == QStringLiteral("203001"))
            QCOMPARE(r.General.size(), 5);
    }

    void disposition_des_lignes_sans_effet_data()
    {
        QTest::addColumn<Disposition>("disposition");
        QTest::newRow("dans l'ordre") << Disposition::Ordre;
        QTest::newRow("a l'envers") << Disposition::Envers;
        QTest::newRow("espacees") << Disposition::Espacees;
        QTest::newRow("bulletin sans ligne") << Disposition::SansLigne;
        QTest::newRow("codes finis par des NUL") << Disposition::CodesNul;
    }
    // Each summary is computed before and after the lines are laid out again, and compared down to
    // the last bit of every total.
    void disposition_des_lignes_sans_effet()
    {
        QFETCH(Disposition, disposition);
        const QList<SelectionRecapitulatif> selections = {
            Selection(12, "2024", 2, "2025"),
            Selection(1, "2025", 2, "2025", 1),
            Selection(1, "2025", 2, "2025", 0, QStringLiteral("MALADIE"), true),
            Selection(12, "2024", 2, "2025", 0, QStringLiteral("RGCP"), true),
            Selection(1, "2025", 1, "2025", 0, QStringLiteral("ANCIEN")),
        };
        QList<QStringList> avant;
        for (const SelectionRecapitulatif& s : selections)
            avant << Tout(CalculerRecapitulatif(s));
        Redisposer(disposition);
        // A failed check inside Redisposer only returned from it, so the test is stopped here.
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < selections.size(); ++i)
            QCOMPARE(Tout(CalculerRecapitulatif(selections[i])), avant[i]);
    }

    // CSGNF is type 7; its fund is set to 9, past the funds file.
    void caisse_disparue_comptee_sans_caisse()
    {
        // A fund number beyond the funds file is never used as an index.
        EnrCotisation type;
        QVERIFY(LireEnr(kFichierCotisations, 7, &type));
        QCOMPARE(type.Code.trimmed(), QStringLiteral("CSGNF"));
        type.Caisse = 9;
        QVERIFY(EcrireEnr(kFichierCotisations, 7, type));
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 1, "2025"));
        // CSGNF keeps its place and still totals under "Totaux sans caisse", and the employee
        // total is unchanged.
        QCOMPARE(r.General[8].Cellules[0], QStringLiteral("CSGNF"));
        QCOMPARE(r.General[9].Cellules[1], QStringLiteral("Totaux sans caisse"));
        QCOMPARE(M(r.Totaux.CotisationsSalariales), M(-166.25));
    }

    // The period text keeps the order given, while the rows are those of the same period given in
    // order.
    void periode_a_l_envers_garde_son_texte()
    {
        const Recapitulatif avant = CalculerRecapitulatif(Selection(1, "2025", 2, "2025"));
        const Recapitulatif envers = CalculerRecapitulatif(Selection(2, "2025", 1, "2025"));
        QCOMPARE(envers.TextePeriode, QStringLiteral("Février 2025 à Janvier 2025"));
        QCOMPARE(envers.General.size(), avant.General.size());
        for (int i = 0; i < avant.General.size(); ++i)
            QCOMPARE(Ligne(envers.General[i]), Ligne(avant.General[i]));
    }

    // MALADIE in January: one row per payslip, then the totals row.
    void par_cotisation_ordre_et_zeros_blancs()
    {
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 1, "2025", 0, QStringLiteral("MALADIE"), true));
        QCOMPARE(r.ParCotisation.size(), 3);
        // Payslip 1 is E002's: the rows go by period, then employee code.
        QCOMPARE(Ligne(r.ParCotisation[0]),
                 QStringLiteral("E001\nMALADIE|DUPONT Jean (Janvier 2025)\nAssurance maladie|%1|%2|%3|%4|%5|%6")
                     .arg(D(120), M(1500), T(0.75), M(-11.25), T(13), M(-195)));
        // The key, period then employee code, is what orders the rows.
        QCOMPARE(r.ParCotisation[0].Cle, QStringLiteral("202501E001"));
        QCOMPARE(r.ParCotisation[1].Cellules[0], QStringLiteral("E002\nMALADIE"));
        const LigneRecapitulatif& totaux = r.ParCotisation[2];
        // Totals add the hours (120 + 151.67) and the amounts, and leave the rate cells empty.
        QCOMPARE(Ligne(totaux), QStringLiteral("|TOTAUX|%1|%2||%3||%4").arg(D(271.67), M(3500), M(-26.25), M(-455)));
        QVERIFY(totaux.Totaux && totaux.Gras && !totaux.DeuxLignes);
        // The general view is computed too.
        QCOMPARE(r.General.size(), 15);
    }

    void par_cotisation_reduction_generale()
    {
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 2, "2025", 0, QStringLiteral("RGCP"), true));
        QCOMPARE(r.ParCotisation.size(), 3);
        // Hours without the special-relief hours; two bases; the coefficient.
        QCOMPARE(Ligne(r.ParCotisation[0]),
                 QStringLiteral("E001\nRGCP|DUPONT Jean (Janvier 2025)\nRéduction générale|%1|%2\n%3|||%4|%5")
                     .arg(D(100), D(1500), D(1250), T(0.2), M(300)));
        // A 100 % abatement leaves the first base at 0: no coefficient.
        QCOMPARE(Ligne(r.ParCotisation[1]),
                 QStringLiteral("E001\nRGCP|DUPONT Jean (Février 2025)\nRéduction générale|%1|%2\n%2||||%3")
                     .arg(D(100), D(0), M(100)));
        const LigneRecapitulatif& totaux = r.ParCotisation[2];
        // Totals sum each base separately (1500 + 0 and 1250 + 0) and give 300 + 100 = 400.
        QCOMPARE(Ligne(totaux), QStringLiteral("|TOTAUX|%1|%2\n%3||||%4").arg(D(200), M(1500), M(1250), M(400)));
        QVERIFY(totaux.DeuxLignes);
    }

    void cotisation_inconnue_data()
    {
        QTest::addColumn<QString>("code");
        // A code no line or type holds, one found only in stored lines, and an empty one.
        QTest::newRow("absente") << "NEXISTE";
        QTest::newRow("supprimee depuis") << "ANCIEN";
        QTest::newRow("vide") << "";
    }
    void cotisation_inconnue()
    {
        QFETCH(QString, code);
        essai.Boites().AttendreMessage();
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 1, "2025", 0, code, true));
        // The by-contribution view refuses all three codes and leaves both views empty, though the
        // period text is still set.
        QCOMPARE(int(r.etat), int(Recapitulatif::Etat::CotisationInconnue));
        QVERIFY(r.General.isEmpty() && r.ParCotisation.isEmpty());
        QCOMPARE(r.TextePeriode, QStringLiteral("Janvier 2025"));
        // The general view still computes with a code nobody holds.
        const Recapitulatif general = CalculerRecapitulatif(Selection(1, "2025", 1, "2025", 0, code, false));
        // Asked for the general view, the same codes still compute, with one by-contribution row,
        // or two for ANCIEN.
        QCOMPARE(general.ParCotisation.size(), code == QStringLiteral("ANCIEN") ? 2 : 1);
    }

    void bulletin_hors_du_fichier_des_lignes()
    {
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, 1, &b));
        b.DerniereLigne = 999;
        QVERIFY(EcrireEnr(kFichierBulletins, 1, b));
        essai.Boites().AttendreMessage();
        const Recapitulatif r = CalculerRecapitulatif(Selection(1, "2025", 1, "2025"));
        // The summary stops with a read failure and no rows instead of counting part of the
        // payslip.
        QCOMPARE(int(r.etat), int(Recapitulatif::Etat::LectureImpossible));
        QVERIFY(r.General.isEmpty());
    }

    void positions_des_champs_lus_bruts()
    {
        // The passes read lines at these positions: they must be the layout's.
        EnrCotisation e = TypeLigne(QStringLiteral("CODE1234"), QStringLiteral("Libellé"), 23, 7, 6);
        // The five values go, in order, to the base, employee amount, employer amount, employee
        // rate and employer rate.
        e = LignePayee(e, 1.5, 2.5, 3.5, 4.5, 5.5);
        const QByteArray o = e.Encoder();
        using C = EnrCotisation;
        using namespace ChampsEnr;
        QCOMPARE(o.mid(C::PositionCode, C::LongueurCode), QByteArray("CODE1234"));
        // The label is padded with blanks to its 40 bytes.
        QCOMPARE(Texte(o.constData(), C::PositionLibelle, C::LongueurLibelle), e.Libelle.leftJustified(40));
        QCOMPARE(Entier16(o.constData(), C::PositionCaisse), qint16(7));
        QCOMPARE(Entier16(o.constData(), C::PositionTypeCalcul), qint16(23));
        QCOMPARE(Entier16(o.constData(), C::PositionBaseCotisation), qint16(6));
        QCOMPARE(Reel(o.constData(), C::PositionMontantBase), 1.5);
        QCOMPARE(Reel(o.constData(), C::PositionMontantSalarial), 2.5);
        QCOMPARE(Reel(o.constData(), C::PositionMontantPatronal), 3.5);
        QCOMPARE(Reel(o.constData(), C::PositionTauxSalarial), 4.5);
        QCOMPARE(Reel(o.constData(), C::PositionTauxPatronal), 5.5);
    }

    void cles_comparees_octet_par_octet()
    {
        // "É" (0xC9) sorts after "Z" in the code page, whatever the locale says.
        QVERIFY(CleAvant(QStringLiteral("Z"), QStringLiteral("É")));
        // Byte order puts every capital before every small letter: 'B' is 0x42 and 'a' is 0x61.
        QVERIFY(CleAvant(QStringLiteral("B"), QStringLiteral("a")));
        QVERIFY(!CleAvant(QStringLiteral("a"), QStringLiteral("B")));
    }
};

QTEST_GUILESS_MAIN(TestRecapitulatif)
#include "test_recapitulatif.moc"
