#pragma once
// The access password of the dossier chooser, as the settings file keeps it:
// upper case, in the program's code page.
#include "noyau/common/FichierParametres.h"

#include <QString>

// Whether `saisie`, typed or pasted, is the password of the settings
// (MotDePasseAcces); an empty entry matches when no password is set.
bool MotDePasseReconnu(const QString& saisie);

// Messages of the password window.
namespace BoitesMotDePasse {
constexpr int MotDePasseVide = 38;
constexpr int MotDePasseErrone = 39;
constexpr int ProtectionRetiree = 40;
constexpr int TentativesMaximum = 3;
}
