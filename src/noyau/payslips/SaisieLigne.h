#pragma once
// Line entry in the payslip grid: what choosing a line code puts into the
// row and which of the editor's number boxes stay open to the user, how a
// number typed into a box reaches its cell, and the row commands' rules.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/common/EnrCotisation.h"

#include <QString>

// The editor's five number boxes that the user may type into.
struct ZonesSaisieLigne {
    bool MontantBase = false;
    bool TauxSalarial = false;
    bool MontantSalarial = false;
    bool TauxPatronal = false;
    bool MontantPatronal = false;
};

// The row takes the line type `type` (its code already in the row): its
// label, a normal status, and the values its calculation type sets. The
// row is then to be computed. `baseForfaitaire` is the header's flat base,
// `partPatronaleCSG` the employer share in the CSG base of the totals.
ZonesSaisieLigne RemplirLigneDepuisType(LigneBulletin& ligne, const EnrCotisation& type, double baseForfaitaire,
                                        double partPatronaleCSG);

// Bounds of the boxes: amounts below a million, rates below 100, both in
// absolute value.
constexpr double BorneMontantSaisi = 1000000;
constexpr double BorneTauxSaisi = 100;

// What a number box's text gives its cell.
enum class EtatSaisieNombre {
    Nombre,     // a number within the bound: the cell takes it
    Entamee,    // no number, but only what the keys can type (digits,
                // signs, "," and ".", blanks): "", "-", "1,234,"; the cell
                // holds 0 and the box keeps its text
    Refusee,    // no number, or at or beyond the bound: the box goes back to "0"
};
EtatSaisieNombre LireSaisieNombre(const QString& texte, double borne, double* valeur);
// Whether a box left with this text would drop figures the clerk typed:
// digits that do not make one number ("1,234,50"). A sign or a comma alone
// is a number not begun, and the line takes 0 as before.
bool SaisieNombreInachevee(const QString& texte, double borne);

// Whether the grid has room for one more row.
bool PeutAjouterLigne(const BulletinEnCours& bulletin);
// Every normal line becomes locked; forced lines and total rows stay.
void VerrouillerToutesLignes(BulletinEnCours& bulletin);
