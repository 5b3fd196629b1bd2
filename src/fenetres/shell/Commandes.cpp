#include "fenetres/shell/Commandes.h"

#include "fenetres/common/Arret.h"
#include "fenetres/common/FontDialog.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/APropos.h"
#include "fenetres/shell/Euros.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "fenetres/shell/Stat.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Compaction.h"
#include "noyau/shell/VerrouDossier.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/shell/TableauDeBord.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

namespace {

// The child window of type F, when one is open in the main window.
template <class F>
F* FenetreFille()
{
    if (QMdiArea* zone = ZoneFenetresFilles())
        for (QMdiSubWindow* sous : zone->subWindowList())
            // One closed already waits for its destruction: it is no longer open.
            if (auto* fenetre = qobject_cast<F*>(sous->widget()); fenetre && !sous->isHidden())
                return fenetre;
    return nullptr;
}

template <class F>
F* OuvrirFille()
{
    F* fenetre = FenetreFille<F>();
    const bool nouvelle = !fenetre;
    if (nouvelle)
        fenetre = new F;
    AfficherFenetreFille(fenetre);
    if (nouvelle)
        CentrerFeuilleDansMDI(fenetre);
    return fenetre;
}

} // namespace

Commandes::Commandes(MDIFrmLesMenus& principale) : QObject(&principale), principale_(principale) {}

void Commandes::Executer(Commande commande)
{
    if (CommandeGardee(commande) && !SaisieLibre())
        return;
    OuverturesFenetres& o = LesOuvertures();
    switch (commande) {
    case Commande::Gestion_Dossiers: GererDossiers(); break;
    case Commande::Association_Employeur: DonneesEmployeur(); break;
    case Commande::StatistiquesDossier: OuvrirTableauDeBord(); break;
    case Commande::ReparationCompressionFichier: ReparerFichiers(); break;
    case Commande::Config_euro: ChoisirSymbolesMonnaie(); break;
    case Commande::Config_impression: ChoisirPoliceImpression(); break;
    case Commande::Quitter_MIRTO_KTZ: principale_.close(); break;
    case Commande::Personnel_remunere: Ouvrir(o.OuvrirGestionSalaries); break;
    case Commande::Liste_personnel_remunere: Ouvrir(o.OuvrirListePersonnel); break;
    case Commande::Gestion_des_caisses: Ouvrir(o.OuvrirGestionCaisses); break;
    case Commande::GestionDesCotisations: Ouvrir(o.OuvrirGestionCotisations); break;
    case Commande::Liste_Lignes_Bulletins: Ouvrir(o.OuvrirListeCotisations); break;
    case Commande::Mnu_Assiette_Formateurs: Ouvrir(o.OuvrirTableFormateurs); break;
    case Commande::Mnu_ModelesBulletin:
    case Commande::Gestion_Modeles_Lien: Ouvrir(o.OuvrirGestionModeles); break;
    case Commande::Gestion_des_bulletins: Ouvrir(o.OuvrirGestionBulletins); break;
    case Commande::Liste_des_Bulletins: Ouvrir(o.OuvrirListeBulletins); break;
    case Commande::Recapitulatifs: Ouvrir(o.OuvrirRecapitulatif1); break;
    case Commande::mnu_divers_exportations: ExportationsTxt(); break;
    case Commande::EnCascade: principale_.Zone()->cascadeSubWindows(); break;
    case Commande::ToutFermer: ToutFermer(); break;
    case Commande::Aide_MIRTO_PAYE: Ouvrir(o.OuvrirAide); break;
    case Commande::Mnu_AideInternet: OuvrirAdresseOuPrevenir(LireMessage(TextesShell::AideInternet)); break;
    case Commande::A_propos_de: OuvrirAPropos(); break;
    }
}

void Commandes::ExecuterPlusTard(Commande commande)
{
    QMetaObject::invokeMethod(this, [this, commande] { Executer(commande); }, Qt::QueuedConnection);
}

void Commandes::TableauDeBordSelonOption()
{
    if (OptionActive(LesParametres().OptionsAffichage, 1))
        OuvrirTableauDeBord();
}

void Commandes::OuvrirTableauDeBord()
{
    OuvrirFille<Stat>();
}

void Commandes::OuvrirAPropos()
{
    OuvrirFille<APropos>();
}

void Commandes::GererDossiers()
{
    FermerFenetresFilles();
    FermerTousLesFichiers();
    Ouvrir(LesOuvertures().OuvrirChoixDossier);
    // The chooser's Quitter ends the program from inside its loop.
    if (FinProgrammeDemandee())
        return;
    principale_.MettreAJourTitre();
    TableauDeBordSelonOption();
}

void Commandes::DonneesEmployeur()
{
    FermerFenetresFilles();
    const bool ouvert = DossierOuvertVerrouille();
    Ouvrir(LesOuvertures().OuvrirGestionDossierCourant);
    if (FinProgrammeDemandee())
        return;
    // A save the window left unfinished closed the dossier: a dossier is
    // chosen again, as when an opening fails.
    if (ouvert && !DossierOuvertVerrouille()) {
        GererDossiers();
        return;
    }
    TableauDeBordSelonOption();
}

void Commandes::ReparerFichiers()
{
    FermerFenetresFilles();
    // Without an open dossier there is nothing to repair, and no folder to
    // write in; the dossier's lock keeps other copies of the program out
    // while its files are rewritten.
    if (DossierOuvertVerrouille()) {
        const Sablier sablier;
        CompacterLignesCotisations();
        RecalculerCumuls();
    }
    TableauDeBordSelonOption();
}

void Commandes::ExportationsTxt()
{
    FermerFenetresFilles();
    Ouvrir(LesOuvertures().OuvrirExportation);
    TableauDeBordSelonOption();
}

void Commandes::ToutFermer()
{
    // Closes nothing while an entry is in progress, but the dashboard comes
    // to the front in every case.
    FermerFenetresFilles();
    TableauDeBordSelonOption();
}
