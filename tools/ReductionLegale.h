#pragma once
// The 2026 general reduction of employer contributions (réduction générale
// dégressive unique, employers of fewer than 50) as the law computes it, for
// the sample dossier: no calculation type of the program draws its curve,
// so the sample forces the two reduction lines to these amounts, as the
// help tells a clerk to do.
//
// The coefficient is taken on the year to date: the year's pay against the
// SMIC of the year's hours; each month takes the year's reduction to date
// less what the earlier months took, so that the year's total is the law's.
#include "noyau/platform/Nombres.h"

#include <algorithm>
#include <cmath>

namespace {

namespace ReductionLegale {
constexpr double Tmin = 0.0200;
constexpr double Tdelta = 0.3781;
constexpr double Puissance = 1.75;
constexpr double SortieEnSmic = 3;   // no reduction from 3 SMIC on
// The share of the maximum coefficient charged to the AGIRC-ARRCO.
constexpr double MaxiRetraite = 0.0601;
} // namespace ReductionLegale

// C = Tmin + Tdelta x [1/2 x (3 x SMIC / pay - 1)]^1.75, to four decimals,
// at most Tmin + Tdelta, 0 from 3 SMIC.
inline double CoefficientReductionLegale(double remuneration, double smic)
{
    using namespace ReductionLegale;
    if (remuneration <= 0 || remuneration >= SortieEnSmic * smic)
        return 0;
    const double c = Tmin + Tdelta * std::pow((SortieEnSmic * smic / remuneration - 1) / 2, Puissance);
    return std::min(ArrondirDecimal(c, 4), Tmin + Tdelta);
}

// One month's reduction, split between the two funds' lines.
struct ReductionDuMois {
    double Urssaf = 0;
    double Retraite = 0;
};

// One employee's year, month after month.
class CumulReductionLegale {
public:
    // The month's pay and the SMIC of its hours paid.
    ReductionDuMois Mois(double remuneration, double smic)
    {
        remuneration_ += remuneration;
        smic_ += smic;
        const double annee = ArrondirDecimal(CoefficientReductionLegale(remuneration_, smic_) * remuneration_, 2);
        const double mois = ArrondirDecimal(annee - pris_, 2);
        pris_ = annee;
        ReductionDuMois r;
        using namespace ReductionLegale;
        r.Retraite = ArrondirDecimal(mois * MaxiRetraite / (Tmin + Tdelta), 2);
        r.Urssaf = ArrondirDecimal(mois - r.Retraite, 2);
        return r;
    }

private:
    double remuneration_ = 0, smic_ = 0, pris_ = 0;
};

} // namespace
