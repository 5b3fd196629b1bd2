#include "fenetres/shell/ImagesPartagees.h"

#include "fenetres/common/FrmImages.h"

QPixmap ImagePartagee(const QString& nom)
{
    FrmImages& f = FrmImages::Instance();
    const struct {
        const char* nom;
        const QPixmap& image;
    } images[] = {
        {"IconeGroupe", f.IconeGroupe},       {"IconeListeBulletins", f.IconeListeBulletins},
        {"Icone_Soldes", f.Icone_Soldes},     {"IconeChgDossier", f.IconeChgDossier},
        {"IconeBulletin", f.IconeBulletin},   {"IconeCaisse", f.IconeCaisse},
        {"IconeSalarie", f.IconeSalarie},     {"IconeTaxe", f.IconeTaxe},
        {"IconeSortie", f.IconeSortie},       {"Picture_aide", f.Picture_aide},
        {"Picture_hand", f.Picture_hand},
    };
    for (const auto& image : images)
        if (nom == QLatin1String(image.nom))
            return image.image;
    return QPixmap();
}
