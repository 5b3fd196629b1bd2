#pragma once
// The payslip window as the staff list starts a payslip from it: its
// ActionImportee ("<A>") and CodeSalariePourAjouter are set, then it is
// brought to the front. The payslip window installs itself here; until then
// the hand-off does nothing.
#include <QString>
#include <functional>

using OuvertureBulletin = std::function<void(const QString& actionImportee, const QString& codeSalarie)>;
OuvertureBulletin InstallerOuvertureBulletin(OuvertureBulletin ouverture);
void OuvrirBulletinPourSalarie(const QString& actionImportee, const QString& codeSalarie);
