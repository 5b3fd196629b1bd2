#pragma once
// The codes a line type carries and the payslip computation decides on: the
// calculation type (how a line's amounts are worked out) and the base code
// (what its base is taken from), as the line-type and payslip-line records
// store them; and the place of each total in the stored payslip's Totaux.

namespace TypesCalcul {
constexpr int CotisationForfaitaire = 0;   // 00 "Forfait.": a typed or flat base times both rates
constexpr int MontantsForfaitaires = 1;    // 01 "Forfait.": both amounts given, no rate
constexpr int TauxTranche = 11;            // 11 "Taux en %": the base within the tranche times both rates
constexpr int ComplementAssiette = 12;     // 12 what the pay lacks to reach the ceiling, times both rates
constexpr int TauxVariable = 13;           // 13 employer rate between a floor and a ceiling rate
constexpr int CotisationHoraire = 15;      // 15 a quantity times rates in currency per unit
constexpr int ReductionCroissante = 21;    // 21 reduction growing from the floor
constexpr int ReductionDegressive = 22;    // 22 reduction decreasing to the ceiling
constexpr int ReductionGenerale = 23;      // 23 the general reduction on SMIC-based limits
constexpr int CotisationPlafonnee = 24;    // 24 employee contribution capped at the social-security ones
constexpr int AssietteFormateur = 31;      // 31 contribution on the trainers' flat base
constexpr int Remuneration = 50;           // 50 an amount of pay
constexpr int ElementNonSoumis = 51;       // 51 an amount not subject to contributions
constexpr int RemunerationQuantite = 55;   // 55 hours or days times a rate in currency
constexpr int NonSoumisPourcentage = 56;   // 56 not subject: a base times a rate in %
constexpr int NonSoumisQuantite = 57;      // 57 not subject: a base times a rate in currency
constexpr int RemunerationSurBase = 58;    // 58 a base by base code times a rate in %; not in the totals' sixth
constexpr int RemunerationPourcentage = 59;// 59 a base times a rate in %
constexpr int RemunerationAllegement = 60; // 60 hours under the special relief times an hourly rate
} // namespace TypesCalcul

namespace BasesCotisation {
constexpr int MontantSaisi = 0;                  // 00 the line's own base amount
constexpr int BruteAbattue = 1;                  // 01 "R. brute 1": gross less the abatement
constexpr int AssietteCSG = 2;                   // 02 "CSG-CRDS"
constexpr int Brute = 3;                         // 03 "R. brute"
constexpr int RemunerationHeuresSpeciales = 4;   // 04 "R. h spéciales": the special-relief pay
constexpr int RemunerationHeuresNormales = 6;    // 06 "R. h normales": gross less the special-relief pay
constexpr int BruteHorsType58 = 7;               // 07 "R. brute": gross without the type-58 lines
constexpr int BaseForfaitaireCSG = 8;            // 08 the flat base plus the employer share in the CSG base
constexpr int Nette = 11;                        // 11 "R. nette": gross plus employee contributions
constexpr int NetAPayer = 21;                    // 21 "Net à payer"
constexpr int Heures = 30;                       // 30 the hours paid
constexpr int HeuresSpeciales = 31;              // 31 "h spéciales": the hours beyond the monthly hours
} // namespace BasesCotisation

// Elements of the stored payslip's Totaux. Its last element is not the last
// running total of the payslip being entered: it is set at validation.
namespace ElementsTotaux {
constexpr int RemunerationSoumise = 0;     // "LF-RSC"
constexpr int CotisationsSalariales = 1;   // "LF-COT", employee column
constexpr int CotisationsPatronales = 2;   // "LF-COT", employer column
constexpr int NonSoumis = 3;               // "LF-RHC"
constexpr int Imposable = 4;               // "LF-RIM"
constexpr int ImposableCumule = 5;         // taxable pay of the employee's year up to this payslip
constexpr int Nombre = 6;
} // namespace ElementsTotaux
