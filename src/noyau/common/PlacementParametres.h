#pragma once
// The main window's placement kept in the settings file, in twips.

struct PlacementFenetre {
    double gauche = 0;
    double haut = 0;
    double largeur = 0;
    double hauteur = 0;
    // A placement with no size is none: it would hide the window.
    bool EstValide() const { return largeur > 0 && hauteur > 0; }
};

// What the settings keep: the window's normal placement when it has one
// (a minimised or maximised window still knows it), else the one kept before.
PlacementFenetre PlacementAMemoriser(const PlacementFenetre& normale, const PlacementFenetre& precedente);
