#include "noyau/common/Catalogue.h"
#include "noyau/reference/BaremeFormateurs.h"

#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reference/DrapeauxSaisie.h"

TextesBareme TextesBaremeFormateurs()
{
    TextesBareme textes;
    const auto& bareme = LeDossier().DossierCourant.BaremeFormateurs;
    for (size_t i = 0; i < textes.size(); ++i)
        textes[i] = FormaterNombre(bareme[i], QStringLiteral("##0.00"));
    return textes;
}

ControleBareme VerifierBaremeFormateurs(const TextesBareme& textes, ValeursBareme* valeurs)
{
    ControleBareme c;
    for (size_t i = 0; i < textes.size(); ++i) {
        double v = 0;
        if (!LireNombre(textes[i], &v))
            c.message = TextesCatalogue::BoiteValeurInvalide;
        else if (v < 0 || v >= kBaremeFormateursMaxi)
            c.message = MessagesBaremeFormateurs::ValeurHorsLimites;
        if (c.message != 0) {
            c.element = static_cast<int>(i);
            return c;
        }
        (*valeurs)[i] = v;
    }
    return c;
}

bool EnregistrerBaremeFormateurs(const ValeursBareme& valeurs)
{
    EnrAssociation& dossier = LeDossier().DossierCourant;
    const ValeursBareme avant = dossier.BaremeFormateurs;
    dossier.BaremeFormateurs = valeurs;
    const bool ecrit = OuvrirFichier(kFichierAssociation) && EcrireEnr(kFichierAssociation, 1, dossier);
    FermerFichier(kFichierAssociation);
    if (!ecrit)
        dossier.BaremeFormateurs = avant;
    return ecrit;
}
