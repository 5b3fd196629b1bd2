#include "noyau/shell/DispositionPrincipale.h"

#include <algorithm>
#include <cmath>

using namespace DispositionPrincipale;

int HauteurLigneGrillePour(double hauteurInterieure)
{
    if (hauteurInterieure < 9000)
        return kHauteurLigneDepart;
    if (hauteurInterieure > 16000)
        return 350;
    // Halves go to the even neighbour, as the row heights always have.
    return static_cast<int>(std::nearbyint(300.0 + 50.0 * hauteurInterieure / 16000.0));
}

EtatMenuLateral MenuLateralPour(double largeurPrincipale)
{
    EtatMenuLateral etat;
    if (largeurPrincipale >= kLargeurAvecMenu) {
        etat.visibilite = EtatMenuLateral::Visibilite::Visible;
        const double septieme = largeurPrincipale / 7.0;
        etat.largeur = static_cast<int>(std::lround(std::clamp(septieme, double(kMenuLargeurMin), double(kMenuLargeurMax))));
    } else if (largeurPrincipale > kSeuilMasquageMenu) {
        etat.visibilite = EtatMenuLateral::Visibilite::Masque;
    }
    return etat;
}

TailleTwips TailleFilleAjustee(TailleTwips fille, bool redimensionnable, TailleTwips interieur,
                               TailleTwips principale)
{
    if (!redimensionnable)
        return fille;
    if (fille.hauteur > interieur.hauteur && principale.hauteur > kHauteurMinimale)
        fille.hauteur = interieur.hauteur;
    if (fille.largeur > interieur.largeur && principale.largeur > kLargeurMinimale)
        fille.largeur = interieur.largeur;
    return fille;
}
