#pragma once
// The open dossier: its suffix and folder, the employer record in memory,
// the record files open on their file numbers and their record counts.
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrFichier.h"

#include <QString>
#include <array>

struct EtatDossier {
    QString SuffixeDossier;    // also the last dossier remembered in the settings
    QString CheminDossier;     // the dossier's folder, ends with "/"
    EnrAssociation DossierCourant;
    int NbAssociations = 0;
    int NbSalaries = 0;
    int NbCaisses = 0;
    int NbCotisations = 0;
    int NbBulletins = 0;
    qint32 NbLignesCotisations = 0;
    int NbModeles = 0;
    // By file number (1 to 49); only the dossier's record files are used.
    std::array<FichierEnregistrements, 50> Fichiers;
};

EtatDossier& LeDossier();
// Closes the open files and forgets the dossier (tests, and before another
// dossier is opened).
void ReinitialiserDossier();
