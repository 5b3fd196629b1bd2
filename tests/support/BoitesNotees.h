// A dialogs seam that answers every box with its default and notes the texts
// of the messages: for the tests that stop the machine at every write, where
// which boxes come depends on where it stopped.
#pragma once
#include "noyau/platform/Dialogues.h"

#include <QStringList>

class BoitesNotees final : public Dialogues {
public:
    QStringList textes;
    void Message(const QString&, const QString& texte, IconeMessage) override { textes.append(texte); }
    bool Question(const QString&, const QString&, IconeMessage, bool oui) override { return oui; }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse r) override { return r; }
    QString FichierEnregistrer(const DemandeFichier&) override { return {}; }
    QString FichierOuvrir(const DemandeFichier&) override { return {}; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }
};
