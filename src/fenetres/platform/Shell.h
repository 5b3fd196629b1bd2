#pragma once
// What the program asks of the desktop: show a file in the file manager,
// open an address (web page, mail, file) with the desktop's handler, start a
// program. Tests install their own shell that records the requests.
#include <QString>
#include <QStringList>
#include <memory>

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file-manager window on the file's folder with the file
    // selected; false when the desktop accepted neither that nor its folder.
    virtual bool RevelerFichier(const QString& chemin) = 0;
    // False when the desktop has no handler that accepted the address.
    virtual bool OuvrirAdresse(const QString& adresse);
    // Starts `programme` detached with `arguments`; a missing program is no error.
    virtual bool LancerProgramme(const QString& programme, const QStringList& arguments);
};

// The desktop's: the freedesktop file-manager service over D-Bus, else the
// file's folder opened by the desktop's default handler.
class ShellBureau final : public Shell {
public:
    bool RevelerFichier(const QString& chemin) override;
    bool OuvrirAdresse(const QString& adresse) override;
    bool LancerProgramme(const QString& programme, const QStringList& arguments) override;
};

Shell& LeShell();

// What the user asked to see, handed to the desktop; when the desktop does
// not take it, the user is told so with the path or the address (text
// BureauMuet), instead of a click that seems to do nothing.
namespace TextesShellBureau {
constexpr int BureauMuet = 901;
} // namespace TextesShellBureau
bool RevelerFichierOuPrevenir(const QString& chemin);
bool OuvrirAdresseOuPrevenir(const QString& adresse);

// Starts the sibling program "AvisDirect" from the program folder with
// `argument`, when it is there; false when it could not be started.
bool LancerProgrammeFrere(const QString& argument);
// The same for a link the user clicked: he is told when nothing starts.
void LancerProgrammeFrereOuPrevenir(const QString& argument);
// Returns the shell in place before, so that a caller can put it back.
std::shared_ptr<Shell> InstallerShell(std::shared_ptr<Shell> shell);
