#include "fenetres/reports/VoisinsRapports.h"

#include <utility>

namespace {
OuvertureBulletinListe& Ouverture()
{
    static OuvertureBulletinListe ouverture;
    return ouverture;
}
ImpressionBulletins& Impression()
{
    static ImpressionBulletins impression;
    return impression;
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

ImpressionBulletins InstallerImpressionBulletins(ImpressionBulletins impression)
{
    return std::exchange(Impression(), std::move(impression));
}

void ImprimerBulletins(const QVector<int>& numeros, const QString& titre)
{
    if (Impression())
        Impression()(numeros, titre);
}
