#pragma once
// The grid the line-type chooser and the line-type list share: sections
// under coloured headings, code cells shown as links, rows sorted on a
// hidden key column, the current code made current again after each refill.
#include "fenetres/platform/Grille.h"

#include <QColor>
#include <QPushButton>
#include <QList>
#include <QString>

class Grille;
struct RangeeLignes;

// The line types' yellow: background of the code column and of the section
// headings, and of the line-type editor's explanations.
QColor CouleurSections();

// Sets the grid up from its layout: column 1 bold on the section colour, the
// last data column hidden and holding the key "Rgt01" it sorts on.
void PreparerGrilleLignes(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements);

// Refills the grid with `rangees`, whose data cells are given by `cellules`
// (the columns between the code and the key, from column 3), and makes
// current the first row whose code is `codeCourant`. Each row is handed to
// the grid cell by cell: a label holding a Tab stays in its cell.
using CellulesRangee = void (*)(const RangeeLignes& rangee, LigneAAjouter& ligne);
void RemplirGrilleLignes(Grille& grille, const QList<RangeeLignes>& rangees, CellulesRangee cellules,
                         QString codeCourant);

// The code of list row `ligne` (from 0), "" for a heading or no row.
QString CodeDeLigne(const Grille& grille, int ligne);
// True when the cell (list row, data column) is a link cell.
bool EstLien(const Grille& grille, int ligne, int colonne);

// Shows the popup of the line-type grids with its items enabled like the
// window's buttons, and returns the action code chosen ("" when none).
// Modify and Add are enabled again afterwards, as the other windows expect.
QString MenuLignes2(const QPushButton* modifier, const QPushButton* dupliquer, const QPushButton* ajouter,
                    bool modifierParDefaut);

// Connects a line-type window's buttons and grid to its event procedures,
// which bear the same names in the chooser and in the list.
template <class Fenetre>
void RelierFenetreLignes(Fenetre* f)
{
    QObject::connect(f->Ajouter, &QPushButton::clicked, f, &Fenetre::Ajouter_Click);
    QObject::connect(f->Modifier, &QPushButton::clicked, f, &Fenetre::Modifier_Click);
    QObject::connect(f->cmd_dupliquer, &QPushButton::clicked, f, &Fenetre::cmd_dupliquer_Click);
    QObject::connect(f->Quitter, &QPushButton::clicked, f, &Fenetre::Quitter_Click);
    Grille* g = f->ListCotisations;
    QObject::connect(g, &Grille::RowChange, f, &Fenetre::ListCotisations_RowChange);
    QObject::connect(g, &Grille::DoubleClick, f, &Fenetre::ListCotisations_DoubleClick);
    QObject::connect(g, &Grille::CellClick, f, &Fenetre::ListCotisations_CellClick);
    QObject::connect(g, &Grille::KeyDown, f, &Fenetre::ListCotisations_KeyDown);
    QObject::connect(g, &Grille::KeyPress, f, &Fenetre::ListCotisations_KeyPress);
    QObject::connect(g, &Grille::MouseDown, f, &Fenetre::ListCotisations_MouseDown);
    QObject::connect(g, &Grille::MouseMove, f, &Fenetre::ListCotisations_MouseMove);
}
