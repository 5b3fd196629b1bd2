/*
 * Holds one replaceable payslip opener for the whole program: installing swaps it in and returns
 * the previous one, and opening with none installed does nothing.
 */
#include "fenetres/reports/VoisinsRapports.h"

#include <utility>

namespace {
OuvertureBulletinListe& Ouverture()
{
    static OuvertureBulletinListe ouverture;
    return ouverture;
}
}

OuvertureBulletinListe InstallerOuvertureBulletinListe(OuvertureBulletinListe ouverture)
{
    return std::exchange(Ouverture(), std::move(ouverture));
}

void OuvrirBulletinDepuisListe(const QString& actionImportee, int numeroBulletin)
{
    if (Ouverture())
        Ouverture()(actionImportee, numeroBulletin);
}
