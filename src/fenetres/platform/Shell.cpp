/*
 * Holds one replaceable Shell for desktop actions: revealing a file, opening an address and
 * launching the sibling program. It is a ShellBureau unless InstallerShell swaps it. The
 * ...OuPrevenir wrappers call the current Shell and show an exclamation message naming the path or
 * address when it answers false. ShellBureau relies on the FileManager1 D-Bus service,
 * QDesktopServices and QProcess.
 */
#include "fenetres/platform/Shell.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
std::shared_ptr<Shell>& Courant()
{
    // Made on first use, the desktop Shell is the default.
    static std::shared_ptr<Shell> shell = std::make_shared<ShellBureau>();
    return shell;
}
}

Shell& LeShell()
{
    return *Courant();
}

namespace {
QString CheminProgrammeFrere()
{
    return DossierProgramme() + QStringLiteral("/AvisDirect");
}

// The result is returned unchanged, so callers can both warn and branch on it.
bool PrevenirSiRefuse(bool accepte, const QString& quoi)
{
    if (!accepte)
        LesDialogues().Message(LaSession().TitreApplication,
                               LireMessage(TextesShellBureau::BureauMuet, QDir::toNativeSeparators(quoi)),
                               IconeMessage::Exclamation);
    return accepte;
}
} // namespace

bool RevelerFichierOuPrevenir(const QString& chemin)
{
    return PrevenirSiRefuse(LeShell().RevelerFichier(chemin), chemin);
}

bool OuvrirAdresseOuPrevenir(const QString& adresse)
{
    return PrevenirSiRefuse(LeShell().OuvrirAdresse(adresse), adresse);
}

bool LancerProgrammeFrere(const QString& argument)
{
    return LeShell().LancerProgramme(CheminProgrammeFrere(), {argument});
}

void LancerProgrammeFrereOuPrevenir(const QString& argument)
{
    // The warning names the program's path, not the argument.
    PrevenirSiRefuse(LancerProgrammeFrere(argument), CheminProgrammeFrere());
}

std::shared_ptr<Shell> InstallerShell(std::shared_ptr<Shell> shell)
{
    std::shared_ptr<Shell> ancien = Courant();
    // A null shell restores a ShellBureau, so LeShell never dereferences null; the old one is
    // returned so that it can be put back.
    Courant() = shell ? std::move(shell) : std::make_shared<ShellBureau>();
    return ancien;
}

bool ShellBureau::RevelerFichier(const QString& chemin)
{
    const QFileInfo info(chemin);
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        QDBusMessage appel = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URIs and a startup id, which is empty here.
        appel << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // The call waits up to 5000 ms; an error reply or a timeout falls through to opening the
        // folder.
        const QDBusMessage reponse = session.call(appel, QDBus::Block, 5000);
        if (reponse.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // Without the service, the folder at least: the file is in it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

// These base versions refuse, so a Shell that does not override them makes the wrappers warn.
bool Shell::OuvrirAdresse(const QString&)
{
    return false;
}

bool Shell::LancerProgramme(const QString&, const QStringList&)
{
    return false;
}

bool ShellBureau::OuvrirAdresse(const QString& adresse)
{
    if (adresse.trimmed().isEmpty())
        return false;
    // An existing absolute path opens as a local file; any other text is parsed as a URL after
    // trimming.
    const QUrl url = QFileInfo(adresse).isAbsolute() && QFileInfo::exists(adresse) ? QUrl::fromLocalFile(adresse)
                                                                                   : QUrl(adresse.trimmed());
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool ShellBureau::LancerProgramme(const QString& programme, const QStringList& arguments)
{
    const QFileInfo info(programme);
    // A missing or non-executable program gives false before any start is tried.
    if (!info.isFile() || !info.isExecutable())
        return false;
    // An empty working directory makes the child inherit the current one.
    return QProcess::startDetached(info.absoluteFilePath(), arguments, QString());
}
