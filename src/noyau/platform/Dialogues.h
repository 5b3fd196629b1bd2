#pragma once
// Every message box, Yes/No question, file dialog and folder picker of the
// program goes through this one seam. The program installs the Qt dialogs at
// start; tests install a script that answers in order.
#include <QString>
#include <memory>

enum class IconeMessage { Information, Exclamation, Question, Critique };
enum class Reponse { Oui, Non, Annuler };

struct DemandeFichier {
    QString titre;
    QString dossier;       // folder shown first
    QString nom;           // proposed file name
    QString filtre;        // "PDF (*.pdf)", several joined by ";;"
    QString extension;     // added when the user types none, without the point
};

class Dialogues {
public:
    virtual ~Dialogues() = default;
    // Modal box with a single OK button.
    virtual void Message(const QString& titre, const QString& texte, IconeMessage icone) = 0;
    // Yes/No: true for Yes.
    virtual bool Question(const QString& titre, const QString& texte, IconeMessage icone,
                          bool ouiParDefaut) = 0;
    // Yes/No/Cancel.
    virtual Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte,
                                        IconeMessage icone, Reponse parDefaut) = 0;
    // The chosen path, "" when the user cancelled.
    virtual QString FichierEnregistrer(const DemandeFichier& demande) = 0;
    virtual QString FichierOuvrir(const DemandeFichier& demande) = 0;
    virtual QString ChoisirDossier(const QString& titre, const QString& dossierInitial) = 0;
};

Dialogues& LesDialogues();
// Returns the seam in place before, so that a caller can put it back.
std::shared_ptr<Dialogues> InstallerDialogues(std::shared_ptr<Dialogues> dialogues);
