#pragma once
// The six edit flags of DrapeauxSaisie, one per editing window: "O" while
// that window is in the middle of an entry, "N" otherwise. Menu commands
// and dashboard tiles act only when all six are "N".
#include <QString>

namespace DrapeauxSaisie {
constexpr int Association = 1;   // employer settings, while the window is open
constexpr int Salaries = 2;
constexpr int Caisses = 3;
constexpr int Cotisations = 4;
constexpr int Bulletins = 5;
constexpr int Modeles = 6;
}

// Sets flag `position` (1 to 6); any other position is ignored.
void DefinirDrapeauSaisie(int position, bool enCours);
bool DrapeauSaisie(int position);
bool AucuneSaisieEnCours();

// Message boxes the editors share.
namespace MessagesEditeurs {
}
