#pragma once
// The neighbours of the reference-data windows that live in later windows:
// the payslip window, which the staff list hands an employee to, and the
// summary, which the funds editor closes. Each installs itself here; until
// then the call does nothing.
#include <QString>
#include <functional>

// The payslip window as the staff list starts a payslip from it: its
// ActionImportee ("<A>") and CodeSalariePourAjouter are set, then it is
// brought to the front. The payslip window installs itself here.
using OuvertureBulletin = std::function<void(const QString& actionImportee, const QString& codeSalarie)>;
OuvertureBulletin InstallerOuvertureBulletin(OuvertureBulletin ouverture);
void OuvrirBulletinPourSalarie(const QString& actionImportee, const QString& codeSalarie);

// The summary window, closed without a question when the funds editor
// loads; nothing when it is not open. The summary installs itself here.
using DechargementRecapitulatif = std::function<void()>;
DechargementRecapitulatif InstallerDechargementRecapitulatif(DechargementRecapitulatif dechargement);
void DechargerRecapitulatif();
