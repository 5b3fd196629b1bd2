#include "noyau/shell/MotDePasseAcces.h"

#include "noyau/common/Etat.h"

bool MotDePasseReconnu(const QString& saisie)
{
    return FormeMotDePasse(saisie) == FormeMotDePasse(LesParametres().MotDePasseAcces);
}
