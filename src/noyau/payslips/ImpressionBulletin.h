#pragma once
// The printed payslip: one stored payslip drawn as one A4 portrait page,
// read from the files (what is printed is what is stored). Everything is
// placed in centimetres from the page's top-left corner; both tables are
// sized so that the payslip always fills exactly one page.
#include "noyau/platform/Document.h"

#include <QString>

// Draws the employer's block at the top left of the current page; the
// windows give the one every printed document shares.
using ImpressionEnTete = void (*)(Document&);

// Paper, orientation, margins, footer and table borders of the payslip's
// pages: to be set before the document is started, and set again by every
// payslip for the pages after it.
void PreparerPageBulletin(Document& document);

// Draws payslip `NumBulletin` on the current page of a started document; a
// number outside the payslips file draws nothing. Leaves the document with
// a left margin of 1 cm, 9 points, plain, centred at the bottom, single
// spacing, black pen, no fill.
void ImprimerBulletinPaye(Document& document, int NumBulletin, ImpressionEnTete enTete);

// The five sums of the employee's payslips of the year, from `NumBulletin`
// (included) down to the first payslip of that employee of another year.
struct SommesAnnee {
    double CumulHeures = 0;              // HeuresTravaillees
    double CumulHeuresAllegement = 0;    // HeuresAllegement
    double CumulBrutSoumis = 0;          // Totaux(0)
    double CumulImposable = 0;           // Totaux(4), each month to the cent (CumulAuCentime)
    double CumulMontantAllegement = 0;   // MontantAllegement
};
SommesAnnee CumulsAnnee(int NumBulletin, int NumeroSalarie, const QString& Annee);

// "###,##0.00", a blank, then the currency label of payslip amounts.
QString FormatMontantDevise(double Montant);

// Texts of the catalogue the printed payslip shows.
namespace TextesImpressionBulletin {
constexpr int AbattementFrais = 68;   // p1 the rate, p2 empty
}
