#include "noyau/shell/Sauvegarde.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/DossiersSortie.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Horloge.h"
#include "noyau/shell/ListeDossiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kPrefixeSauvegarde = QStringLiteral("MIRTO-PC.");
const QString kFiltreZip = QStringLiteral("Fichier au format zip (*.zip)");

QString DossierGestion()
{
    return LesParametres().EmplacementExportations + QStringLiteral("Gestion/");
}

QString NomSortie(const DossierChoisi& choisi)
{
    return NomDossierSortie(choisi.nom, choisi.codePostal, choisi.suffixe);
}

QString CheminTemporaireDonnees(const QString& nature, const QString& suffixe)
{
    return AvecSeparateur(LesParametres().CheminDonnees) + QLatin1Char('.') + kPrefixeSauvegarde + suffixe
        + QLatin1Char('.') + nature + QStringLiteral("-XXXXXX");
}

bool Exclu(const QString& nom)
{
    return nom.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
        || nom.startsWith(QLatin1String("access"), Qt::CaseInsensitive);
}

// An automatic backup never replaces an earlier one made in the same minute.
QString NomLibre(const QString& chemin)
{
    if (!QFileInfo::exists(chemin))
        return chemin;
    const QString base = chemin.chopped(4);
    for (int n = 2;; ++n) {
        const QString essai = base + QStringLiteral(" (%1).zip").arg(n);
        if (!QFileInfo::exists(essai))
            return essai;
    }
}

// Entry names accepted in a dossier's archive: "MIRTO-PC.<suffix>/<file>"
// or "<file>" alone; "" when the entry does not belong to the layout.
enum class Disposition { AvecDossier, AUPlat };

QString FichierDeLEntree(const QString& nom, const QString& suffixe, Disposition disposition)
{
    const QStringList composants = nom.split(QLatin1Char('/'));
    if (disposition == Disposition::AUPlat)
        return composants.size() == 1 ? nom : QString();
    if (composants.size() == 2 && composants[0].compare(kPrefixeSauvegarde + suffixe, Qt::CaseInsensitive) == 0)
        return composants[1];
    return QString();
}

bool EntreeAcceptee(const Archive::Entree& e, const QString& suffixe)
{
    if (e.dossier)
        return e.nom.chopped(1).compare(kPrefixeSauvegarde + suffixe, Qt::CaseInsensitive) == 0;
    return !FichierDeLEntree(e.nom, suffixe, Disposition::AvecDossier).isEmpty()
        || !FichierDeLEntree(e.nom, suffixe, Disposition::AUPlat).isEmpty();
}

// The layout of a dossier's archive; false when it holds an entry of
// neither form or no employer file for this suffix.
bool DispositionArchive(const QList<Archive::Entree>& entrees, const QString& suffixe, Disposition* disposition)
{
    const QString employeur = QStringLiteral("Associat.") + suffixe;
    bool avecDossier = false;
    bool auPlat = false;
    for (const Archive::Entree& e : entrees) {
        if (!EntreeAcceptee(e, suffixe))
            return false;
        if (e.dossier)
            continue;
        avecDossier |= FichierDeLEntree(e.nom, suffixe, Disposition::AvecDossier)
                           .compare(employeur, Qt::CaseInsensitive) == 0;
        auPlat |= FichierDeLEntree(e.nom, suffixe, Disposition::AUPlat).compare(employeur, Qt::CaseInsensitive) == 0;
    }
    if (!avecDossier && !auPlat)
        return false;
    *disposition = avecDossier ? Disposition::AvecDossier : Disposition::AUPlat;
    return true;
}

bool EmployeurPresent(const QString& dossier, const QString& suffixe)
{
    const QFileInfoList fichiers = QDir(dossier).entryInfoList(QDir::Files);
    for (const QFileInfo& f : fichiers)
        if (f.fileName().compare(QStringLiteral("Associat.") + suffixe, Qt::CaseInsensitive) == 0)
            return f.size() > 0;
    return false;
}

struct EchecRestauration {
    QString cause;
};

