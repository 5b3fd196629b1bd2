#include "fenetres/shell/CommandesSauvegarde.h"

#include "fenetres/common/CopieFichierProgression.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "noyau/common/EtatDossier.h"

#include <QProgressBar>
#include <QWidget>

#include <optional>

namespace {

constexpr int kPourcentMaximal = 100;

// Disables the command area for the command's length; the hourglass shows
// from the first progress figure, once the dialogs are past.
class CommandeEnCours {
public:
    CommandeEnCours(DossierChoisi& choisi, QWidget* frame, QProgressBar* barre) : frame_(frame), barre_(barre)
    {
        if (frame_)
            frame_->setEnabled(false);
        if (barre_)
            InitialiserProgression(barre_);
        choisi.progression = [this](int pourcentage) {
            if (!sablier_)
                sablier_.emplace();
            if (barre_) {
                AfficherProgression(0, kPourcentMaximal, pourcentage, barre_);
                barre_->repaint();
            }
        };
    }
    ~CommandeEnCours()
    {
        sablier_.reset();
        if (barre_)
            InitialiserProgression(barre_);
        if (frame_)
            frame_->setEnabled(true);
    }
    CommandeEnCours(const CommandeEnCours&) = delete;
    CommandeEnCours& operator=(const CommandeEnCours&) = delete;

private:
    QWidget* frame_;
    QProgressBar* barre_;
    std::optional<Sablier> sablier_;
};

// Columns of the chooser's list: the employer's name and the hidden postcode.
constexpr int kColonneNom = 2;
constexpr int kColonneCodePostal = 5;

DossierChoisi DossierDuChoix(const ChoixSuffixe& choix, const VerrouDossier& verrou)
{
    DossierChoisi choisi;
    choisi.verrou = &verrou;
    choisi.suffixe = LeDossier().SuffixeDossier;
    const int ligne = choix.ListeDossiers->SelectedRow();
    choisi.existe = ligne >= 0;
    if (choisi.existe) {
        choisi.nom = choix.ListeDossiers->CellText(ligne + 1, kColonneNom);
        choisi.codePostal = choix.ListeDossiers->CellText(ligne + 1, kColonneCodePostal);
    }
    return choisi;
}

} // namespace

void Sauvegarder_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1)
{
    QString archive;
    {
        CommandeEnCours commande(choisi, Frame1, ProgressBar1);
        archive = Sauvegarder(choisi);
    }
    if (!archive.isEmpty())
        RevelerFichierOuPrevenir(archive);
}

bool Restaurer_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1)
{
    CommandeEnCours commande(choisi, Frame1, ProgressBar1);
    return Restaurer(choisi);
}

bool Supprimer_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1)
{
    CommandeEnCours commande(choisi, Frame1, ProgressBar1);
    return Supprimer(choisi);
}

void EnregistrerCommandesArchives()
{
    CommandesArchives& commandes = LesCommandesArchives();
    commandes.Sauvegarder = [](ChoixSuffixe& choix, VerrouDossier& verrou) {
        Sauvegarder_Click(DossierDuChoix(choix, verrou), choix.Frame1, choix.ProgressBar1);
        choix.ListeDossiers->setFocus();
    };
    commandes.Restaurer = [](ChoixSuffixe& choix, VerrouDossier& verrou) {
        Restaurer_Click(DossierDuChoix(choix, verrou), choix.Frame1, choix.ProgressBar1);
    };
    commandes.Supprimer = [](ChoixSuffixe& choix, VerrouDossier& verrou) {
        Supprimer_Click(DossierDuChoix(choix, verrou), choix.Frame1, choix.ProgressBar1);
    };
}
