#pragma once
// Any list grid copied to the clipboard as Tab-separated text and, unless
// only the copy is asked for, printed as a paginated table in the print
// preview window.
#include <QString>

class Grille;

// Columns 1 to `nbColonnes` of every row, the header row first. The grid is
// left as it was.
void ImprimerGrille(Grille& grille, int nbColonnes, const QString& titre, bool imprimer);
