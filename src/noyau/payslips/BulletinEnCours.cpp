#include "noyau/payslips/BulletinEnCours.h"

bool SommesBulletin::operator==(const SommesBulletin& b) const
{
    return RemunerationSoumise == b.RemunerationSoumise && CotisationsSalariales == b.CotisationsSalariales
        && CotisationsPatronales == b.CotisationsPatronales && NonSoumis == b.NonSoumis && Imposable == b.Imposable
        && RemunerationHorsType58 == b.RemunerationHorsType58;
}

void AjouterLignesTotaux(BulletinEnCours& bulletin)
{
    if (!bulletin.Lignes.isEmpty())
        return;
    for (StatutLigne statut : {StatutLigne::TotalRSC, StatutLigne::TotalCOT, StatutLigne::TotalRHC,
                               StatutLigne::TotalNAP, StatutLigne::TotalRIM})
        bulletin.Lignes.append(LigneTotal(statut));
}
