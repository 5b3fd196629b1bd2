#pragma once
// Carrying new legal values over to the funds and line types that were
// derived from the old ones: reference ceilings and floors and ceilings that
// are whole multiples of the monthly ceiling follow it silently; amounts
// that follow the monthly SMIC are changed silently for the SMIC tranches
// and after a Yes/No question per line type otherwise, Oui storing each
// amount to the cent as the question shows it. Stored payslips are never
// rescaled.
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"

#include <QByteArray>
#include <QList>

struct ValeursLegales {
    double PlafondSS = 0;
    double SMICHoraire = 0;
    double HoraireMensuel = 0;
};

// Whether a legal value moved enough to be carried over.
bool ValeurLegaleChangee(double avant, double apres);

// Whether x counts as a whole multiple of the reference r: the floating
// quotient equals the quotient of x and r each rounded to a whole number
// (halves to even) and divided with truncation. True for x = 0; false when
// r rounds to 0, so that nothing is ever divided by it.
bool EstMultipleExact(double x, double r);

// The new monthly SMIC over the previous one; 0 when the previous one is not
// positive.
double RapportSMICMensuel(const ValeursLegales& avant, const ValeursLegales& apres);

// Propagation on records in memory (record n at index n - 1); the questions
// go through the dialogs seam. Returns the numbers of the funds and line
// types that changed.
struct RecordsModifies {
    QList<int> caisses;
    QList<int> cotisations;
};
RecordsModifies PropagerValeursLegales(QList<EnrCaisse>& caisses, QList<EnrCotisation>& cotisations,
                                       const ValeursLegales& avant, const ValeursLegales& apres);

// One record a save changes: its file number and record number, the bytes
// it held ("" when it did not exist yet) and the bytes it takes.
struct ChangementEnregistrement {
    int fichier = 0;
    qint64 numero = 0;
    QByteArray avant;
    QByteArray apres;
};

// The propagation on the open dossier's funds and line-type files,
// questions included, but nothing written: the funds and line types that change, in
// record order, funds first, each with the bytes read from its file. False
// when a file could not be read (the record layer has shown why).
bool PreparerPropagationDossier(const ValeursLegales& avant, const ValeursLegales& apres,
                                QList<ChangementEnregistrement>* changements);
