#pragma once
// Net to gross: the amount of the payslip's first line that gives the net
// to pay aimed at, found by secant steps over the whole computation.
#include "noyau/payslips/CalculBulletin.h"

#include <optional>

// Message boxes of the search.
constexpr int MessageEnversImpossible = 16;   // first line neither a free amount nor a free hourly rate
constexpr int MessageNetNegatif = 70;
constexpr int MessageNetNonAtteint = 71;

// Amounts a trial may put on the first line.
constexpr double MontantEnversMaximum = 999999.99;

struct ResultatEnvers {
    int Message = 0;            // box to show, 0 for none
    bool Cherche = false;       // trials were made and the best one applied
    int Essais = 0;             // full computations made
    double Montant = 0;         // amount left on the first line
    double Net = 0;             // the net to pay it gives
};

// Puts `montant` on the first line (for an hourly line, also the rate that
// gives it over `quantite` hours), computes the payslip and returns its net.
double EssaiCalculEnvers(CalculBulletin& calcul, double montant, double quantite, int typeCalcul);

// `netVise` is the number typed in the net-to-pay box (empty when it is not
// a number). Stops when a trial comes within 0.005 of it, when two trials
// give the same net, or after six rounds; the best amount found is left on
// the payslip, and Message says when the net aimed at was not reached.
ResultatEnvers CalculerEnvers(CalculBulletin& calcul, const std::optional<double>& netVise);
