#pragma once
// Older dossiers: their payslips, line types and payslip lines kept in
// shorter records are widened into the current files, the CSG flag of line
// types and lines is recoded once, and the data are brought to the current
// version. A dossier written by a newer version is refused.
#include <QtGlobal>

namespace VersionsDonnees {
constexpr qint16 Courante = 82;
constexpr qint16 SansFixAllegement = 80;   // below: payslips need their relief amounts cleared
constexpr qint16 PremiereRefusee = 83;
}

namespace TextesMiseAJour {
constexpr int VersionTropRecente = 163;   // p1 the data version
constexpr int EchecMiseAJour = 1203;      // p1 cause
}

// Called once the dossier's files are open and counted. True when the
// dossier may be used; false after a message when it was written by a newer
// version (its files are then closed) or when a conversion could not be
// written (nothing half-converted is left in place).
bool MiseAJourOK();
