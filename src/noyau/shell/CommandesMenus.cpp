#include "noyau/shell/CommandesMenus.h"

#include "noyau/common/Etat.h"

bool SaisieLibre(const QString& drapeaux)
{
    return drapeaux == QString(drapeaux.size(), QLatin1Char('N'));
}

bool SaisieLibre()
{
    return SaisieLibre(LaSession().DrapeauxSaisie);
}

bool CommandeGardee(Commande commande)
{
    switch (commande) {
    case Commande::StatistiquesDossier:
    case Commande::Liste_personnel_remunere:
    case Commande::Liste_Lignes_Bulletins:
    case Commande::Mnu_Assiette_Formateurs:
    case Commande::Liste_des_Bulletins:
    case Commande::Recapitulatifs:
    case Commande::EnCascade:
    case Commande::ToutFermer:
    case Commande::Aide_MIRTO_PAYE:
    case Commande::Mnu_AideInternet:
    case Commande::A_propos_de:
        return false;
    default:
        return true;
    }
}

const QVector<ElementMenuLateral>& ElementsMenuLateral()
{
    static const QVector<ElementMenuLateral> elements = [] {
        const auto titre = [](const char* libelle) {
            return ElementMenuLateral{QString::fromUtf8(libelle), QString(), QString(), Commande::Gestion_Dossiers, false};
        };
        const auto item = [](const char* libelle, const char* cle, const char* icone, Commande commande, bool avant) {
            return ElementMenuLateral{QString::fromUtf8(libelle), QString::fromLatin1(cle), QString::fromLatin1(icone),
                                      commande, avant};
        };
        return QVector<ElementMenuLateral>{
            titre("Données"),
            item("Personnel rémunéré", "^p", "IconeSalarie", Commande::Personnel_remunere, true),
            item("Liste du personnel", "{F2}", "IconeGroupe", Commande::Liste_personnel_remunere, false),
            item("Caisses", "^c", "IconeCaisse", Commande::Gestion_des_caisses, true),
            item("Gérer les lignes de bulletins", "^l", "IconeTaxe", Commande::GestionDesCotisations, true),
            titre("Bulletins"),
            item("Gérer les bulletins", "^b", "IconeBulletin", Commande::Gestion_des_bulletins, false),
            item("Liste des bulletins", "{F5}", "IconeListeBulletins", Commande::Liste_des_Bulletins, false),
            titre("Récapitulatif"),
            item("Récapitulatif", "^r", "Icone_Soldes", Commande::Recapitulatifs, false),
            titre("Divers"),
            item("Gérer les dossiers", "GD", "IconeChgDossier", Commande::Gestion_Dossiers, true),
        };
    }();
    return elements;
}

const ElementMenuLateral* ElementDeCle(const QString& cle)
{
    if (cle.isEmpty())
        return nullptr;
    for (const ElementMenuLateral& element : ElementsMenuLateral())
        if (element.cle == cle)
            return &element;
    return nullptr;
}
