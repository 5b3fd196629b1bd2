#pragma once
// Setting a list grid up from its column layout, styling the row just
// added, the hand pointer over link cells and the search by first letter.
// A link cell is a cell whose font is underlined: nothing else marks it.
#include <QColor>
#include <QString>

#include <functional>
#include <initializer_list>

class Grille;
class LigneAAjouter;

// `nbColonnes` is one more than the data columns; titles and widths are
// "|"-separated (an empty width keeps the default); one alignment letter per
// column ("L", "R", "C", "I" hidden) and one background letter per column
// ("P", "M", "L", anything else white). Column j gets the key "T" & j.
void InitialiserGrille(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements,
                       const QString& largeurs, const QString& formats);

// A row being made becomes a section title: background, bold, left-aligned.
void FormaterDerniereLigne(LigneAAjouter& ligne, const QColor& couleur);

// One cell of the row just added becomes a link cell (underlined, dark blue).
void MettreEnValeurCellule(Grille& grille, int colonne);
// The same for any cell row (from 1), after a fill of several rows at once.
void MettreEnValeurCellule(Grille& grille, int ligne, int colonne);
// The same for a row being made, before it enters the grid.
void MettreEnValeurCellule(LigneAAjouter& ligne, int colonne);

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

// The width in twips that the grid's columns can share without a
// horizontal scroll bar, the vertical scroll bar counted as shown (a list
// that grows must not push its last column out of sight).
double LargeurUtileGrille(const Grille& grille);

// The width in twips column `colonne` needs for its title to be read whole.
double LargeurTitreColonne(const Grille& grille, int colonne);

// The width in twips a cell needs to show `texte` whole in the grid's font.
double LargeurTexteColonne(const Grille& grille, const QString& texte);

// The width in twips column `colonne` needs to show each of its cells'
// texts on one line, in each cell's own font.
double LargeurContenuColonne(const Grille& grille, int colonne);

// Column `colonne` as wide as `souhaitee` (twips), its title and its texts,
// whichever is the widest.
void AjusterColonneAuContenu(Grille& grille, int colonne, double souhaitee);

// The width in twips that the grid has left for the columns `restantes`
// together, once every other shown column has its width.
double LargeurRestanteGrille(const Grille& grille, std::initializer_list<int> restantes);

// Runs `ajuster` each time the grid changes size, and once after rows were
// added to it (when the fill is over). A grid laid out by its window gets
// its width after the window's own resize, and only once the window is
// first shown: its columns are fitted from here.
void SuivreLargeurGrille(Grille& grille, std::function<void()> ajuster);

// Background colours of the format letters.
QColor CouleurFormat(QChar lettre);
