#pragma once
// The program's dialogs: Qt message boxes and file dialogs, parented to the
// active window.
#include "noyau/platform/Dialogues.h"

class DialoguesQt final : public Dialogues {
public:
    void Message(const QString& titre, const QString& texte, IconeMessage icone) override;
    bool Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut) override;
    Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                Reponse parDefaut) override;
    QString FichierEnregistrer(const DemandeFichier& demande) override;
    QString FichierOuvrir(const DemandeFichier& demande) override;
    QString ChoisirDossier(const QString& titre, const QString& dossierInitial) override;
};

// Qt's own words in its dialogs and message boxes ("Annuler", "Enregistrer",
// "Nom de fichier :") in French like the rest of the program, whatever the
// desktop's language; false when Qt's French translations are not installed.
bool InstallerTraductionsQt();
