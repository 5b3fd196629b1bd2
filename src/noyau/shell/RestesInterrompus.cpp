#include "noyau/shell/RestesInterrompus.h"

#include "noyau/common/DossiersSortie.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/ListeDossiers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString NomTravail(TravailDossier travail)
{
    switch (travail) {
    case TravailDossier::Restauration: return QStringLiteral("restauration");
    case TravailDossier::AvantRestauration: return QStringLiteral("avant-restauration");
    case TravailDossier::Suppression: return QStringLiteral("suppression");
    case TravailDossier::Duplication: break;
    }
    return QStringLiteral("duplication");
}

// ".MIRTO-PC.<suffix>.<work>-XXXXXX" beside the dossiers; a duplication's
// folder is ".duplication-XXXXXX", whatever the dossier.
QByteArray ModeleDossierTravail(TravailDossier travail, const QString& suffixe)
{
    QString nom = QStringLiteral(".") + NomTravail(travail);
    if (travail != TravailDossier::Duplication)
        nom = QLatin1Char('.') + QLatin1String(kPrefixeDossier) + suffixe + nom;
    return QFile::encodeName(AvecSeparateur(LesParametres().CheminDonnees) + nom + QStringLiteral("-XXXXXX"));
}

// Names this program gives its temporary files and folders (and libzip's
// own file beside an archive being written); nothing else is ever removed
// by the clean-up.
const QRegularExpression& MotifFichierTemporaire()
{
    static const QRegularExpression motif(QStringLiteral("\\.tmp-[A-Za-z0-9]{6}(?:\\.[A-Za-z0-9]{6})?$"));
    return motif;
}

const QRegularExpression& MotifDossierTravail()
{
    static const QRegularExpression motif(
        QStringLiteral("^\\.(?:MIRTO-PC\\.([A-Za-z0-9]{3})\\.(restauration|avant-restauration|suppression)|duplication)"
                       "-[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return motif;
}

const QDateTime& DebutExecution()
{
    static const QDateTime debut = QDateTime::currentDateTimeUtc();
    return debut;
}
// Taken when the library is loaded, before this copy wrote anything.
[[maybe_unused]] const QDateTime& kDebutExecution = DebutExecution();

bool Ancien(const QFileInfo& info, const QDateTime& debut)
{
    return info.lastModified().toUTC() < debut;
}

void RetirerFichiersTemporaires(const QString& dossier, const QDateTime& debut)
{
    const QFileInfoList fichiers = QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : fichiers)
        if (!f.isSymLink() && MotifFichierTemporaire().match(f.fileName()).hasMatch() && Ancien(f, debut))
            QFile::remove(f.absoluteFilePath());
}

// A restore stopped between its two renames left no folder under the
// dossier's name and its old folder aside: the old folder takes its name
// back, never over a dossier made since.
bool RemettreEnPlace(const QString& ancien, const QString& cheminDonnees, const QString& suffixe)
{
    const QString dossier = CheminDossierSuffixe(cheminDonnees, suffixe);
    if (QFileInfo::exists(dossier))
        return false;
    const QByteArray de = QFile::encodeName(ancien);
    const QByteArray vers = QFile::encodeName(SansSeparateurFinal(dossier));
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, vers.constData(), RENAME_NOREPLACE) != 0
        && !(RenommageSpecialNonPrisEnCharge(errno) && std::rename(de.constData(), vers.constData()) == 0))
        return false;
    SynchroniserDossier(cheminDonnees);
    return true;
}

} // namespace

