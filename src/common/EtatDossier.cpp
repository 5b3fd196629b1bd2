/*
 * Holds the single open dossier's state; ReinitialiserDossier restores every field's default.
 */
#include "common/EtatDossier.h"

namespace {
EtatDossier dossier;
}

EtatDossier& LeDossier() { return dossier; }

void ReinitialiserDossier()
{
    dossier = EtatDossier();
}
