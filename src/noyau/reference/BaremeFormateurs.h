#pragma once
// The trainers' flat-rate table of the employer record: eight brackets, each
// an upper limit and a flat-rate base as multiples of the daily
// social-security ceiling (element 2i the limit of bracket i, 2i + 1 its base).
#include <QString>
#include <array>

namespace MessagesBaremeFormateurs {
constexpr int ValeurHorsLimites = 52;   // below 0, or 1000 or more
}

constexpr int kValeursBaremeFormateurs = 16;
constexpr double kBaremeFormateursMaxi = 1000;   // excluded

using TextesBareme = std::array<QString, kValeursBaremeFormateurs>;
using ValeursBareme = std::array<double, kValeursBaremeFormateurs>;

// The table of the open dossier as its fields show it ("##0.00").
TextesBareme TextesBaremeFormateurs();

struct ControleBareme {
    int message = 0;   // 0 when every value is accepted
    int element = -1;  // the first refused, in row order: limit, then base
};
// Checks the 16 texts in row order and converts them into `valeurs`.
ControleBareme VerifierBaremeFormateurs(const TextesBareme& textes, ValeursBareme* valeurs);

// Puts `valeurs` into DossierCourant and writes the employer record. When
// the write fails (the record layer has said so) DossierCourant keeps its
// previous table and false is returned.
bool EnregistrerBaremeFormateurs(const ValeursBareme& valeurs);
