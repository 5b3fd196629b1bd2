#include "noyau/shell/MiseAJour.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/CodesLignes.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// The employer record gained its version field at this length.
constexpr qint64 kLongueurAvecVersion = 348;
constexpr int kPositionHeuresAllegement = 957;
constexpr int kLongueurAllegement = 16;   // HeuresAllegement and MontantAllegement

struct EchecMiseAJour {
    QString cause;
};

QByteArray LireFichierEntier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw EchecMiseAJour{QFileInfo(chemin).fileName() + QStringLiteral(" : ") + f.errorString()};
    return f.readAll();
}

// Replaces a dossier file as a whole and reopens it on its number, which
// recounts it: a conversion is either all there or not at all.
void RemplacerFichierDossier(int numero, const QByteArray& contenu)
{
    FermerFichier(numero);
    QString erreur;
    const QString chemin = CheminFichierDossier(numero);
    if (!RemplacerFichier(chemin, contenu, &erreur))
        throw EchecMiseAJour{QFileInfo(chemin).fileName() + QStringLiteral(" : ") + erreur};
    if (!OuvrirFichier(numero))
        throw EchecMiseAJour{QFileInfo(chemin).fileName()};
}

// The records of an older file, each widened with zero bytes to the current
// length and passed to `ajuster`; nothing when the current file already holds
// records or the older file is absent.
void ConvertirAncienFichier(int numero, const FichierAncien& fichierAncien,
                            const std::function<void(QByteArray&)>& ajuster)
{
    const QString ancien = CheminTableDossier(QString::fromLatin1(fichierAncien.table));
    const int ancienneLongueur = fichierAncien.longueur;
    if (NombreEnregistrementsDossier(numero) != 0 || !QFileInfo::exists(ancien))
        return;
    const QByteArray octets = LireFichierEntier(ancien);
    const qint64 nombre = octets.size() / ancienneLongueur;
    if (nombre == 0)
        return;
    const int longueur = LongueurEnregistrement(numero);
    QByteArray contenu;
    contenu.reserve(nombre * longueur);
    for (qint64 n = 0; n < nombre; ++n) {
        QByteArray enr = octets.mid(n * ancienneLongueur, ancienneLongueur);
        enr.append(QByteArray(longueur - ancienneLongueur, '\0'));
        if (ajuster)
            ajuster(enr);
        contenu.append(enr);
    }
    RemplacerFichierDossier(numero, contenu);
}

bool ImprimeToujours(qint16 type)
{
    switch (type) {
    case TypeCalcul::RemunerationMontant:
    case TypeCalcul::NonSoumisMontant:
    case TypeCalcul::RemunerationQuantiteTaux:
    case TypeCalcul::NonSoumisPourcentage:
    case TypeCalcul::NonSoumisQuantiteTaux:
        return true;
    default:
        return false;
    }
}

void FixerDrapeauxLigneType(QByteArray& enr)
{
    EnrCotisation c = EnrCotisation::Decoder(enr);
    NettoyerLigneCotisation(c);
    c.Regularisation = c.Tranche > 0 ? QStringLiteral("O") : QStringLiteral("N");
    c.OptionImpression = ImprimeToujours(c.TypeCalcul) ? QStringLiteral("T") : QStringLiteral("S");
    enr = c.Encoder();
}

// A file whose first record says "O", "o" or "N" has been recoded already:
// "o" is a valid flag too, and recoding twice would lose it.
bool DejaRecode(const QByteArray& premier)
{
    const char drapeau = premier.at(EnrCotisation::PositionInclusBaseCSG);
    return drapeau == 'O' || drapeau == 'o' || drapeau == 'N';
}

