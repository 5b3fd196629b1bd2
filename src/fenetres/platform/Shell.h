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
    // selected; false when nothing could be opened.
    virtual bool RevelerFichier(const QString& chemin) = 0;
    // The program never examines the answers of these two: false only says
    // that nothing was opened.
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

// Starts the sibling program "AvisDirect" from the program folder with
// `argument`, when it is there; its answer is never examined.
void LancerProgrammeFrere(const QString& argument);
// Returns the shell in place before, so that a caller can put it back.
std::shared_ptr<Shell> InstallerShell(std::shared_ptr<Shell> shell);