DossierTravail::DossierTravail(TravailDossier travail, const QString& suffixe)
{
    QByteArray modele = ModeleDossierTravail(travail, suffixe);
    if (!::mkdtemp(modele.data())) {
        erreur_ = TexteErreurSysteme(errno);
        return;
    }
    const QString chemin = QFile::decodeName(modele);
    // Locked before anything goes into it. A copy whose clean-up took the
    // lock first, between the two calls, is removing the folder: it is
    // theirs now. Where the file system offers no lock on a folder, the
    // clean-up's age test is the only guard, as it was.
    switch (verrou_.PrendreDossierTravail(chemin)) {
    case VerrouDossier::Etat::Pris:
    case VerrouDossier::Etat::Erreur:
        chemin_ = chemin;
        return;
    case VerrouDossier::Etat::EnCours:
    case VerrouDossier::Etat::DossierIntrouvable:
        break;
    }
    erreur_ = QStringLiteral("le dossier de travail %1 a été retiré par une autre copie du programme")
                  .arg(QFileInfo(chemin).fileName());
}

DossierTravail::~DossierTravail()
{
    // Removed while still locked: no other copy takes it for a leftover
    // meanwhile.
    if (!chemin_.isEmpty() && !garder_)
        QDir(chemin_).removeRecursively();
}

QString NomDossierMisDeCote(TravailDossier travail, const QString& suffixe, QString* erreur)
{
    QByteArray modele = ModeleDossierTravail(travail, suffixe);
    if (!::mkdtemp(modele.data())) {
        *erreur = TexteErreurSysteme(errno);
        return QString();
    }
    // Only the name is wanted: the dossier takes it by a rename.
    ::rmdir(modele.constData());
    return QFile::decodeName(modele);
}

void RangerRestesDossiers(const QString& cheminDonnees, const QDateTime& debut)
{
    const QDir donnees(cheminDonnees);
    if (!donnees.exists())
        return;
    const QFileInfoList dossiers =
        donnees.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& d : dossiers) {
        const QRegularExpressionMatch m = MotifDossierTravail().match(d.fileName());
        if (!m.hasMatch() || d.isSymLink())
            continue;
        const QString chemin = d.absoluteFilePath();
        // A dossier moved aside is held by its own lock; a work folder by
        // the lock of the folder, which this copy holds while it deals
        // with it, so that the copy making it cannot start to use it.
        VerrouDossier verrou;
        const VerrouDossier::Etat etat = verrou.PrendreDossierTravail(chemin);
        if (etat == VerrouDossier::Etat::EnCours || etat == VerrouDossier::Etat::DossierIntrouvable
            || VerrouilleAilleurs(chemin))
            continue;
        if (m.captured(2).compare(NomTravail(TravailDossier::AvantRestauration), Qt::CaseInsensitive) == 0
            && RemettreEnPlace(chemin, cheminDonnees, m.captured(1)))
            continue;
        if (Ancien(d, debut))
            QDir(chemin).removeRecursively();
    }
    RetirerFichiersTemporaires(cheminDonnees, debut);
    for (const QFileInfo& d : dossiers)
        if (d.fileName().startsWith(QLatin1String(kPrefixeDossier), Qt::CaseInsensitive) && !d.isSymLink()
            && !VerrouilleAilleurs(d.absoluteFilePath()))
            RetirerFichiersTemporaires(d.absoluteFilePath(), debut);
}

void RangerRestesSorties(const QDateTime& debut)
{
    const Parametres& p = LesParametres();
    if (!p.FichierParametres.isEmpty())
        RetirerFichiersTemporaires(QFileInfo(p.FichierParametres).absolutePath(), debut);
    if (!p.CheminModeles.isEmpty())
        RetirerFichiersTemporaires(p.CheminModeles, debut);
    if (p.EmplacementExportations.isEmpty())
        return;
    const QString gestion = DossierGestion();
    if (!QFileInfo(gestion).isDir())
        return;
    RetirerFichiersTemporaires(gestion, debut);
    QDirIterator it(gestion, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo d(it.next());
        if (!d.isSymLink())
            RetirerFichiersTemporaires(d.absoluteFilePath(), debut);
    }
}

QDateTime DebutExecutionProgramme()
{
    return DebutExecution();
}
