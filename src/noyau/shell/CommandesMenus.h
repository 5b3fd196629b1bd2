#pragma once
// The commands of the menu bar, the side menu and the dashboard: which of
// them wait for every editor to be out of an entry, and what the side menu
// holds and runs.
#include <QString>
#include <QVector>

enum class Commande {
    Gestion_Dossiers,
    Association_Employeur,
    StatistiquesDossier,
    ReparationCompressionFichier,
    Config_euro,
    Config_impression,
    Quitter_MIRTO_KTZ,
    Personnel_remunere,
    Liste_personnel_remunere,
    Gestion_des_caisses,
    GestionDesCotisations,
    Liste_Lignes_Bulletins,
    Mnu_Assiette_Formateurs,
    Mnu_ModelesBulletin,
    Gestion_des_bulletins,
    Liste_des_Bulletins,
    Recapitulatifs,
    mnu_divers_exportations,
    EnCascade,
    ToutFermer,
    Aide_MIRTO_PAYE,
    Mnu_AideInternet,
    A_propos_de,
    Gestion_Modeles_Lien,   // the dashboard's link to the templates
};

// True when no editor is in the middle of an entry: every flag of
// DrapeauxSaisie is "N".
bool SaisieLibre(const QString& drapeaux);
bool SaisieLibre();

// Guarded commands do nothing at all while an entry is in progress.
bool CommandeGardee(Commande commande);

struct ElementMenuLateral {
    QString libelle;
    QString cle;          // empty for a group title
    QString icone;        // name of the shared picture
    Commande commande = Commande::Gestion_Dossiers;
    // The editors and the chooser run in a nested loop: the selection is
    // cleared before they open rather than after they close.
    bool effacerAvant = false;
    bool EstTitre() const { return cle.isEmpty(); }
};

// The side menu, group titles and items in their order.
const QVector<ElementMenuLateral>& ElementsMenuLateral();

// The item whose key is `cle`, nullptr for none (a group title's empty key
// matches nothing).
const ElementMenuLateral* ElementDeCle(const QString& cle);

// Texts of the catalogues that the main window and the dashboard show.
namespace TextesShell {
constexpr int BoitePremierDossier = 2;    // message box: no dossier used before
constexpr int APropos1 = 28;
constexpr int APropos2 = 29;
constexpr int APropos3 = 30;
constexpr int Courriel = 31;
constexpr int SiteInternet = 32;
constexpr int AideInternet = 33;
constexpr int TauxCotisations = 39;
constexpr int BarreEtat = 55;
constexpr int AideTableauDeBord = 66;
constexpr int GuideMasque = 299;
constexpr int GuideAffiche = 300;         // also the base of the steps' texts 301 to 304
}

// The one-line notice of the program's makers, in the top bar and the about box.
inline constexpr char kNoticeAuteurs[] = "MIRTO Duvu, la paie des petits employeurs et des associations";
