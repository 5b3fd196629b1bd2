#pragma once
// Older dossiers: their payslips, line types and payslip lines kept in
// shorter records are widened into the current files, the CSG flag of line
// types and lines is recoded once, and the data are brought to the current
// version. A dossier written by a newer version is refused.
#include "noyau/common/EnrAssociation.h"
#include "noyau/shell/MiseAJourDossier.h"

// Below this data version, payslips need their relief amounts cleared.
constexpr qint16 kVersionSansFixAllegement = 80;

namespace TextesMiseAJour {
constexpr int EchecMiseAJour = 1203;   // p1 cause
}

// The open dossier's employer record as its file holds it: the shorter
// record of an older version is completed with NULs (its version then reads
// 0). False when the file cannot be read or is empty.
bool LireEmployeurDossier(EnrAssociation* employeur);

// Called once the dossier's files are open and counted. True when the
// dossier may be used; false after a message when it was written by a newer
// version (its files are then closed) or when a conversion could not be
// written (nothing half-converted is left in place).
bool MiseAJourOK();
