#pragma once
// How the main window lays itself out when it is resized, in twips: its
// minimum size, the child windows kept inside it, the side menu's width and
// visibility, and the row height of the list grids.

namespace DispositionPrincipale {
constexpr int kLargeurMinimale = 11000;
constexpr int kHauteurMinimale = 7500;
// From this width on the side menu shows; below it, and above the minimum
// height threshold, it is hidden.
constexpr int kLargeurAvecMenu = 11800;
constexpr int kSeuilMasquageMenu = 7500;
constexpr int kMenuLargeurMin = 2000;
constexpr int kMenuLargeurMax = 2400;
constexpr int kHauteurLigneDepart = 300;
}

// Row height for rows added to list grids, from the main window's inner height.
int HauteurLigneGrillePour(double hauteurInterieure);

struct EtatMenuLateral {
    enum class Visibilite { Visible, Masque, Inchangee };
    Visibilite visibilite = Visibilite::Inchangee;
    int largeur = 0;   // meaningful when Visible
};
EtatMenuLateral MenuLateralPour(double largeurPrincipale);

struct TailleTwips {
    double largeur = 0;
    double hauteur = 0;
};
// The size a child window takes when the main window is resized: a sizable
// child is shrunk to the inner area, each way only while the main window is
// itself above its minimum that way; other children keep their size.
TailleTwips TailleFilleAjustee(TailleTwips fille, bool redimensionnable, TailleTwips interieur,
                               TailleTwips principale);
