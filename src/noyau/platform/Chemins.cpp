/*
 * Maps the program's places onto Linux folders. The drive root and the documents folder come from
 * an environment variable, or else from a Qt standard location. The program folder is the
 * executable's unless a test has set one, which is held in a function-local static.
 * SansSeparateurFinal and AvecSeparateur normalise trailing slashes for the other functions.
 * ResoudreCasse finds a case-insensitive match in the parent folder, and CreerDossierPrive makes
 * missing folders from the top down, readable by their owner only.
 */
#include "noyau/platform/Chemins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace {
// A function-local static exists before its first use, whatever the order of static
// initialisation; an empty value means no folder is imposed.
QString& DossierProgrammeImpose()
{
    static QString dossier;
    return dossier;
}
}

QString SansSeparateurFinal(const QString& dossier)
{
    QString d = dossier;
    // Stops at size 1 so that "/" stays "/", while "a//" becomes "a".
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    return d;
}

QString AvecSeparateur(const QString& dossier)
{
    if (dossier.isEmpty())
        return dossier;
    const QString d = SansSeparateurFinal(dossier);
    // After trimming, only "/" can still end with a slash, so it is not given a second one.
    return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
}

QString RacineProgramme()
{
    QString racine = qEnvironmentVariable("MIRTO_DUVU_RACINE");
    if (racine.isEmpty())
        racine = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mirto-duvu");
    // cleanPath removes doubled slashes and "." parts before the single trailing "/" is added.
    return AvecSeparateur(QDir::cleanPath(racine));
}

QString DossierProgramme()
{
    if (!DossierProgrammeImpose().isEmpty())
        return DossierProgrammeImpose();
    return QCoreApplication::applicationDirPath();
}

void DefinirDossierProgramme(const QString& dossier)
{
    DossierProgrammeImpose() = SansSeparateurFinal(dossier);
}

QString DossierDocumentsUtilisateur()
{
    QString documents = qEnvironmentVariable("MIRTO_DUVU_DOCUMENTS");
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With neither source known, "" is returned so callers can tell that the folder is unknown.
    if (documents.isEmpty())
        return {};
    return SansSeparateurFinal(QDir::cleanPath(documents));
}

QString ResoudreCasse(const QString& chemin)
{
    const QFileInfo info(chemin);
    // An existing path is returned as given, even if another entry differs from it only in case.
    if (info.exists())
        return chemin;
    const QDir dossier = info.dir();
    if (!dossier.exists())
        return chemin;
    const QString nom = info.fileName();
    // Hidden and system entries are listed too, so a dot-file restored in another case is still
    // found; the first match in listing order wins.
    const QStringList entrees = dossier.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entree : entrees)
        if (entree.compare(nom, Qt::CaseInsensitive) == 0)
            return dossier.filePath(entree);
    return chemin;
}

bool CreerDossierPrive(const QString& chemin)
{
    QStringList manquants;
    // Walks up from the target, collecting each missing folder until it reaches an existing
    // ancestor; prepend keeps them top-down so each mkdir finds its parent. Example: for /a/b/c
    // with only /a present, manquants is /a/b then /a/b/c.
    for (QString d = SansSeparateurFinal(QDir::cleanPath(chemin)); !d.isEmpty() && !QFileInfo::exists(d);
         d = QFileInfo(d).path()) {
        manquants.prepend(d);
        // A path that is its own parent, such as "/", would otherwise make the walk loop forever.
        if (QFileInfo(d).path() == d)
            break;
    }
    for (const QString& d : manquants)
        if (::mkdir(QFile::encodeName(d).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    // The final check also catches a path that exists but is not a folder.
    return QFileInfo(chemin).isDir();
}
