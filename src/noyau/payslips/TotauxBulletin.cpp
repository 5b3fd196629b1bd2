/*
 * Turns a payslip's rows into its totals and lays the rows out by section. CalculerTotaux makes
 * one pass over the non-total rows and routes each one, by the family of its calculation type,
 * into the sums, the CSG-CRDS base and the relief figures. It stores the totals, then writes the
 * rounded sums into the total rows and the net. RangerLignes rebuilds the row list in section
 * order and recolours every row. Neither reads the other's result, so the order of rows does not
 * change the sums.
 */
#include "noyau/payslips/TotauxBulletin.h"

#include "noyau/common/CodesCalcul.h"

namespace {

// Part of a remuneration or non-subject element that enters the CSG-CRDS
// base: "O" after the abatement, "o" in full.
void AjouterBaseCSG(TotauxBulletin& t, const LigneBulletin& l, const std::optional<double>& abattement)
{
    // With the 'O' mark and no abatement rate in the header, the row adds nothing; any other mark
    // leaves the base alone. Example: 1000 with a rate of 1.75 adds 982.50.
    if (l.InclusBaseCSG == QLatin1Char('O')) {
        if (abattement)
            t.AssietteCSG += l.MontantSalarial * (100 - *abattement) / 100;
    } else if (l.InclusBaseCSG == QLatin1Char('o')) {
        t.AssietteCSG += l.MontantSalarial;
    }
}

// Adds a contribution's employer share to the CSG-CRDS base and keeps it apart in
// PartPatronaleCSG, with the same marks and the same skip when there is no rate. Example: -50 at
// 1.75 gives a part of -49.125, so both sums grow by 49.125.
void AjouterPartPatronaleCSG(TotauxBulletin& t, const LigneBulletin& l, const std::optional<double>& abattement)
{
    // Employer amounts are negative: the share enters the base as a positive amount.
    double part = 0;
    if (l.PartPatronaleBaseCSG == QLatin1Char('O')) {
        if (!abattement)
            return;
        part = l.MontantPatronal * (100 - *abattement) / 100;
    } else if (l.PartPatronaleBaseCSG == QLatin1Char('o')) {
        part = l.MontantPatronal;
    } else {
        return;
    }
    t.AssietteCSG -= part;
    t.PartPatronaleCSG -= part;
}

} // namespace

