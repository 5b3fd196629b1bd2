/*
 * Takes, probes and gives back a dossier's in-use lock: an exclusive flock that never waits, on
 * the lock file in the dossier's folder or on a work folder itself. Prendre and
 * PrendreDossierTravail open a description with Ouvrir and pass it to Tenir, which keeps it open
 * for as long as the lock is held. Liberer closes it, which ends the lock, and the destructor and
 * both moves go through it, so an object holds at most one description. Sonder finds another
 * holder by locking through a second description and closing it at once. One static object holds
 * the open dossier's lock, and PrendreVerrouDossier takes a lock for LeDossier(), telling the user
 * through SignalerVerrouRefuse when it is refused.
 */
#include "noyau/shell/VerrouDossier.h"
#include "noyau/common/Catalogue.h"

#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/shell/ListeDossiers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString CheminVerrou(const QString& dossier)
{
    return ResoudreCasse(AvecSeparateur(dossier) + QLatin1String(kNomVerrou));
}

// Retries the open while a signal interrupts it (EINTR), so a caught signal never reads as a
// failure. O_CLOEXEC keeps the descriptor, and so the lock, out of any program started by exec.
// The 0666 mode counts only when O_CREAT makes the file, and the umask still applies. Answers -1
// with errno set on failure.
int Ouvrir(const QString& chemin, int drapeaux)
{
    const QByteArray nom = QFile::encodeName(chemin);
    int fd;
    do
        fd = ::open(nom.constData(), drapeaux | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// LOCK_NB makes a lock held through another description fail at once with EWOULDBLOCK instead of
// waiting. The call is retried on EINTR. Answers 0 when the lock is had and -1 otherwise.
int Verrouiller(int fd)
{
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

VerrouDossier::~VerrouDossier()
{
    Liberer();
}

VerrouDossier::VerrouDossier(VerrouDossier&& autre) noexcept
    : descripteur_(autre.descripteur_), dossier_(std::move(autre.dossier_))
{
    // The moved-from object is left at -1 and "", so its destructor's Liberer closes nothing.
    autre.descripteur_ = -1;
    autre.dossier_.clear();
}

VerrouDossier& VerrouDossier::operator=(VerrouDossier&& autre) noexcept
{
    // Without this guard, Liberer would close the very descriptor that is about to be kept.
    if (this != &autre) {
        // Ends the lock this object held before taking over the other one's, so it is not kept
        // open and lost.
        Liberer();
        descripteur_ = autre.descripteur_;
        dossier_ = std::move(autre.dossier_);
        autre.descripteur_ = -1;
        autre.dossier_.clear();
    }
    return *this;
}

VerrouDossier::Etat VerrouDossier::Prendre(const QString& dossier)
{
    // Two descriptions in one process conflict, so a lock this object already holds on the same
    // folder would refuse the new one if it were not released first.
    Liberer();
    // A missing folder answers DossierIntrouvable without trying to create a lock file in it. With
    // O_CREAT and no O_TRUNC, an existing lock file is opened as it is.
    if (!QFileInfo(dossier).isDir())
        return Etat::DossierIntrouvable;
    const int fd = Ouvrir(CheminVerrou(dossier), O_WRONLY | O_CREAT);
    return Tenir(fd, dossier);
}

VerrouDossier::Etat VerrouDossier::PrendreDossierTravail(const QString& dossier)
{
    Liberer();
    // O_DIRECTORY makes the open fail with ENOTDIR when the path is not a folder, and Tenir maps
    // that to DossierIntrouvable.
    return Tenir(Ouvrir(dossier, O_RDONLY | O_DIRECTORY), dossier);
}

VerrouDossier::Etat VerrouDossier::Tenir(int fd, const QString& dossier)
{
    // errno still comes from the failed open here, since nothing in between sets it. For example,
    // ENOENT gives DossierIntrouvable, while EACCES gives Erreur.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Etat::DossierIntrouvable : Etat::Erreur;
    if (Verrouiller(fd) != 0) {
        // errno is saved before close, which may change it.
        const bool pris = errno == EWOULDBLOCK;
        ::close(fd);
        return pris ? Etat::EnCours : Etat::Erreur;
    }
    descripteur_ = fd;
    // The folder is stored with its separator, so Dossier() gives one form whether or not the
    // caller passed a trailing "/".
    dossier_ = AvecSeparateur(dossier);
    return Etat::Pris;
}

void VerrouDossier::Liberer()
{
    if (descripteur_ >= 0)
        ::close(descripteur_);   // closing the description ends its flock
    descripteur_ = -1;
    dossier_.clear();
}

namespace {

// The flock of `chemin` probed with another open description, given back
// at once; a file that is not there holds nothing.
VerrouDossier::Etat Sonder(const QString& chemin, int drapeaux)
{
    const int fd = Ouvrir(chemin, drapeaux);
    // Any failed open answers Pris here, not only a missing file.
    if (fd < 0)
        return VerrouDossier::Etat::Pris;
    const int r = Verrouiller(fd);
    // errno is taken before close can overwrite it.
    const int numero = errno;
    ::close(fd);
    // Getting the lock means no other description held it, and the close just above has already
    // given it back.
    if (r == 0)
        return VerrouDossier::Etat::Pris;
    return numero == EWOULDBLOCK ? VerrouDossier::Etat::EnCours : VerrouDossier::Etat::Erreur;
}

} // namespace

VerrouDossier::Etat SonderVerrou(const QString& dossier)
{
    // Opened read-only and without O_CREAT, so probing never creates the lock file.
    return Sonder(CheminVerrou(dossier), O_RDONLY);
}

bool VerrouilleAilleurs(const QString& dossier)
{
    // EnCours and Erreur both count as locked elsewhere.
    return SonderVerrou(dossier) != VerrouDossier::Etat::Pris;
}

bool DossierTravailVerrouilleAilleurs(const QString& dossier)
{
    return Sonder(dossier, O_RDONLY | O_DIRECTORY) != VerrouDossier::Etat::Pris;
}

VerrouDossier& VerrouDossierOuvert()
{
    // Made on the first call and destroyed at program end, when its destructor releases the lock.
    static VerrouDossier verrou;
    return verrou;
}

bool DossierOuvertVerrouille()
{
    const QString& dossier = LeDossier().CheminDossier;
    const VerrouDossier& verrou = VerrouDossierOuvert();
    // The lock must be held, and for this very folder: a lock still held on another dossier
    // answers false.
    return !dossier.isEmpty() && verrou.EstPris() && QFileInfo(verrou.Dossier()) == QFileInfo(dossier);
}

namespace {

// The last user of the dossier's employer file, read without touching the
// open dossier; false when the dossier has no employer file.
bool DernierUtilisateurDossier(const QString& dossier, const QString& suffixe, QString* utilisateur)
{
    const QString chemin = ResoudreCasse(AvecSeparateur(dossier) + NomTableFichier(kFichierAssociation) + suffixe);
    EnrAssociation e;
    // The user is set only when the record reads, and its fixed-width field is stripped of
    // trailing blanks.
    if (LireEmployeur(chemin, &e))
        *utilisateur = ChampsEnr::SansBlancsFinals(e.DernierUtilisateur);
    // The answer is whether the file exists, not whether it read, so an unreadable employer file
    // still chooses text 203, with an empty user.
    return QFileInfo::exists(chemin);
}

} // namespace

void SignalerVerrouRefuse(VerrouDossier::Etat etat, const QString& dossier, const QString& suffixe)
{
    // A folder that is not there is not in use: saying so would send the
    // user looking for another copy of the program.
    if (etat == VerrouDossier::Etat::DossierIntrouvable) {
        AfficherTexteCatalogue(TextesVerrou::DossierIntrouvable, suffixe, QString(), IconeMessage::Exclamation);
        return;
    }
    QString utilisateur;
    const bool employeur = DernierUtilisateurDossier(dossier, suffixe, &utilisateur);
    AfficherTexteCatalogue(employeur ? TextesVerrou::DossierEnCours : TextesVerrou::DossierEnCoursSansEmployeur,
                           suffixe, utilisateur, IconeMessage::Exclamation);
}

bool PrendreVerrouDossier(VerrouDossier& verrou, bool* cheminIntrouvable)
{
    const EtatDossier& d = LeDossier();
    const VerrouDossier::Etat etat = verrou.Prendre(d.CheminDossier);
    // Set on every outcome when given, so it is false after a success.
    if (cheminIntrouvable)
        *cheminIntrouvable = etat == VerrouDossier::Etat::DossierIntrouvable;
    if (etat == VerrouDossier::Etat::Pris)
        return true;
    SignalerVerrouRefuse(etat, d.CheminDossier, d.SuffixeDossier);
    return false;
}
