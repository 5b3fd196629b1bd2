#pragma once
// Deleting a stored payslip: only its employee's last one, since the cumuls
// of later payslips rest on it. Payslip numbers are record numbers, so every
// later payslip of any employee takes the number below its own; their lines
// do not move.
#include <QString>

namespace MessagesSuppression {
constexpr int PasLeDernier = 14;          // a later payslip of the same employee exists
constexpr int SuppressionImpossible = 184;   // the payslips file could not be replaced
constexpr int SuppressionNonConfirmee = 185; // replaced, but the disk did not confirm it
} // namespace MessagesSuppression

// The check of the number typed in the NumeroBulletin box. `Texte` is the
// box's text rewritten as the whole number it stands for ("07" gives "7").
struct ControleSuppression {
    int Message = 0;          // 0 when the payslip may be deleted
    int Numero = 0;
    QString Texte;
};
ControleSuppression ControlerSuppression(const QString& texte);

// The question asked before deleting.
QString QuestionSuppression();

// Rewrites the payslips file without payslip `numero`: the new file is
// written beside it, flushed, and renamed over it, so that the dossier holds
// either the old file or the new one whole. False, after telling the user,
// when it could not be done; the payslips are then as they were. True also
// when only the last flush of the folder failed (the user is told).
bool SupprimerBulletin(int numero);
