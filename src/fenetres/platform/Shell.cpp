#include "fenetres/platform/Shell.h"

#include "noyau/platform/Chemins.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
std::shared_ptr<Shell>& Courant()
{
    static std::shared_ptr<Shell> shell = std::make_shared<ShellBureau>();
    return shell;
}
}

Shell& LeShell()
{
    return *Courant();
}

void LancerProgrammeFrere(const QString& argument)
{
    LeShell().LancerProgramme(DossierProgramme() + QStringLiteral("/AvisDirect"), {argument});
}

std::shared_ptr<Shell> InstallerShell(std::shared_ptr<Shell> shell)
{
    std::shared_ptr<Shell> ancien = Courant();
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
        appel << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        const QDBusMessage reponse = session.call(appel, QDBus::Block, 5000);
        if (reponse.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // Without the service, the folder at least: the file is in it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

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
    const QUrl url = QFileInfo(adresse).isAbsolute() && QFileInfo::exists(adresse) ? QUrl::fromLocalFile(adresse)
                                                                                   : QUrl(adresse.trimmed());
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool ShellBureau::LancerProgramme(const QString& programme, const QStringList& arguments)
{
    const QFileInfo info(programme);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, QString());
}
