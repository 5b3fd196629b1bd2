#pragma once
// Yearly regularisation: a line type flagged for it is computed on the year
// to date. Its floors, ceilings and bases are cumulated over the employee's
// earlier payslips of the year, and the month takes what is due on the year
// less what the earlier lines already took.
#include "noyau/payslips/DossierCalcul.h"

#include <QVector>

// What the regularisation reads of a stored line.
struct LigneAnterieure {
    QString Code;                // as stored, 8 characters
    int TypeCalcul = 0;
    int BaseCotisation = 0;
    bool Regularisee = false;    // its own Regularisation flag is "O"
    bool SansProrata = false;    // its AbattementTP flag is "N"
    double MontantBase = 0;
    double Plancher = 0;
    double Plafond = 0;
    double MontantMaxi = 0;
    double MontantMini = 0;
    double MontantPatronal = 0;
};

struct BulletinAnterieur {
    EnrBulletin Bulletin;
    QVector<LigneAnterieure> Lignes;   // its stored lines, in order
};

// The employee's payslips numbered below `numeroBulletin`, nearest first,
// down to the first one of another year (which ends the list); other
// employees' payslips are passed over. A payslip whose lines do not all lie
// in the lines file is listed without lines, and one message names every
// such payslip.
QVector<BulletinAnterieur> BulletinsAnterieursAnnee(const DossierCalcul& dossier, int numeroBulletin,
                                                    int numeroSalarie, int annee);

namespace TextesRegularisation {
constexpr int LignesIllisibles = 411;       // p1 the payslip numbers
}

// What the earlier lines of one line type add up to.
struct Cumuls {
    double Plancher = 0;
    double Plafond = 0;
    double Maxi = 0;
    double Mini = 0;
    double Reference = 0;   // the payslips' pay by the line's base code
    double Base = 0;        // bases already taken
    double Anterieur = 0;   // employer amounts already taken
};

// Whether a base code has a yearly figure to cumulate: without one the
// year's floor and ceiling would be set against the month's pay alone.
bool ReferenceAnnuelleConnue(int typeCalcul, int baseCotisation);

// Types 00, 11, 12: floors and ceilings prorated by each payslip's part-time
// coefficient, bases taken, and each payslip's pay once.
Cumuls CumulerLimites(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type, int baseCotisation);

// Type 13, added to this month's figures: floors and ceilings in SMIC hours
// of each payslip, limits as rates of the bases taken.
void CumulerTauxVariable(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type, Cumuls& cumuls);

// Type 23, added to this month's figures.
void CumulerReductionGenerale(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type,
                              int baseCotisation, Cumuls& cumuls);
