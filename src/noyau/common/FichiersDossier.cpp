#include "noyau/common/FichiersDossier.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/Compaction.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

int* Compte16(int numero)
{
    EtatDossier& d = LeDossier();
    switch (numero) {
    case kFichierAssociation: return &d.NbAssociations;
    case kFichierPersonnes: return &d.NbSalaries;
    case kFichierCaisses: return &d.NbCaisses;
    case kFichierCotisations: return &d.NbCotisations;
    case kFichierBulletins: return &d.NbBulletins;
    case kFichierModeles: return &d.NbModeles;
    default: return nullptr;
    }
}

void DefinirCompte(int numero, qint64 n)
{
    if (numero == kFichierLignesCotisations)
        LeDossier().NbLignesCotisations = static_cast<qint32>(n);
    else if (int* c = Compte16(numero))
        *c = static_cast<int>(n);
}

qint64 Maximum(int numero)
{
    return numero == kFichierLignesCotisations ? qint64(0x7FFFFFFF) : kMaxEnregistrements16;
}

QString NomAffiche(const FichierEnregistrements& f)
{
    return QFileInfo(f.Chemin()).fileName();
}

FichierEnregistrements* Fichier(int numero)
{
    if (numero < 1 || numero >= static_cast<int>(LeDossier().Fichiers.size()))
        return nullptr;
    return &LeDossier().Fichiers[static_cast<std::size_t>(numero)];
}

} // namespace

FichierEnregistrements* FichierDossierOuvert(int numero)
{
    FichierEnregistrements* f = Fichier(numero);
    if (!f || LongueurEnregistrement(numero) == 0)
        return nullptr;
    if (!f->EstOuvert() && !OuvrirFichier(numero))
        return nullptr;
    return f;
}

namespace {
FichierEnregistrements* FichierPret(int numero)
{
    return FichierDossierOuvert(numero);
}
} // namespace

