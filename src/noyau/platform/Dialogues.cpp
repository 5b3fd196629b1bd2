/*
 * Holds the single installed Dialogues object in a function-local shared pointer. It starts as a
 * console fallback that prints each title and text to the error output, returns the caller's
 * default for questions, and returns "" for every file or folder request. LesDialogues hands out a
 * reference to whatever is installed. InstallerDialogues swaps in a new object and returns the
 * previous one; when it is given null, it puts a new console fallback back.
 */
#include "noyau/platform/Dialogues.h"

#include <QTextStream>
#include <cstdio>

namespace {

// Until a real seam is installed (command-line tools, benchmarks), boxes
// are written to the error output and questions take their default.
class DialoguesConsole final : public Dialogues {
public:
    void Message(const QString& titre, const QString& texte, IconeMessage) override
    {
        Ecrire(titre, texte);
    }
    bool Question(const QString& titre, const QString& texte, IconeMessage, bool ouiParDefaut) override
    {
        Ecrire(titre, texte);
        // There is no user to ask, so the default chosen by the caller decides the answer.
        return ouiParDefaut;
    }
    Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage,
                                Reponse parDefaut) override
    {
        Ecrire(titre, texte);
        return parDefaut;
    }
    // An empty string is the cancelled result, so callers behave as if the user had cancelled.
    QString FichierEnregistrer(const DemandeFichier&) override { return {}; }
    QString FichierOuvrir(const DemandeFichier&) override { return {}; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }

private:
    static void Ecrire(const QString& titre, const QString& texte)
    {
        QTextStream(stderr) << titre << ": " << texte << '\n';
    }
};

std::shared_ptr<Dialogues>& Installes()
{
    static std::shared_ptr<Dialogues> dialogues = std::make_shared<DialoguesConsole>();
    return dialogues;
}

} // namespace

Dialogues& LesDialogues()
{
    // A reference kept across InstallerDialogues points at the old object, which lives only as
    // long as the returned pointer is held.
    return *Installes();
}

std::shared_ptr<Dialogues> InstallerDialogues(std::shared_ptr<Dialogues> dialogues)
{
    auto ancien = Installes();
    Installes() = dialogues ? std::move(dialogues) : std::make_shared<DialoguesConsole>();
    return ancien;
}
