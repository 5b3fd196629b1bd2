#include "noyau/common/EtatDossier.h"

namespace {
EtatDossier dossier;
}

EtatDossier& LeDossier() { return dossier; }

void ReinitialiserDossier()
{
    for (FichierEnregistrements& f : dossier.Fichiers)
        f.Fermer();
    dossier.SuffixeDossier.clear();
    dossier.CheminDossier.clear();
    dossier.DossierCourant = EnrAssociation();
    dossier.NbAssociations = 0;
    dossier.NbSalaries = 0;
    dossier.NbCaisses = 0;
    dossier.NbCotisations = 0;
    dossier.NbBulletins = 0;
    dossier.NbLignesCotisations = 0;
    dossier.NbModeles = 0;
}
