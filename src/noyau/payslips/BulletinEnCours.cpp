#include "noyau/payslips/BulletinEnCours.h"

void AjouterLignesTotaux(BulletinEnCours& bulletin)
{
    if (!bulletin.Lignes.isEmpty())
        return;
    for (StatutLigne statut : {StatutLigne::TotalRSC, StatutLigne::TotalCOT, StatutLigne::TotalRHC,
                               StatutLigne::TotalNAP, StatutLigne::TotalRIM})
        bulletin.Lignes.append(LigneTotal(statut));
}
