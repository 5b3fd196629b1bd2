#pragma once
// The printed summary: one table copied from the grid of the view shown,
// with its emphasis, under a page header repeated on every page.
#include <QString>

class Document;
class Grille;

// Starts the document (A4 portrait, 4 cm top margin), adds the table and
// ends it. The caller draws the page header from the document's PageStart.
void ImprimerRecapitulatif(Document& document, const Grille& grille, bool vueGenerale);

// The header of every page: the employer's block, the shaded title box with
// "Récapitulatif", the period, the employee's name, and the page number.
void EnTeteRecapitulatif(Document& document, const QString& textePeriode, const QString& nomSalarie);
