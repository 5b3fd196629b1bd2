#pragma once
// The funds as the funds editor shows, checks and stores them. A fund's
// three tranches are whole multiples 0 to 8 of its reference ceiling; the
// line types linked to the fund take their floors and ceilings from them,
// so storing a fund rewrites those line types too.
#include "noyau/shell/Propagation.h"   // EstMultipleExact
#include "noyau/common/EnrCaisse.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

namespace MessagesCaisses {
constexpr int PlafondHorsLimites = 6;   // reference outside 0 to 99999.99
constexpr int CodeRefuse = 7;           // blank, or the code of another fund
}

constexpr double kPlafondReferenceMaxi = 99999.99;
constexpr int kNombreTranches = 3;
constexpr int kMultipleTrancheMaxi = 8;

// A tranche as its three controls hold it; -1 for a list without selection.
struct TrancheSaisie {
    QString Code;
    int Plancher = -1;
    int Plafond = -1;
};

// The editor's fields, as typed.
struct SaisieCaisse {
    QString Code, Nom, Adresse1, Adresse2, CodePostal, Ville, NumeroAffiliation;
    QString PlafondReference;
    std::array<TrancheSaisie, kNombreTranches> Tranches;
};

// What a fund shows: texts without trailing blanks, the reference as
// "###0.00", each tranche's lists at its multiples (none outside 0 to 8, and
// none for a tranche standing at 0 to 0, which is not in use).
SaisieCaisse SaisieDeCaisse(const EnrCaisse& caisse);

enum class ChampCaisse { Aucun, Code, PlafondReference };
struct ControleCaisse {
    int message = 0;                 // 0 when the entry is accepted
    ChampCaisse champ = ChampCaisse::Aucun;
    double plafond = 0;              // the reference, once accepted
};
// The checks of a save in their order: the code (blank, or found at another
// record than `numeroCourant`), then the reference (not a number: 200;
// outside 0 to 99999.99).
ControleCaisse VerifierCaisse(const SaisieCaisse& saisie, int numeroCourant);

// A tranche without code, or whose floor and ceiling stand at the same
// place, is not in use: blank code, both lists at 0. A list without
// selection counts as 0.
void NormaliserTranche(TrancheSaisie& tranche);

// Copies an accepted entry into `caisse`, normalising its tranches in
// `saisie` as the lists then show them; a tranche entered downwards is
// stored upwards.
void RemplirCaisse(SaisieCaisse& saisie, double plafond, EnrCaisse& caisse);

// One line type to rewrite: its record number, its bytes before and after.
struct LigneReajustee {
    int numero = 0;
    QByteArray avant;
    QByteArray apres;
};
// The line types linked to fund `numeroCaisse` whose bounds change when it
// is stored as `caisse`: a line of tranche 1 to 3 takes that tranche's
// multiples of the new reference; any other line, when the previous
// reference was above 1 and the new one is not under 1, has each bound
// that is an exact multiple of the previous reference scaled to the new
// one. Blank-code slots are included. False when file 6 cannot be read.
bool ReajustementLignesCaisse(int numeroCaisse, const EnrCaisse& caisse, double ancienPlafond,
                              QVector<LigneReajustee>* lignes);

// Stores `caisse` at record `numero` (NbCaisses + 1 appends it) with its
// line types rescaled, then recounts the funds. The line types are written
// first and the fund last; a failed write puts back the line types already
// written, so the fund and its lines never disagree. The record layer has
// shown the failure; false is returned and nothing has changed.
bool EnregistrerCaisse(int numero, const EnrCaisse& caisse, double ancienPlafond);
