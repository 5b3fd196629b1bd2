#pragma once
// Sums the payslip's lines into its totals, and puts its rows in section
// order: remunerations, contributions, elements not subject to contributions.
#include "noyau/payslips/BulletinEnCours.h"

// Rewrites every member of `bulletin.Totaux` from the rows, then the total
// rows and the net to pay.
void CalculerTotaux(BulletinEnCours& bulletin);

// Puts the rows in section order, each section followed by its total row,
// and gives every row its colours. A row whose calculation type belongs to
// no family is kept after the elements not subject to contributions,
// marked; only the first total row of each code is kept.
void RangerLignes(BulletinEnCours& bulletin);