bool SupprimerRestesEcriture(const QString& cible, QString* erreur)
{
    const QFileInfo info(cible);
    const QDir dossier = info.dir();
    const QString debut = info.fileName() + QStringLiteral(".tmp-");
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

void AfficherTexteCatalogue(int numero, const QString& parametre1, const QString& parametre2, IconeMessage icone)
{
    LesDialogues().Message(LaSession().TitreApplication, LireMessage(numero, parametre1, parametre2), icone);
}

int LongueurEnregistrement(int numeroFichier)
{
    switch (numeroFichier) {
    case kFichierAssociation: return 397;
    case kFichierPersonnes: return 343;
    case kFichierCaisses: return 222;
    case kFichierCotisations: return 250;
    case kFichierBulletins: return 1000;
    case kFichierLignesCotisations: return 250;
    case kFichierModeles: return 365;
    default: return 0;
    }
}

QString NomTableFichier(int numeroFichier)
{
    switch (numeroFichier) {
    case kFichierAssociation: return QStringLiteral("Associat.");
    case kFichierPersonnes: return QStringLiteral("Personne.");
    case kFichierCaisses: return QStringLiteral("Caisses.");
    case kFichierCotisations: return QStringLiteral("Cotisations 2004-0-1.");
    case kFichierBulletins: return QStringLiteral("Bulletins 2003-0-3.");
    case kFichierLignesCotisations: return QStringLiteral("LigneCotisations 2004-0-1.");
    case kFichierModeles: return QStringLiteral("Modele_82.");
    default: return QString();
    }
}

QString CheminTableDossier(const QString& nomTable)
{
    const EtatDossier& d = LeDossier();
    return ResoudreCasse(d.CheminDossier + nomTable + d.SuffixeDossier);
}

QString CheminFichierDossier(int numeroFichier)
{
    const QString nom = NomTableFichier(numeroFichier);
    return nom.isEmpty() ? QString() : CheminTableDossier(nom);
}

void FermerFichier(int numeroFichier)
{
    if (FichierEnregistrements* f = Fichier(numeroFichier))
        f->Fermer();
}

void FermerFichiersDossier()
{
    for (FichierEnregistrements& f : LeDossier().Fichiers)
        f.Fermer();
}

bool OuvrirFichier(int numeroFichier)
{
    FermerFichier(numeroFichier);
    const int longueur = LongueurEnregistrement(numeroFichier);
    if (longueur == 0)
        return true;
    // A compaction stopped between its two renames is finished first, so
    // that payslips and lines are never opened from two different states.
    if ((numeroFichier == kFichierBulletins || numeroFichier == kFichierLignesCotisations)
        && !ReprendreCompactionInterrompue())
        return false;
    return OuvrirFichierSansReprise(numeroFichier);
}

bool OuvrirFichierSansReprise(int numeroFichier)
{
    FichierEnregistrements* f = Fichier(numeroFichier);
    const int longueur = LongueurEnregistrement(numeroFichier);
    if (!f || longueur == 0)
        return true;
    f->Fermer();
    DefinirCompte(numeroFichier, 0);
    const QString chemin = CheminFichierDossier(numeroFichier);
    if (LeDossier().CheminDossier.isEmpty() || !f->Ouvrir(chemin, longueur)) {
        AfficherTexteCatalogue(TextesFichiers::OuvertureImpossible, QFileInfo(chemin).fileName(),
                               LeDossier().CheminDossier.isEmpty() ? QStringLiteral("aucun dossier n'est ouvert")
                                                                   : f->Erreur(),
                               IconeMessage::Critique);
        f->Fermer();
        return false;
    }
    if (f->Nombre() > Maximum(numeroFichier)) {
        AfficherTexteCatalogue(TextesFichiers::TropDEnregistrements, NomAffiche(*f), QString(),
                               IconeMessage::Critique);
        f->Fermer();
        return false;
    }
    DefinirCompte(numeroFichier, f->Nombre());
    return true;
}

qint64 NombreEnregistrementsDossier(int numeroFichier)
{
    if (numeroFichier == kFichierLignesCotisations)
        return LeDossier().NbLignesCotisations;
    const int* c = Compte16(numeroFichier);
    return c ? *c : 0;
}

qint64 OctetsPartielsDossier(int numeroFichier)
{
    const FichierEnregistrements* f = Fichier(numeroFichier);
    return f && f->EstOuvert() ? f->OctetsEnTrop() : 0;
}

bool LireEnregistrements(int numeroFichier, qint64 premier, qint64 nombre, QByteArray* octets)
{
    FichierEnregistrements* f = FichierPret(numeroFichier);
    if (!f)
        return false;
    octets->resize(nombre * f->Longueur());
    if (!f->Lire(premier, nombre, octets->data())) {
        AfficherTexteCatalogue(TextesFichiers::LectureImpossible, NomAffiche(*f), f->Erreur(),
                               IconeMessage::Critique);
        return false;
    }
    return true;
}

bool LireEnregistrement(int numeroFichier, qint64 n, QByteArray* octets)
{
    return LireEnregistrements(numeroFichier, n, 1, octets);
}

bool EcrireEnregistrements(int numeroFichier, qint64 premier, const QByteArray& octets)
{
    FichierEnregistrements* f = FichierPret(numeroFichier);
    if (!f)
        return false;
    const qint64 nombre = octets.size() / f->Longueur();
    if (nombre * f->Longueur() != octets.size() || nombre == 0) {
        AfficherTexteCatalogue(TextesFichiers::EcritureImpossible, NomAffiche(*f),
                               QStringLiteral("longueur d'enregistrement incorrecte"), IconeMessage::Critique);
        return false;
    }
    const qint64 dernier = premier + nombre - 1;
    if (dernier > Maximum(numeroFichier)) {
        AfficherTexteCatalogue(TextesFichiers::AjoutRefuse, NomAffiche(*f));
        return false;
    }
    if (premier < 1 || premier > f->Nombre() + 1) {
        AfficherTexteCatalogue(TextesFichiers::EnregistrementHorsFichier, QString::number(premier),
                               NomAffiche(*f), IconeMessage::Critique);
        return false;
    }
    if (!f->Ecrire(premier, nombre, octets.constData())) {
        AfficherTexteCatalogue(TextesFichiers::EcritureImpossible, NomAffiche(*f), f->Erreur(),
                               IconeMessage::Critique);
        // What the file holds now is what its count must say.
        DefinirCompte(numeroFichier, f->Nombre());
        return false;
    }
    DefinirCompte(numeroFichier, f->Nombre());
    return true;
}
