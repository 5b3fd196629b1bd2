#include "noyau/common/EnrFichier.h"

#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records premier to premier + nombre - 1 all lie within the first
// `existants` (or one past them when `ajout`), computed without overflow.
bool DansLeFichier(qint64 premier, qint64 nombre, qint64 existants, bool ajout)
{
    if (premier < 1 || nombre < 0 || premier > existants + 1)
        return false;
    const qint64 place = existants - premier + 1;   // records from premier to the end
    return nombre <= place || (ajout && nombre > 0);
}

} // namespace

FichierEnregistrements::~FichierEnregistrements()
{
    Fermer();
}

FichierEnregistrements::FichierEnregistrements(FichierEnregistrements&& autre) noexcept
{
    *this = std::move(autre);
}

FichierEnregistrements& FichierEnregistrements::operator=(FichierEnregistrements&& autre) noexcept
{
    if (this != &autre) {
        Fermer();
        fd_ = autre.fd_;
        chemin_ = std::move(autre.chemin_);
        longueur_ = autre.longueur_;
        nombre_ = autre.nombre_;
        enTrop_ = autre.enTrop_;
        modifie_ = autre.modifie_;
        erreur_ = std::move(autre.erreur_);
        autre.fd_ = -1;
        autre.nombre_ = 0;
        autre.enTrop_ = 0;
        autre.modifie_ = false;
    }
    return *this;
}

bool FichierEnregistrements::Echec(const QString& erreur)
{
    erreur_ = erreur;
    return false;
}

bool FichierEnregistrements::EchecAbsent(qint64 premier)
{
    const qint64 absent = premier >= 1 && premier <= nombre_ ? nombre_ + 1 : premier;
    return Echec(QStringLiteral("enregistrement %1 absent du fichier").arg(absent));
}

bool FichierEnregistrements::Ouvrir(const QString& chemin, int longueur)
{
    Fermer();
    erreur_.clear();
    chemin_ = chemin;
    longueur_ = longueur;
    if (longueur <= 0)
        return Echec(QStringLiteral("longueur d'enregistrement nulle"));
    const QByteArray nom = QFile::encodeName(chemin);
    const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Echec(TexteErreurSysteme(errno));
    struct stat etat {};
    if (::fstat(fd, &etat) != 0) {
        const int e = errno;
        ::close(fd);
        return Echec(TexteErreurSysteme(e));
    }
    fd_ = fd;
    nombre_ = etat.st_size / longueur;
    enTrop_ = etat.st_size % longueur;
    return true;
}

bool FichierEnregistrements::Fermer()
{
    if (fd_ < 0)
        return true;
    const bool synchronise = !modifie_ || Synchroniser();
    const bool ferme = ::close(fd_) == 0;
    if (!ferme && synchronise)
        Echec(TexteErreurSysteme(errno));
    fd_ = -1;
    nombre_ = 0;
    enTrop_ = 0;
    modifie_ = false;
    return synchronise && ferme;
}

bool FichierEnregistrements::Lire(qint64 premier, qint64 nombre, char* tampon)
{
    if (fd_ < 0)
        return Echec(QStringLiteral("fichier non ouvert"));
    if (!DansLeFichier(premier, nombre, nombre_, false))
        return EchecAbsent(premier);
    if (nombre == 0)
        return true;
    qint64 position = (premier - 1) * longueur_;
    qint64 reste = nombre * longueur_;
    while (reste > 0) {
        const ssize_t lu = ::pread(fd_, tampon, static_cast<size_t>(reste), position);
        if (lu < 0) {
            if (errno == EINTR)
                continue;
            return Echec(TexteErreurSysteme(errno));
        }
        if (lu == 0)
            return Echec(QStringLiteral("fin de fichier inattendue"));
        tampon += lu;
        position += lu;
        reste -= lu;
    }
    return true;
}

bool FichierEnregistrements::Lire(qint64 premier, qint64 nombre, QByteArray* octets)
{
    // Checked first: a count read from a damaged record must not decide
    // how much memory is taken.
    if (fd_ < 0)
        return Echec(QStringLiteral("fichier non ouvert"));
    if (!DansLeFichier(premier, nombre, nombre_, false))
        return EchecAbsent(premier);
    octets->resize(nombre * longueur_);
    return Lire(premier, nombre, octets->data());
}

bool FichierEnregistrements::Lire(qint64 n, QByteArray* octets)
{
    return Lire(n, 1, octets);
}

bool FichierEnregistrements::LireTout(QByteArray* octets)
{
    const qint64 taille = nombre_ * longueur_ + enTrop_;
    octets->resize(taille);
    if (!Lire(1, nombre_, octets->data()))
        return false;
    if (enTrop_ > 0 && ::pread(fd_, octets->data() + nombre_ * longueur_, static_cast<size_t>(enTrop_),
                               nombre_ * longueur_) != enTrop_)
        return Echec(QStringLiteral("fin de fichier inattendue"));
    return true;
}

bool FichierEnregistrements::Ecrire(qint64 premier, qint64 nombre, const char* octets)
{
    if (fd_ < 0)
        return Echec(QStringLiteral("fichier non ouvert"));
    if (!DansLeFichier(premier, nombre, nombre_, true))
        return Echec(QStringLiteral("enregistrement %1 hors du fichier").arg(premier));
    if (nombre == 0)
        return true;
    if (nombre > (std::numeric_limits<qint64>::max() / longueur_) - premier)
        return Echec(QStringLiteral("trop d'enregistrements"));
    if (!InjectionPannes::AutoriserEcriture())
        return Echec(QStringLiteral("écriture interrompue"));
    modifie_ = true;
    qint64 position = (premier - 1) * longueur_;
    qint64 reste = nombre * longueur_;
    while (reste > 0) {
        const ssize_t ecrit = ::pwrite(fd_, octets, static_cast<size_t>(reste), position);
        if (ecrit < 0) {
            if (errno == EINTR)
                continue;
            return EchecAjout(premier, nombre, TexteErreurSysteme(errno));
        }
        octets += ecrit;
        position += ecrit;
        reste -= ecrit;
    }
    const qint64 dernier = premier + nombre - 1;
    if (dernier > nombre_) {
        // The append covered the torn tail, if there was one.
        nombre_ = dernier;
        enTrop_ = 0;
    }
    return true;
}

bool FichierEnregistrements::EchecAjout(qint64 premier, qint64 nombre, const QString& cause)
{
    // Records written past the end before the failure would be counted at
    // the next opening, the last of them torn: the file is cut back to
    // what it held.
    if (premier + nombre - 1 > nombre_ && ::ftruncate(fd_, nombre_ * longueur_ + enTrop_) != 0)
        return Echec(cause + QStringLiteral(" ; ") + TexteErreurSysteme(errno));
    return Echec(cause);
}

bool FichierEnregistrements::Ecrire(qint64 n, const QByteArray& octets)
{
    if (octets.size() != longueur_)
        return Echec(QStringLiteral("enregistrement de %1 octets au lieu de %2").arg(octets.size()).arg(longueur_));
    return Ecrire(n, 1, octets.constData());
}

bool FichierEnregistrements::Synchroniser()
{
    if (fd_ < 0)
        return false;
    if (!SynchroniserDescripteur(fd_))
        return Echec(TexteErreurSysteme(errno));
    modifie_ = false;
    return true;
}
