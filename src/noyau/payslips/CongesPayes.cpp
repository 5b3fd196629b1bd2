#include "noyau/payslips/CongesPayes.h"

#include "noyau/platform/Nombres.h"

CompteursConges CongesParDefaut()
{
    return CompteursConges{};
}

CompteursConges ReporterConges(const CompteursConges& p)
{
    CompteursConges c;
    if (p.Restant < p.PrisMois) {
        c.AcquisN = p.AcquisN + p.Restant - p.PrisMois;
        c.Restant = 0;
    } else {
        c.Restant = p.Restant - p.PrisMois;
        c.AcquisN = p.AcquisN;
    }
    c.AcquisN += p.AcquisMois;
    c.AcquisMois = p.AcquisMois;
    c.PrisMois = 0;
    c.Cloture = false;
    return c;
}

CompteursConges ReporterCongesSurBulletin(const CompteursConges& precedent, const CompteursConges& avant,
                                          const CompteursConges& stocke)
{
    const CompteursConges reportes = ReporterConges(precedent);
    // A closed payslip stores its counters closed. Measured against the
    // roll-forward before closing, its difference moves the current year's
    // days into the remainder; the closing below adds them up again, so that
    // only the clerk's own days are left over.
    const CompteursConges attendus = ReporterConges(avant);
    std::optional<double> restant = ArrondirDecimal(reportes.Restant + (stocke.Restant - attendus.Restant), 1);
    std::optional<double> acquisN = ArrondirDecimal(reportes.AcquisN + (stocke.AcquisN - attendus.AcquisN), 1);
    if (stocke.Cloture)
        AppliquerClotureConges(true, restant, acquisN);
    CompteursConges c = stocke;
    c.Restant = *restant;
    c.AcquisN = *acquisN;
    return c;
}

bool AppliquerClotureConges(bool cloture, std::optional<double>& restant, std::optional<double>& acquisN)
{
    if (!restant || !acquisN)
        return false;
    const double r = *restant;
    const double a = *acquisN;
    if (cloture) {
        restant = r + a;
        acquisN = 0.0;
    } else if (r >= PlafondCongesRestants) {
        acquisN = r + a - PlafondCongesRestants;
        restant = PlafondCongesRestants;
    } else {
        acquisN = r + a;
        restant = 0.0;
    }
    restant = ArrondirDecimal(*restant, 1);
    acquisN = ArrondirDecimal(*acquisN, 1);
    return true;
}
