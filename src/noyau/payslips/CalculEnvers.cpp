/*
 * Finds the amount of the payslip's first line that yields a target net by running the whole
 * payslip computation again for each trial, all inside one Portee so that line types and earlier
 * payslips are read only once. CalculerEnvers first checks that the first row leaves its amount or
 * hourly rate free, then runs rounds of three trials: two known amounts and the secant estimate
 * between them. The lambda `essayer` clamps each amount, counts the trial and keeps the closest
 * net seen so far. After the loop, the best amount is computed again unless it was the last one
 * tried, so the payslip is left showing it.
 */
#include "noyau/common/Catalogue.h"
#include "noyau/payslips/CalculEnvers.h"

#include "noyau/common/CodesCalcul.h"

#include <cmath>
#include <utility>

namespace {

// A secant step can divide by a tiny slope, so a NaN, infinite or negative amount becomes 0 and
// anything above the maximum is cut to it. For example, -3 gives 0 and 1e7 gives 999999.99; the
// result is always rounded to the cent.
double Borner(double montant)
{
    if (!std::isfinite(montant) || montant < 0)
        return 0;
    return Montant2(std::min(montant, MontantEnversMaximum));
}

} // namespace

double EssaiCalculEnvers(CalculBulletin& calcul, double montant, double quantite, int typeCalcul)
{
    BulletinEnCours& b = calcul.Bulletin();
    // With no rows nothing is written, and the payslip is only computed again.
    if (!b.Lignes.isEmpty()) {
        LigneBulletin& premiere = b.Lignes[0];
        premiere.MontantSalarial = Montant2(montant);
        // The rate is the amount per hour, rounded to three decimals: 1500 over 151.67 hours gives
        // 9.890. Requiring at least one hour keeps the division away from zero.
        if (typeCalcul == TypesCalcul::RemunerationQuantite && quantite >= 1)
            premiere.TauxSalarial = Taux3(montant / quantite);
    }
    calcul.CalculerBulletin();
    return b.Remuneration;
}

ResultatEnvers CalculerEnvers(CalculBulletin& calcul, const std::optional<double>& netVise)
{
    // Held for the whole search, so every trial reuses the same line types and history.
    CalculBulletin::Portee portee(calcul);
    ResultatEnvers r;
    BulletinEnCours& b = calcul.Bulletin();
    calcul.RangerLignes();

    // The first line after arrangement must be a remuneration whose amount
    // (type 50) or hourly rate (type 55) the line type leaves free.
    const EnrCotisation* type = nullptr;
    double quantite = 0;
    if (!b.Lignes.isEmpty() && !b.Lignes.first().EstTotal()) {
        type = calcul.TypeLigne(b.Lignes.first().Code);
        // For an hourly line the row's base amount holds the hours, which become the divisor of
        // the rate in each trial.
        quantite = b.Lignes.first().MontantBase;
    }
    const int typeCalcul = type ? type->TypeCalcul : -1;
    const bool libre = (typeCalcul == TypesCalcul::Remuneration && type->MontantSalarial == 0)
        || (typeCalcul == TypesCalcul::RemunerationQuantite && type->TauxSalarial == 0 && quantite >= 1);
    if (!libre) {
        r.Message = MessageEnversImpossible;
        return r;
    }
    if (!netVise) {
        r.Message = TextesCatalogue::BoiteValeurInvalide;
        return r;
    }
    const double cible = *netVise;
    if (cible < 0) {
        r.Message = MessageNetNegatif;
        return r;
    }

    double meilleurX = 0, meilleurY = 0, dernierX = 0;
    // Because of this flag, the first trial always becomes the best, whatever the initial
    // meilleurY.
    bool premier = true;
    auto essayer = [&](double x) {
        x = Borner(x);
        const double y = EssaiCalculEnvers(calcul, x, quantite, typeCalcul);
        ++r.Essais;
        dernierX = x;
        if (premier || std::fabs(y - cible) < std::fabs(meilleurY - cible)) {
            meilleurX = x;
            meilleurY = y;
            premier = false;
        }
        return y;
    };

    // The first round tries 0 and twice the target: a target of 1200 gives trials at 0 and 2400.
    double x[3] = {0, Borner(cible + cible), 0};
    for (int n = 0;;) {
        const double y1 = essayer(x[0]);
        const double y2 = essayer(x[1]);
        // Nets are to the cent: two nets this close give no slope to follow.
        if (std::fabs(y2 - y1) < 0.001)
            break;
        // The amount where the line through the two trials reaches the target. For example, nets
        // of 0 and 1860 for 0 and 2400, with a target of 1200, give 2400 / 1860 × 1200 = 1548.39.
        x[2] = Borner(x[0] + (x[1] - x[0]) / (y2 - y1) * (cible - y1));
        const double y3 = essayer(x[2]);
        double e[3] = {std::fabs(y1 - cible), std::fabs(y2 - cible), std::fabs(y3 - cible)};
        // The two closest amounts seed the next round.
        for (bool echange = true; echange;) {
            echange = false;
            for (int i = 0; i < 2; ++i) {
                if (e[i] > e[i + 1]) {
                    std::swap(e[i], e[i + 1]);
                    std::swap(x[i], x[i + 1]);
                    echange = true;
                }
            }
        }
        ++n;
        // Each round costs three full computations, so at most eighteen trials run before the
        // final replay.
        if (std::fabs(y3 - cible) < 0.005 || n > 5)
            break;
    }

    // The payslip holds the figures of the last trial; when an earlier one was closer, its amount
    // is computed again.
    if (dernierX != meilleurX) {
        EssaiCalculEnvers(calcul, meilleurX, quantite, typeCalcul);
        ++r.Essais;
    }
    r.Cherche = true;
    // Read back from the row, so it is the cent-rounded amount actually applied.
    r.Montant = b.Lignes.first().MontantSalarial;
    r.Net = meilleurY;
    // The best trial is still applied and Cherche stays true; only the message tells that the
    // target was missed.
    if (std::fabs(meilleurY - cible) >= 0.005)
        r.Message = MessageNetNonAtteint;
    return r;
}