// Puts the extracted folder in the dossier's place: the old folder is moved
// aside first and comes back if the new one cannot take its name.
void Echanger(const QString& extrait, const QString& dossier, const QString& suffixe)
{
    QString erreur;
    QString ancien;
    if (QFileInfo::exists(dossier)) {
        QTemporaryDir reserve(CheminTemporaireDonnees(QStringLiteral("avant-restauration"), suffixe));
        if (!reserve.isValid())
            throw EchecRestauration{reserve.errorString()};
        ancien = reserve.path();
        QDir().rmdir(ancien);
        reserve.setAutoRemove(false);
        if (!RenommerDurable(dossier, ancien, &erreur))
            throw EchecRestauration{erreur};
    }
    if (!RenommerDurable(extrait, dossier, &erreur)) {
        if (!ancien.isEmpty() && std::rename(QFile::encodeName(ancien).constData(), QFile::encodeName(dossier).constData()) == 0)
            SynchroniserDossier(LesParametres().CheminDonnees);
        throw EchecRestauration{erreur};
    }
    if (!ancien.isEmpty())
        QDir(ancien).removeRecursively();
}

void ExtraireEtRemplacer(const DossierChoisi& choisi, const QString& archive, Disposition disposition)
{
    const QString dossier = CheminDossierDonnees(choisi.suffixe);
    QTemporaryDir extrait(CheminTemporaireDonnees(QStringLiteral("restauration"), choisi.suffixe));
    if (!extrait.isValid())
        throw EchecRestauration{extrait.errorString()};
    bool refusee = false;
    QString erreur;
    const auto cible = [&](const Archive::Entree& e) {
        return FichierDeLEntree(e.nom, choisi.suffixe, disposition);
    };
    if (!Archive::Extraire(archive, extrait.path(), cible, choisi.progression, &refusee, &erreur))
        throw EchecRestauration{erreur};
    if (!EmployeurPresent(extrait.path(), choisi.suffixe))
        throw EchecRestauration{QStringLiteral("le fichier de l'employeur de la sauvegarde est vide")};
    Echanger(extrait.path(), dossier, choisi.suffixe);
    extrait.setAutoRemove(false);
}

// An archive whose every entry is sound and belongs to dossier `suffixe`,
// with its employer file.
bool ArchiveAcceptee(const QString& archive, const QString& suffixe, Disposition* disposition)
{
    QList<Archive::Entree> entrees;
    bool refusee = false;
    QString erreur;
    return Archive::Lister(archive, &entrees, &refusee, &erreur) && DispositionArchive(entrees, suffixe, disposition);
}

QString ArchiveARestaurer(const DossierChoisi& choisi)
{
    const QString sortie = CheminDossierSortie(NomSortie(choisi));
    DemandeFichier demande;
    demande.titre = QStringLiteral("Restaurer le fichier de sauvegarde");
    demande.dossier = choisi.existe && QFileInfo(sortie).isDir() ? sortie : DossierGestion();
    demande.nom = kPrefixeSauvegarde + choisi.suffixe + QStringLiteral("*.zip");
    demande.filtre = kFiltreZip;
    demande.extension = QStringLiteral("zip");
    return LesDialogues().FichierOuvrir(demande);
}

} // namespace

QString CheminDossierDonnees(const QString& suffixe)
{
    return AvecSeparateur(LesParametres().CheminDonnees) + kPrefixeSauvegarde + suffixe;
}

QString NomArchive(const QString& suffixe, const QDateTime& moment, const QString& motif)
{
    QString date = moment.toString(QStringLiteral("yyyy-MM-dd hh:mm")).replace(QLatin1Char(':'), QLatin1Char('h'));
    if (!motif.isEmpty())
        date += QStringLiteral(" avant ") + motif;
    return kPrefixeSauvegarde + suffixe + QStringLiteral(" [") + date + QStringLiteral("].zip");
}

QString SauvegarderDossierZip(const DossierChoisi& choisi, const QString& dossier, const QString& nomArchive,
                              const QString& motif)
{
    const bool automatique = nomArchive.isEmpty();
    QString archive = nomArchive;
    if (automatique) {
        QDir().mkpath(dossier);
        archive = NomLibre(AvecSeparateur(dossier) + NomArchive(choisi.suffixe, LHorloge().Maintenant(), motif));
    }
    const QString source = CheminDossierDonnees(choisi.suffixe);
    if (!QFileInfo(source).isDir())
        return QString();
    QList<Archive::FichierAArchiver> fichiers;
    const QFileInfoList contenu = QDir(source).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : contenu)
        if (!Exclu(f.fileName()))
            fichiers.append({f.absoluteFilePath(), kPrefixeSauvegarde + choisi.suffixe + QLatin1Char('/') + f.fileName()});
    QString erreur;
    if (!Archive::Creer(archive, fichiers, choisi.progression, &erreur))
        return QString();
    if (automatique)
        AfficherTexteCatalogue(TextesSauvegarde::SauvegardeAutomatiqueFaite, motif, dossier, IconeMessage::Information);
    else
        AfficherTexteCatalogue(TextesSauvegarde::SauvegardeFaite, archive, QString(), IconeMessage::Information);
    return archive;
}

