#pragma once
// Setting a list grid up from its column layout, styling the row just
// added, the hand pointer over link cells and the search by first letter.
// A link cell is a cell whose font is underlined: nothing else marks it.
#include <QColor>
#include <QString>

class Grille;

// `nbColonnes` is one more than the data columns; titles and widths are
// "|"-separated (an empty width keeps the default); one alignment letter per
// column ("L", "R", "C", "I" hidden) and one background letter per column
// ("P", "M", "L", anything else white). Column j gets the key "T" & j.
void InitialiserGrille(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements,
                       const QString& largeurs, const QString& formats);

// The row just added becomes a section title: background, bold, left-aligned.
void FormaterDerniereLigne(Grille& grille, const QColor& couleur);

// One cell of the row just added becomes a link cell (underlined, dark blue).
void MettreEnValeurCellule(Grille& grille, int colonne);
// The same for any cell row (from 1), after a fill of several rows at once.
void MettreEnValeurCellule(Grille& grille, int ligne, int colonne);

// The data column whose span holds `x` (twips from the left of the first
// column), 0 when none.
int ColonneSousPosition(const Grille& grille, double x);

// From the grid's mouse-move event (twips): the hand pointer over a link
// cell, the default pointer elsewhere.
void CurseurSurLien(Grille& grille, double x, double y);

// From the grid's key-press event: selects the next row after the selected
// one (wrapping round to the top) whose text in `colonne` starts with the
// typed character, whatever its case. The selection stays where it is when
// no other row matches.
void RechercherInitialeGrille(Grille& grille, int caractere, int colonne);

// Background colours of the format letters.
QColor CouleurFormat(QChar lettre);
