#include "noyau/platform/FichiersDurables.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A temporary file is named after its target, followed by this and a number.
const QString kMarqueTemporaire = QStringLiteral(".tmp-");
}

namespace InjectionPannes {
namespace {
int restantes = -1;
bool declenchee = false;
}
void ArreterApres(int k)
{
    restantes = k;
    declenchee = false;
}
void Desactiver()
{
    restantes = -1;
    declenchee = false;
}
bool AutoriserEcriture()
{
    if (restantes < 0)
        return true;
    if (restantes == 0) {
        declenchee = true;
        return false;
    }
    --restantes;
    return true;
}
bool Declenchee()
{
    return declenchee;
}
} // namespace InjectionPannes

bool SynchroniserFichier(QFile& fichier)
{
    if (!fichier.flush())
        return false;
    return ::fsync(fichier.handle()) == 0;
}

bool SynchroniserDossier(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RenommerDurable(const QString& temporaire, const QString& cible, QString* erreur)
{
    if (!InjectionPannes::AutoriserEcriture()) {
        if (erreur)
            *erreur = QStringLiteral("écriture interrompue");
        return false;
    }
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(cible).constData()) != 0) {
        if (erreur)
            *erreur = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    SynchroniserDossier(QFileInfo(cible).absolutePath());
    return true;
}

bool SupprimerRestesEcriture(const QString& cible, QString* erreur)
{
    const QFileInfo info(cible);
    const QDir dossier = info.dir();
    const QString debut = info.fileName() + kMarqueTemporaire;
    for (const QString& nom : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!nom.startsWith(debut, Qt::CaseInsensitive))
            continue;
        QFile reste(dossier.filePath(nom));
        if (!reste.remove()) {
            if (erreur)
                *erreur = reste.errorString();
            return false;
        }
    }
    return true;
}

EcritureRemplacement::EcritureRemplacement(QString cible) : cible_(std::move(cible)) {}

EcritureRemplacement::~EcritureRemplacement()
{
    if (!termine_)
        Abandonner();
}

bool EcritureRemplacement::Ouvrir(bool prive)
{
    const QFileInfo info(cible_);
    for (int essai = 0; essai < 100; ++essai) {
        temporaire_ = info.absolutePath() + QLatin1Char('/') + info.fileName() + kMarqueTemporaire
                      + QString::number(QRandomGenerator::global()->generate() % 1000000, 10).rightJustified(6, QLatin1Char('0'));
        fichier_.setFileName(temporaire_);
        const QFileDevice::Permissions droits =
            prive ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (fichier_.open(QIODevice::WriteOnly | QIODevice::NewOnly, droits))
            return true;
        if (fichier_.error() != QFileDevice::OpenError || !QFileInfo::exists(temporaire_))
            break;
    }
    erreur_ = fichier_.errorString();
    temporaire_.clear();
    return false;
}

bool EcritureRemplacement::Ecrire(const char* octets, qint64 longueur)
{
    if (!fichier_.isOpen())
        return false;
    if (!InjectionPannes::AutoriserEcriture()) {
        erreur_ = QStringLiteral("écriture interrompue");
        return false;
    }
    if (fichier_.write(octets, longueur) != longueur) {
        erreur_ = fichier_.errorString();
        return false;
    }
    return true;
}

bool EcritureRemplacement::Ecrire(const QByteArray& octets)
{
    return Ecrire(octets.constData(), octets.size());
}

bool EcritureRemplacement::Terminer()
{
    if (!fichier_.isOpen())
        return false;
    if (!SynchroniserFichier(fichier_)) {
        erreur_ = fichier_.errorString();
        return false;
    }
    fichier_.close();
    return true;
}

bool EcritureRemplacement::Valider()
{
    if (!Terminer())
        return false;
    if (!RenommerDurable(temporaire_, cible_, &erreur_))
        return false;
    termine_ = true;
    return true;
}

void EcritureRemplacement::Abandonner()
{
    if (InjectionPannes::Declenchee())
        return; // a stopped machine leaves its temporary file behind
    if (fichier_.isOpen())
        fichier_.close();
    if (!temporaire_.isEmpty())
        QFile::remove(temporaire_);
    termine_ = true;
}

bool RemplacerFichier(const QString& cible, const QByteArray& contenu, QString* erreur, bool prive)
{
    EcritureRemplacement ecriture(cible);
    const bool ok = ecriture.Ouvrir(prive) && ecriture.Ecrire(contenu) && ecriture.Valider();
    if (!ok && erreur)
        *erreur = ecriture.Erreur();
    return ok;
}

bool CopierFichierDurable(const QString& source, const QString& cible, QString* erreur)
{
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = entree.errorString();
        return false;
    }
    EcritureRemplacement ecriture(cible);
    if (!ecriture.Ouvrir()) {
        if (erreur)
            *erreur = ecriture.Erreur();
        return false;
    }
    QByteArray bloc;
    while (!(bloc = entree.read(1 << 20)).isEmpty()) {
        if (!ecriture.Ecrire(bloc)) {
            if (erreur)
                *erreur = ecriture.Erreur();
            return false;
        }
    }
    if (entree.error() != QFileDevice::NoError) {
        if (erreur)
            *erreur = entree.errorString();
        return false;
    }
    if (!ecriture.Valider()) {
        if (erreur)
            *erreur = ecriture.Erreur();
        return false;
    }
    return true;
}