QString Sauvegarder(const DossierChoisi& choisi)
{
    const QString sortie = NomSortie(choisi);
    CreerDossiersSortie(sortie);
    DemandeFichier demande;
    demande.titre = QStringLiteral("Enregistrer sous...");
    demande.dossier = CheminDossierSortie(sortie);
    demande.nom = NomArchive(choisi.suffixe, LHorloge().Maintenant());
    demande.filtre = kFiltreZip;
    demande.extension = QStringLiteral("zip");
    const QString chemin = LesDialogues().FichierEnregistrer(demande);
    if (chemin.isEmpty())
        return QString();
    const QString archive = SauvegarderDossierZip(choisi, QString(), chemin, QString());
    if (archive.isEmpty())
        AfficherErreur(TextesSauvegarde::SauvegardeEchouee);
    return archive;
}

bool Restaurer(const DossierChoisi& choisi)
{
    if (!QDir().mkpath(LesParametres().CheminDonnees))
        return false;
    const QString archive = ArchiveARestaurer(choisi);
    if (archive.isEmpty())
        return false;
    // Whatever the list showed, a folder that is there is backed up before
    // anything replaces it.
    if (QFileInfo(CheminDossierDonnees(choisi.suffixe)).isDir()
        && SauvegarderDossierZip(choisi, DossierGestion(), QString(), QStringLiteral("restauration")).isEmpty()) {
        AfficherErreur(TextesSauvegarde::SauvegardeEchouee);
        return false;
    }
    Disposition disposition = Disposition::AvecDossier;
    if (!ArchiveAcceptee(archive, choisi.suffixe, &disposition)) {
        AfficherErreur(TextesSauvegarde::ArchiveRefusee);
        return false;
    }
    try {
        ExtraireEtRemplacer(choisi, archive, disposition);
    } catch (const EchecRestauration& e) {
        AfficherTexteCatalogue(TextesSauvegarde::RestaurationEchouee, e.cause, QString(), IconeMessage::Critique);
        return false;
    }
    AfficherErreur(TextesSauvegarde::RestaurationTerminee);
    return true;
}

bool Supprimer(const DossierChoisi& choisi)
{
    const QString dossier = CheminDossierDonnees(choisi.suffixe);
    if (!LesDialogues().Question(LaSession().TitreApplication,
                                 QStringLiteral("Voulez-vous supprimer le dossier de suffixe ") + choisi.suffixe
                                     + QStringLiteral(" ?"),
                                 IconeMessage::Critique, false))
        return false;
    if (SauvegarderDossierZip(choisi, DossierGestion() + QStringLiteral("Corbeille"), QString(),
                              QStringLiteral("suppression"))
            .isEmpty()) {
        AfficherErreur(TextesSauvegarde::SauvegardeEchouee);
        return false;
    }
    // One rename takes the dossier out of the list; what is left of it is
    // then removed at leisure.
    QTemporaryDir reserve(CheminTemporaireDonnees(QStringLiteral("suppression"), choisi.suffixe));
    QString erreur = reserve.errorString();
    const QString corbeille = reserve.path();
    if (reserve.isValid()) {
        QDir().rmdir(corbeille);
        reserve.setAutoRemove(false);
    }
    if (!reserve.isValid() || !RenommerDurable(dossier, corbeille, &erreur)) {
        AfficherTexteCatalogue(TextesSauvegarde::SuppressionEchouee, erreur, QString(), IconeMessage::Critique);
        return false;
    }
    QDir(corbeille).removeRecursively();
    if (LeDossier().SuffixeDossier == choisi.suffixe)
        LeDossier().SuffixeDossier.clear();
    return true;
}

bool DeballerArchiveDossier(const QString& archive, const QString& suffixe)
{
    Disposition disposition = Disposition::AvecDossier;
    if (!EstSuffixeValide(suffixe) || !QDir().mkpath(LesParametres().CheminDonnees)
        || !ArchiveAcceptee(archive, suffixe, &disposition))
        return false;
    DossierChoisi choisi;
    choisi.suffixe = suffixe;
    try {
        ExtraireEtRemplacer(choisi, archive, disposition);
    } catch (const EchecRestauration&) {
        return false;
    }
    return true;
}
