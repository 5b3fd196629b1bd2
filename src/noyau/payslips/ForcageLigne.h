#pragma once
// Forcing a payslip line by hand: the values the forcing dialog shows for a
// row, its checks, its two "Calculer" buttons and what it writes back. A
// forced row is never recomputed.
#include "noyau/payslips/LigneBulletin.h"

#include <QString>

namespace MessagesForcage {
constexpr int TauxHorsLimites = 10;
constexpr int MontantHorsLimites = 11;
constexpr int TauxUnitaireHorsLimites = 61;
} // namespace MessagesForcage

// How the dialog treats a row, by its calculation type.
enum class GenreForcage { Cotisation, CotisationPlafonnee, Remuneration };
GenreForcage GenreDuType(int typeCalcul);

// The dialog's boxes, as texts, and its check boxes.
struct SaisieForcage {
    QString Libelle, MontantBase, TranchePlancher, TranchePlafond, TauxSalarial, TauxPatronal, MontantSalarial,
        MontantPatronal;
    bool FiscalDeductible = false;
    bool PartPatronaleBaseCSG = false, PartPatronaleBaseCSGAbattue = false;
    bool InclusBaseCSG = false, InclusBaseCSGAbattue = false;
    bool CotisSalarialeSS = false;
};

// The boxes of the dialog opened on `ligne`: contribution amounts shown as
// positive numbers, an employer side that pay lines do not have at zero.
SaisieForcage SaisieDepuisLigne(const LigneBulletin& ligne);

enum class ChampForcage {
    Aucun, MontantBase, TranchePlancher, TranchePlafond, TauxSalarial, TauxPatronal, MontantSalarial, MontantPatronal
};
struct ControleForcage {
    bool Ok = true;
    int Message = 0;
    ChampForcage Champ = ChampForcage::Aucun;
};
// Checks the boxes in the dialog's order and stops at the first fault. A
// zero ceiling above a floor becomes 999999.99 and a ceiling below the
// floor is exchanged with it, even when a later check fails.
ControleForcage ControlerForcage(SaisieForcage& saisie, int typeCalcul);

// The "Calculer" buttons: amounts from the base and the rates, rates from
// the base and the amounts. The boxes they compute are zeroed first and
// stay so when a check fails or, for the rates, when the base is 0.
ControleForcage CalculerMontantsForcage(SaisieForcage& saisie, int typeCalcul);
ControleForcage CalculerTauxForcage(SaisieForcage& saisie, int typeCalcul);

// Writes checked boxes into the row and forces it.
void EcrireForcage(const SaisieForcage& saisie, LigneBulletin& ligne);
