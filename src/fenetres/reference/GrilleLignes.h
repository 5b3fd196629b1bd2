#pragma once
// The grid the line-type chooser and the line-type list share: sections
// under coloured headings, code cells shown as links, rows sorted on a
// hidden key column, the current code made current again after each refill.
#include <QColor>
#include <QList>
#include <QString>

class Grille;
struct RangeeLignes;

// Background of the code column and of the section headings.
QColor CouleurSections();

// Sets the grid up from its layout: column 1 bold on the section colour, the
// last data column hidden and holding the key "Rgt01" it sorts on.
void PreparerGrilleLignes(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements);

// Refills the grid with `rangees`, whose data cells are given by `cellules`
// (the columns between the code and the key), and makes current the first
// row whose code is `codeCourant`.
using CellulesRangee = QStringList (*)(const RangeeLignes& rangee);
void RemplirGrilleLignes(Grille& grille, const QList<RangeeLignes>& rangees, CellulesRangee cellules,
                         QString codeCourant);

// The code of list row `ligne` (from 0), "" for a heading or no row.
QString CodeDeLigne(const Grille& grille, int ligne);
// True when the cell (list row, data column) is a link cell.
bool EstLien(const Grille& grille, int ligne, int colonne);
