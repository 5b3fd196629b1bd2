#include "noyau/common/EnrFichier.h"

#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString TexteErreurSysteme(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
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

bool FichierEnregistrements::Ouvrir(const QString& chemin, int longueur)
{
    Fermer();
    erreur_.clear();
    chemin_ = chemin;
    longueur_ = longueur;
    if (longueur <= 0)
        return Echec(QStringLiteral("longueur d'enregistrement nulle"));
    const QByteArray nom = QFile::encodeName(chemin);
    const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

void FichierEnregistrements::Fermer()
{
    if (fd_ < 0)
        return;
    if (modifie_)
        Synchroniser();
    ::close(fd_);
    fd_ = -1;
    nombre_ = 0;
    enTrop_ = 0;
    modifie_ = false;
}

bool FichierEnregistrements::Lire(qint64 premier, qint64 nombre, char* tampon)
{
    if (fd_ < 0)
        return Echec(QStringLiteral("fichier non ouvert"));
    if (nombre <= 0)
        return true;
    if (premier < 1 || premier + nombre - 1 > nombre_)
        return Echec(QStringLiteral("enregistrement %1 absent du fichier").arg(premier + nombre - 1));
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

bool FichierEnregistrements::Lire(qint64 n, QByteArray* octets)
{
    octets->resize(longueur_);
    return Lire(n, 1, octets->data());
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
    if (premier < 1 || premier > nombre_ + 1)
        return Echec(QStringLiteral("enregistrement %1 hors du fichier").arg(premier));
    if (nombre <= 0)
        return true;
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
            return Echec(TexteErreurSysteme(errno));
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
    if (::fdatasync(fd_) != 0)
        return Echec(TexteErreurSysteme(errno));
    modifie_ = false;
    return true;
}
