#pragma once
// What the program asks of the desktop: show a file in the file manager.
// Tests install their own shell that records the requests.
#include <QString>
#include <memory>

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file-manager window on the file's folder with the file
    // selected; false when nothing could be opened.
    virtual bool RevelerFichier(const QString& chemin) = 0;
};

// The desktop's: the freedesktop file-manager service over D-Bus, else the
// file's folder opened by the desktop's default handler.
class ShellBureau final : public Shell {
public:
    bool RevelerFichier(const QString& chemin) override;
};

Shell& LeShell();
// Returns the shell in place before, so that a caller can put it back.
std::shared_ptr<Shell> InstallerShell(std::shared_ptr<Shell> shell);
