#pragma once
// The neighbours of the report windows that live in other parts of the
// program: the payslip window that the payslip list hands a payslip to. It
// installs itself here when it is built; until then the call does nothing.
#include <QString>
#include <functional>

// The payslip window: ActionImportee ("<M>" or "<S>") then
// NumeroBulletinImporte are set, and the window is brought to the front.
using OuvertureBulletinListe = std::function<void(const QString& actionImportee, int numeroBulletin)>;
OuvertureBulletinListe InstallerOuvertureBulletinListe(OuvertureBulletinListe ouverture);
void OuvrirBulletinDepuisListe(const QString& actionImportee, int numeroBulletin);
