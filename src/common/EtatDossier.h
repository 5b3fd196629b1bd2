#pragma once
// The open dossier: its suffix, its folder and its record counts.
#include <QString>

struct EtatDossier {
    QString SuffixeDossier;    // also the last dossier remembered in the settings
    QString CheminDossier;     // the dossier's folder, ends with "/"
    int NbSalaries = 0;
    int NbCaisses = 0;
    int NbCotisations = 0;
    int NbBulletins = 0;
    qint32 NbLignesCotisations = 0;
    int NbModeles = 0;
};

EtatDossier& LeDossier();
void ReinitialiserDossier();
