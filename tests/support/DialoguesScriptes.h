#pragma once
// A dialogs seam for tests: each box the program shows must have been
// announced, in order; it is answered as announced and recorded. A box that
// was not announced, or of another kind, fails the running test.
#include "noyau/platform/Dialogues.h"

#include <QList>
#include <QString>
#include <memory>

enum class GenreDialogue { Message, Question, QuestionAvecAnnuler, Enregistrer, Ouvrir, Dossier };

struct DialogueAffiche {
    GenreDialogue genre;
    QString titre;
    QString texte;
    IconeMessage icone = IconeMessage::Information;
    bool ouiParDefaut = false;
    Reponse parDefaut = Reponse::Non;
    DemandeFichier demande;
};

class DialoguesScriptes final : public Dialogues {
public:
    // Announcements, answered in order.
    DialoguesScriptes& AttendreMessage();
    DialoguesScriptes& AttendreQuestion(bool oui);
    DialoguesScriptes& AttendreQuestionAvecAnnuler(Reponse reponse);
    DialoguesScriptes& AttendreEnregistrer(const QString& chemin);   // "" = cancel
    DialoguesScriptes& AttendreOuvrir(const QString& chemin);
    DialoguesScriptes& AttendreDossier(const QString& chemin);

    // What was shown, in order.
    QList<DialogueAffiche> Affiches;
    // Announcements not yet used.
    int Restants() const { return static_cast<int>(attendus_.size()); }

    void Message(const QString& titre, const QString& texte, IconeMessage icone) override;
    bool Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut) override;
    Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                Reponse parDefaut) override;
    QString FichierEnregistrer(const DemandeFichier& demande) override;
    QString FichierOuvrir(const DemandeFichier& demande) override;
    QString ChoisirDossier(const QString& titre, const QString& dossierInitial) override;

private:
    struct Attendu {
        GenreDialogue genre;
        bool oui = false;
        Reponse reponse = Reponse::Non;
        QString chemin;
    };
    DialoguesScriptes& AttendreChemin(GenreDialogue genre, const QString& chemin);
    Attendu Suivant(const DialogueAffiche& affiche);
    QList<Attendu> attendus_;
};

// Installs a script for the lifetime of the object and puts the previous seam
// back; fails the test when announcements are left unused.
class ScriptDialogues {
public:
    ScriptDialogues();
    ~ScriptDialogues();
    DialoguesScriptes* operator->() { return script_.get(); }
    DialoguesScriptes& operator*() { return *script_; }

private:
    std::shared_ptr<DialoguesScriptes> script_;
    std::shared_ptr<Dialogues> ancien_;
};

const char* NomGenre(GenreDialogue genre);
