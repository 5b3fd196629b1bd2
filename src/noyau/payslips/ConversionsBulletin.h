#pragma once
// Between the payslip being entered and its stored form: a row and a stored
// payslip line, the header and totals and the payslip record.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrBulletin.h"

// A stored text as the payslip window shows it: without the blanks around
// it, nor the NULs of a field never written.
QString TexteSansBlancs(QString texte);
// The employee as the window names him: name, a blank, first name.
QString NomPrenom(const QString& nom, const QString& prenom);

// A line row as a stored payslip line (total rows are never stored): rates
// as fractions, a forced row marked "F", the lock not stored.
EnrCotisation EnregistrementDepuisLigne(const LigneBulletin& ligne);

// Columns 9 to 20 of a row from a line type or a stored line: fund, codes,
// limits kept in full, flags and print option.
void CopierParametres(const EnrCotisation& enregistrement, LigneBulletin& ligne);

// A stored payslip line as a row of the loaded payslip: locked unless it was
// forced, figures rounded as the grid shows them, parameters in full.
LigneBulletin LigneDepuisEnregistrement(const EnrCotisation& enregistrement);

// The header of payslip `numero` as the window shows it once loaded: every
// box rounded to its own format, and the leave-year closing already applied
// when the payslip was stored closed.
EnteteBulletin EnteteDepuisBulletin(const EnrBulletin& bulletin, int numero);

// Writes the header and the totals into the payslip record: every field
// they own. The employee's copied fields, the line range, the yearly
// cumulated taxable pay (ElementsTotaux::ImposableCumule) and the reserve
// are the validation's.
void EcrireEnteteDansBulletin(const EnteteBulletin& entete, const TotauxBulletin& totaux, double horaireMensuel,
                              EnrBulletin& bulletin);

// The header and footer texts are stored with CR LF between their lines,
// which other copies of the program read; the window's box separates them
// with LF. Each turns any line break of the other form into its own.
QString TexteLibreStocke(const QString& texte);
QString TexteLibreSaisi(const QString& texte);

// HeuresTravaillees over the dossier's monthly hours, 1 outside (0, 1].
double CoefficientTempsPartiel(double heuresTravaillees, double horaireMensuel);