void MettreAJourCodesCotisations(int numero)
{
    const qint64 nombre = NombreEnregistrementsDossier(numero);
    if (nombre < 1)
        return;
    QByteArray premier;
    if (!LireEnregistrement(numero, 1, &premier))
        throw EchecMiseAJour{NomTableFichier(numero)};
    if (DejaRecode(premier))
        return;
    QByteArray octets;
    if (!LireEnregistrements(numero, 1, nombre, &octets))
        throw EchecMiseAJour{NomTableFichier(numero)};
    QByteArray contenu;
    contenu.reserve(octets.size());
    for (qint64 n = 0; n < nombre; ++n) {
        EnrCotisation c = EnrCotisation::Decoder(octets.constData() + n * EnrCotisation::Longueur);
        switch (c.TypeCalcul) {
        case TypeCalcul::RemunerationMontant:
        case TypeCalcul::RemunerationQuantiteTaux:
            c.InclusBaseCSG = QStringLiteral("O");
            break;
        case TypeCalcul::FormateursOccasionnels:
            c.InclusBaseCSG = QStringLiteral("N");
            c.BaseCotisation = kBaseFormateurs;
            break;
        default:
            c.InclusBaseCSG = QStringLiteral("N");
            break;
        }
        contenu.append(c.Encoder());
    }
    RemplacerFichierDossier(numero, contenu);
}

void ConvertirAnciensFichiers()
{
    ConvertirAncienFichier(kFichierBulletins, FichiersAnciens::Bulletins, {});
    ConvertirAncienFichier(kFichierCotisations, FichiersAnciens::Cotisations, FixerDrapeauxLigneType);
    ConvertirAncienFichier(kFichierLignesCotisations, FichiersAnciens::LignesCotisations, {});
    MettreAJourCodesCotisations(kFichierCotisations);
    MettreAJourCodesCotisations(kFichierLignesCotisations);
}

void EffacerAllegements()
{
    const qint64 nombre = NombreEnregistrementsDossier(kFichierBulletins);
    if (nombre < 1)
        return;
    QByteArray octets;
    if (!LireEnregistrements(kFichierBulletins, 1, nombre, &octets))
        throw EchecMiseAJour{NomTableFichier(kFichierBulletins)};
    for (qint64 n = 0; n < nombre; ++n)
        octets.replace(n * EnrBulletin::Longueur + kPositionHeuresAllegement, kLongueurAllegement,
                       QByteArray(kLongueurAllegement, '\0'));
    RemplacerFichierDossier(kFichierBulletins, octets);
}

void EcrireVersionCourante(const QByteArray& fichier)
{
    EnrAssociation& dossier = LeDossier().DossierCourant;
    dossier.VersionDonnees = kVersionDonnees;
    QString erreur;
    const QString chemin = CheminFichierDossier(kFichierAssociation);
    FermerFichier(kFichierAssociation);
    if (!RemplacerFichier(chemin, dossier.Encoder() + fichier.mid(EnrAssociation::Longueur), &erreur))
        throw EchecMiseAJour{QFileInfo(chemin).fileName() + QStringLiteral(" : ") + erreur};
}

} // namespace

bool LireEmployeurDossier(EnrAssociation* employeur)
{
    QFile f(CheminFichierDossier(kFichierAssociation));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray octets = f.read(EnrAssociation::Longueur);
    if (octets.isEmpty())
        return false;
    *employeur = EnrAssociation::Decoder(octets);
    if (octets.size() < kLongueurAvecVersion)
        employeur->VersionDonnees = 0;
    return true;
}

bool MiseAJourOK()
{
    try {
        ConvertirAnciensFichiers();
        FermerFichier(kFichierAssociation);
        const QByteArray employeur = LireFichierEntier(CheminFichierDossier(kFichierAssociation));
        EnrAssociation& dossier = LeDossier().DossierCourant;
        dossier = EnrAssociation::Decoder(employeur);
        if (employeur.size() < kLongueurAvecVersion)
            dossier.VersionDonnees = 0;
        const qint16 version = dossier.VersionDonnees;
        if (version == kVersionDonnees)
            return true;
        if (version > kVersionDonnees) {
            SignalerVersionRecente(version);
            FermerFichiersDossier();
            return false;
        }
        if (version < kVersionSansFixAllegement)
            EffacerAllegements();
        EcrireVersionCourante(employeur);
        return true;
    } catch (const EchecMiseAJour& e) {
        AfficherTexteCatalogue(TextesMiseAJour::EchecMiseAJour, e.cause, QString(), IconeMessage::Critique);
        FermerFichiersDossier();
        return false;
    }
}
