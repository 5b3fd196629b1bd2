#pragma once
// A payslip line type between the editor's fields and the line-type file:
// the texts that show a stored record, the checks and conversions that turn
// the fields back into a record, the writing (a new line type takes the
// first freed slot), the deletion, and the scan that tells whether a code is
// used by a stored payslip or a template.
#include "noyau/common/EnrCotisation.h"

#include <QString>
#include <array>

// Message boxes of the line-type checks.
namespace BoitesLignes {
constexpr int CodeInconnu = 15;   // a code that no line type of the dossier has
constexpr int CodeRefuse = 9;           // code empty or already used by another line type
constexpr int TauxTropGrand = 10;       // a rate of 100 % or more
constexpr int HorsLimites = 11;         // an amount, base or bound out of range
constexpr int TauxUniteTropGrand = 47;  // a rate per unit of 1000 or more
} // namespace BoitesLignes

// The fields a check may send the focus to; the eleven number fields in the
// order in which they are checked.
enum class ChampSaisie {
    MontantBase,
    TranchePlancher,
    TranchePlafond,
    TauxSalarial,
    TauxPatronal,
    MontantSalarial,
    MontantPatronal,
    Plancher,
    Plafond,
    MontantMini,
    MontantMaxi,
    CodeCotisation,
    Aucun,
};
constexpr int kNombreChampsNombres = 11;

// What the editor holds when Valider is pressed.
struct SaisieCotisation {
    QString code, libelle;
    QString caisse;   // text of the fund list
    QString type;     // chosen item of the type list, "" when none
    QString base;     // chosen item of the base list, "" when none
    int tranche = -1; // position chosen in the tranche list, -1 when none
    std::array<QString, kNombreChampsNombres> nombres;
    std::array<bool, kNombreChampsNombres> ouverts{};   // enabled fields
    bool fiscalDeductible = false;
    bool inclusCSG = false, inclusCSGAbattue = false;
    bool partPatronaleCSG = false, partPatronaleCSGAbattue = false;
    bool regularisation = false, regularisationReduction = false;
    bool abattementTP = false, cotisSalarialeSS = false, supprimeeDesListes = false;
    int optionImpression = 0;   // 0 "Toujours", 1 "Si non nul"

    QString& Nombre(ChampSaisie c) { return nombres[static_cast<std::size_t>(c)]; }
    bool& Ouvert(ChampSaisie c) { return ouverts[static_cast<std::size_t>(c)]; }
};

struct ResultatValidation {
    int boite = 0;   // message box of the refusal, 0 when accepted
    ChampSaisie focus = ChampSaisie::Aucun;
    bool Accepte() const { return boite == 0; }
};

// Checks the entry in the system's order and writes it into `enr`, the
// editor's buffer for record `numeroCourant` (NbCotisations + 1 for a new
// line type). On a refusal `enr` may already hold some of the new values;
// nothing is stored. A closed field whose text is no number counts as 0:
// the user could not correct it.
ResultatValidation ValiderCotisation(const SaisieCotisation& saisie, int numeroCourant, EnrCotisation& enr);

// Writes `enr` at `numero`; a new line type (NbCotisations + 1) goes into
// the first free slot, else at the end. The file is reopened so that
// NbCotisations is up to date. The record number written, 0 on failure
// (its message was shown).
int EnregistrerCotisation(const EnrCotisation& enr, int numero);

// Frees record `numero`: its code becomes blank, every other value stays.
bool SupprimerCotisation(EnrCotisation& enr, int numero);

// True when a line of a stored payslip or a slot of a template bears `code`
// (trailing blanks ignored on both sides).
bool CotisationUtilisee(const QString& code);

// The texts of the editor's number fields for a stored line type; "" for
// a field the display leaves alone. Amounts are shown in their own format;
// rates and the bounds and limits of the SMIC-based reductions get the
// decimals they need for saving an unchanged line type to give back the
// same bytes.
std::array<QString, kNombreChampsNombres> TextesCotisation(const EnrCotisation& enr);

// `v` × `facteur` written with `motif` and, beyond it, as many more decimals
// as reading the text back and dividing by `facteur` needs to give `v` again.
QString FormaterExact(double v, double facteur, const QString& motif);
