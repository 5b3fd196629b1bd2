#pragma once
// The repair of the payslip-lines file: saving a payslip whose lines no
// longer fit, or deleting one, leaves line records behind that no payslip
// points to. The compaction rewrites the file with only the lines that
// payslips point to, in payslip order, and renumbers every payslip's range.
//
// Both files are replaced together: the new lines are written to
// "TEMP_COT." and the renumbered payslips to "TEMP_BCO." (each complete and
// on disk before it gets that name); once "TEMP_BCO." exists the new state
// is decided, and the two renames over the dossier's files are finished by
// whoever comes next — the compaction itself, or the next opening of the
// payslips or their lines.
#include <QString>

// The two files of a compaction, complete before they take these names.
inline constexpr char kTableTemporaireLignes[] = "TEMP_COT.";
inline constexpr char kTableTemporaireBulletins[] = "TEMP_BCO.";

// Rewrites the payslip-lines file and every payslip's PremiereLigne and
// DerniereLigne. A payslip whose range does not lie in the lines file stops
// it before anything is changed, with a message; so does any failure
// before the new state is decided. Afterwards both files are reopened and
// counted; false, after a message, when the disk did not confirm the new
// state (it is in use all the same).
bool CompacterLignesCotisations();

// Finishes a compaction that was stopped after its new state was decided,
// once its new payslips are known whole; removes what stopped runs left
// that can no longer be used. False, after a message, when the new state
// is incomplete (nothing is renamed then) or the renames fail: the
// payslips must not be used then, and are closed. Renames done whose
// folder could not be flushed leave the new state in use; the cause goes
// to `nonConfirmee` when it is given, else to the user.
bool ReprendreCompactionInterrompue(QString* nonConfirmee = nullptr);

// Texts of the catalogue shown by the compaction.
namespace TextesCompaction {
constexpr int PlageIncorrecte = 404;        // p1 payslip number, p2 its range
constexpr int Echec = 405;                  // p1 cause
constexpr int RepriseImpossible = 409;      // p1 cause
constexpr int RepriseRefusee = 410;         // p1 file name, p2 cause
constexpr int NonConfirmee = 230;           // p1 cause
}