void CalculerTotaux(BulletinEnCours& bulletin)
{
    // Starting from a default TotauxBulletin means a row removed since the last pass no longer
    // counts anywhere.
    TotauxBulletin t;
    SommesBulletin& s = t.Sommes;
    const std::optional<double>& abattementCSG = bulletin.Entete.TxAbattementCSG;
    for (const LigneBulletin& l : bulletin.Lignes) {
        // Total rows are outputs of this function; summing them would count their amounts twice.
        if (l.EstTotal())
            continue;
        switch (GroupeDuType(l.TypeCalcul)) {
        case GroupeCalcul::Cotisation:
            s.CotisationsSalariales += l.MontantSalarial;
            s.CotisationsPatronales += l.MontantPatronal;
            AjouterPartPatronaleCSG(t, l, abattementCSG);
            if (l.CotisSalarialeSS == QLatin1Char('O'))
                t.CotisSalarialesSS -= l.MontantSalarial;
            break;
        case GroupeCalcul::Remuneration:
            s.RemunerationSoumise += l.MontantSalarial;
            AjouterBaseCSG(t, l, abattementCSG);
            // Relief rows also count as remuneration subject to contributions; their base goes
            // into HeuresAllegement.
            if (l.TypeCalcul == TypesCalcul::RemunerationAllegement) {
                t.MontantAllegement += l.MontantSalarial;
                t.HeuresAllegement += l.MontantBase;
            }
            if (l.TypeCalcul != TypesCalcul::RemunerationSurBase)
                s.RemunerationHorsType58 += l.MontantSalarial;
            break;
        case GroupeCalcul::NonSoumis:
            s.NonSoumis += l.MontantSalarial;
            AjouterBaseCSG(t, l, abattementCSG);
            break;
        case GroupeCalcul::Aucun:
            // A row of no family counts nowhere, not even as taxable.
            continue;
        }
        // Only rows of the three families get here; the FiscalDeductible flag alone decides
        // whether the employee amount is taxable.
        if (l.FiscalDeductible)
            s.Imposable += l.MontantSalarial;
    }
    // The expenses abatement is taken on the remuneration subject to contributions: a rate of 10
    // with 2000 subject removes 200 from the taxable sum.
    if (bulletin.Entete.TxAbattementFraisProfessionnels)
        s.Imposable -= *bulletin.Entete.TxAbattementFraisProfessionnels * s.RemunerationSoumise / 100;
    // The totals are stored before NetAPayer runs, so whatever it reads of bulletin.Totaux is this
    // pass's.
    bulletin.Totaux = t;

    const double net = bulletin.NetAPayer();
    // Each total row is matched by status, so every row of that status gets the value. The sums
    // stay unrounded in Totaux; only the rows and Remuneration go through Montant2.
    for (LigneBulletin& l : bulletin.Lignes) {
        switch (l.Statut) {
        case StatutLigne::TotalRSC:
            l.MontantSalarial = Montant2(s.RemunerationSoumise);
            break;
        case StatutLigne::TotalRHC:
            l.MontantSalarial = Montant2(s.NonSoumis);
            break;
        case StatutLigne::TotalNAP:
            l.MontantSalarial = Montant2(net);
            break;
        case StatutLigne::TotalRIM:
            l.MontantSalarial = Montant2(s.Imposable);
            break;
        case StatutLigne::TotalCOT:
            l.MontantSalarial = Montant2(s.CotisationsSalariales);
            l.MontantPatronal = Montant2(s.CotisationsPatronales);
            break;
        default:
            break;
        }
    }
    bulletin.Remuneration = Montant2(net);
}

// The vector is assigned only at the end because `avant` refers to bulletin.Lignes and both
// lambdas read it throughout.
void RangerLignes(BulletinEnCours& bulletin)
{
    const QVector<LigneBulletin>& avant = bulletin.Lignes;
    QVector<LigneBulletin> apres;
    apres.reserve(avant.size());

    auto section = [&](GroupeCalcul groupe) {
        for (const LigneBulletin& l : avant)
            if (!l.EstTotal() && GroupeDuType(l.TypeCalcul) == groupe)
                apres.append(l);
    };
    // Only the first row of a status is taken; later duplicates are dropped, and a missing total
    // row is not created.
    auto total = [&](StatutLigne statut) {
        for (const LigneBulletin& l : avant)
            if (l.Statut == statut) {
                apres.append(l);
                return;
            }
    };

    section(GroupeCalcul::Remuneration);
    total(StatutLigne::TotalRSC);
    section(GroupeCalcul::Cotisation);
    total(StatutLigne::TotalCOT);
    section(GroupeCalcul::NonSoumis);
    // Rows of no family are the user's data all the same: they stay, apart.
    section(GroupeCalcul::Aucun);
    total(StatutLigne::TotalRHC);
    total(StatutLigne::TotalNAP);
    total(StatutLigne::TotalRIM);

    // Flags and colours are reset on every row, so a row whose type now has a family loses its
    // HorsSection mark and tint.
    for (LigneBulletin& l : apres) {
        l.HorsSection = false;
        l.Gras = l.EstTotal();
        if (l.EstTotal()) {
            l.FondCode = CouleurTotal;
            l.FondMontants = CouleurTotal;
        } else if (GroupeDuType(l.TypeCalcul) == GroupeCalcul::Aucun) {
            l.HorsSection = true;
            l.FondCode = CouleurHorsSection;
            l.FondMontants = CouleurHorsSection;
        } else {
            l.FondCode = l.Statut == StatutLigne::Forcee ? CouleurCodeForcee : CouleurCodeLigne;
            l.FondMontants = 0;
        }
    }
    bulletin.Lignes = apres;
}
