/*
 * Runs the chooser's backup, restore and delete for the dossier its suffix box names. Each command
 * runs inside a CommandeEnCours, which for its lifetime disables the command area, swaps in a set
 * of dialogs that drop the hourglass before any box, and drives the progress bar from the
 * command's progress callback. DossierDuChoix builds the command's input from the current dossier
 * suffix, the selected row and the held lock. EnregistrerCommandesArchives stores the three
 * commands where the chooser's buttons look them up.
 */
#include "fenetres/shell/CommandesSauvegarde.h"

#include "fenetres/common/CopieFichierProgression.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Dialogues.h"

#include <QProgressBar>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

constexpr int kPourcentMaximal = 100;

// Every box of a command (its dialogs, its reports of success or failure)
// shows with the normal pointer: the hourglass is given back before it.
class DialoguesSansSablier final : public Dialogues {
public:
    // `sablier` is the owning command's hourglass, reached by reference so that a box shown here
    // also ends the hourglass the progress callback started.
    DialoguesSansSablier(Dialogues& suivants, std::optional<Sablier>& sablier) : suivants_(suivants), sablier_(sablier)
    {
    }
    void Message(const QString& titre, const QString& texte, IconeMessage icone) override
    {
        sablier_.reset();
        suivants_.Message(titre, texte, icone);
    }
    bool Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut) override
    {
        sablier_.reset();
        return suivants_.Question(titre, texte, icone, ouiParDefaut);
    }
    Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                Reponse parDefaut) override
    {
        sablier_.reset();
        return suivants_.QuestionAvecAnnuler(titre, texte, icone, parDefaut);
    }
    QString FichierEnregistrer(const DemandeFichier& demande) override
    {
        sablier_.reset();
        return suivants_.FichierEnregistrer(demande);
    }
    QString FichierOuvrir(const DemandeFichier& demande) override
    {
        sablier_.reset();
        return suivants_.FichierOuvrir(demande);
    }
    QString ChoisirDossier(const QString& titre, const QString& dossierInitial) override
    {
        sablier_.reset();
        return suivants_.ChoisirDossier(titre, dossierInitial);
    }

private:
    Dialogues& suivants_;
    std::optional<Sablier>& sablier_;
};

// Disables the command area for the command's length. The hourglass shows
// while an archive is written or read, from its first progress figure to
// its last (100), and never under a box.
class CommandeEnCours {
public:
    // Changes are undone in reverse order in the destructor, so every box a command shows after it
    // ends uses the earlier dialogs and an enabled window.
    CommandeEnCours(DossierChoisi& choisi, QWidget* frame, QProgressBar* barre)
        : frame_(frame), barre_(barre), dialogues_(std::make_shared<DialoguesSansSablier>(LesDialogues(), sablier_))
    {
        // The earlier set is kept to be put back when the command ends.
        ancienDialogues_ = InstallerDialogues(dialogues_);
        if (frame_)
            frame_->setEnabled(false);
        if (barre_)
            InitialiserProgression(barre_);
        // The callback keeps `this`, which is why copying is deleted. Example: 0 shows the
        // hourglass and an empty bar, 50 fills half, 100 fills it and removes the hourglass; a
        // later figure would show it again.
        choisi.progression = [this](int pourcentage) {
            if (!sablier_)
                sablier_.emplace();
            if (barre_) {
                AfficherProgression(0, kPourcentMaximal, pourcentage, barre_);
                // repaint draws the bar at once, where update would wait for the event loop.
                barre_->repaint();
            }
            if (pourcentage >= kPourcentMaximal)
                sablier_.reset();
        };
    }
    ~CommandeEnCours()
    {
        // The hourglass goes first, so nothing after the command, even a failure report, shows it.
        sablier_.reset();
        InstallerDialogues(ancienDialogues_);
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
    std::shared_ptr<Dialogues> dialogues_;
    std::shared_ptr<Dialogues> ancienDialogues_;
};

// Columns of the chooser's list: the employer's name and the hidden postcode.
constexpr int kColonneNom = 2;
constexpr int kColonneCodePostal = 5;

// The suffix comes from the current dossier, not from the list. With no selected row, `existe` is
// false and name and postcode stay empty.
DossierChoisi DossierDuChoix(const ChoixSuffixe& choix, const VerrouDossier& verrou)
{
    DossierChoisi choisi;
    choisi.verrou = &verrou;
    choisi.suffixe = LeDossier().SuffixeDossier;
    const int ligne = choix.ListeDossiers->SelectedRow();
    choisi.existe = ligne >= 0;
    if (choisi.existe) {
        // CellText counts rows one higher than SelectedRow: selected row 0 is read as row 1.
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
        // The inner scope ends the command before the archive is revealed, so the file manager
        // opens with the window enabled and the earlier dialogs back.
        CommandeEnCours commande(choisi, Frame1, ProgressBar1);
        archive = Sauvegarder(choisi);
    }
    // An empty name means no archive to show.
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
    // The lambdas capture nothing; window and lock come with each call.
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
