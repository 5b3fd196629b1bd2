#include "fenetres/reports/VoisinsRapports.h"

#include <utility>

namespace {
OuvertureBulletinListe& Ouverture()
{
    static OuvertureBulletinListe ouverture;
    return ouverture;
}
ChoixCotisationRecapitulatif& Choix()
{
    static ChoixCotisationRecapitulatif choix;
    return choix;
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

ChoixCotisationRecapitulatif InstallerChoixCotisation(ChoixCotisationRecapitulatif choix)
{
    return std::exchange(Choix(), std::move(choix));
}

QString ChoisirCotisation(const QString& code)
{
    return Choix() ? Choix()(code) : QString();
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
