/*
 * Holds at most one payslip hand-off. Installing one returns the previous one, and opening through
 * it does nothing while none is installed.
 */
#include "fenetres/reference/VoisinsReference.h"

#include <utility>

namespace {
OuvertureBulletin ouvertureBulletin;
} // namespace

OuvertureBulletin InstallerOuvertureBulletin(OuvertureBulletin ouverture)
{
    return std::exchange(ouvertureBulletin, std::move(ouverture));
}

void OuvrirBulletinPourSalarie(const QString& actionImportee, const QString& codeSalarie)
{
    if (ouvertureBulletin)
        ouvertureBulletin(actionImportee, codeSalarie);
}
