#include "noyau/shell/CopieDossier.h"
#include "noyau/common/Catalogue.h"

#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/ParametresEmployeur.h"
#include "noyau/shell/RestesInterrompus.h"
#include "noyau/shell/VerrouDossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// The seven record files, then the trace of an employer save not finished
// yet, which the copy finishes at its first opening as the source would:
// without it the copy would stay half carried over.
const QStringList& TablesCopiees()
{
    static const QStringList tables = [] {
        QStringList liste;
        for (int numero : {kFichierAssociation, kFichierPersonnes, kFichierCaisses, kFichierCotisations,
                           kFichierBulletins, kFichierLignesCotisations, kFichierModeles})
            liste.append(NomTableFichier(numero));
        liste.append(QString::fromLatin1(kTableTraceEnregistrement));
        return liste;
    }();
    return tables;
}

void SignalerExistant(const QString& suffixe)
{
    AfficherTexteCatalogue(TextesDuplication::SuffixeExistant, suffixe);
}

ResultatDuplication Echouer(const QString& suffixe, const QString& cause)
{
    AfficherTexteCatalogue(TextesDuplication::Impossible, suffixe, cause, IconeMessage::Exclamation);
    return ResultatDuplication::Echec;
}

// The copy about to take its name is the folder made for it, each file as
// long as its source (a source missing or empty is not copied).
QString CopieIncomplete(const DossierTravail& provisoire, const QString& suffixe)
{
    if (!provisoire.EstEnPlace())
        return QStringLiteral("le dossier de travail %1 a été retiré ou remplacé pendant la copie")
            .arg(QFileInfo(provisoire.Chemin()).fileName());
    for (const QString& table : TablesCopiees()) {
        const QFileInfo source(CheminTableDossier(table));
        const QFileInfo copie(provisoire.Chemin() + QLatin1Char('/') + table + suffixe);
        const qint64 attendu = source.isFile() ? source.size() : 0;
        if ((attendu > 0 || copie.exists()) && (!copie.isFile() || copie.isSymLink() || copie.size() != attendu))
            return table + suffixe + QStringLiteral(" n'a pas été copié entier");
    }
    return QString();
}

} // namespace

ResultatDuplication DupliquerDossier(const QString& nouveauSuffixe, const VerrouDossier& verrouSource,
                                     const CopieFichier& copier)
{
    EtatDossier& d = LeDossier();
    if (!EstSuffixeValide(nouveauSuffixe) || !EstSuffixeValide(d.SuffixeDossier))
        return ResultatDuplication::SuffixeInvalide;
    if (!verrouSource.EstPris() || QFileInfo(verrouSource.Dossier()) != QFileInfo(d.CheminDossier))
        return ResultatDuplication::NonVerrouille;

    const QString suffixe = nouveauSuffixe.toUpper();
    const QString donnees = LesParametres().CheminDonnees;
    const QString cible = CheminDossierSuffixe(donnees, suffixe);
    if (QFileInfo::exists(cible)) {
        SignalerExistant(suffixe);
        return ResultatDuplication::DejaExistant;
    }

    // Built aside under a name that is no dossier's, so that a copy cut
    // short never shows in the list, and held until it has its name, so
    // that another copy reading the list meanwhile leaves it alone.
    DossierTravail provisoire(TravailDossier::Duplication, suffixe);
    if (!provisoire.EstValide())
        return Echouer(suffixe, provisoire.Erreur());
    QFile::setPermissions(provisoire.Chemin(), QFile::permissions(d.CheminDossier));
    for (const QString& table : TablesCopiees()) {
        if (copier(CheminTableDossier(table), provisoire.Chemin() + QLatin1Char('/') + table + suffixe) != 0)
            return ResultatDuplication::Echec;
    }
    const QString incomplete = CopieIncomplete(provisoire, suffixe);
    if (!incomplete.isEmpty())
        return Echouer(suffixe, incomplete);
    // Never over a dossier of that name, even an empty folder made meanwhile.
    if (!RenommerSansRemplacer(provisoire.Chemin(), cible.chopped(1))) {
        if (errno != EEXIST && errno != ENOTEMPTY)
            return Echouer(suffixe, TexteErreurSysteme(errno));
        SignalerExistant(suffixe);
        return ResultatDuplication::DejaExistant;
    }
    provisoire.Garder();
    // The copy has its name and is used from now on; the user still hears
    // that the disk did not confirm it.
    if (!SynchroniserDossier(donnees))
        AfficherTexteCatalogue(TextesDuplication::NonConfirmee, suffixe, TexteErreurSysteme(errno),
                               IconeMessage::Exclamation);
    DesignerDossier(suffixe);
    return ResultatDuplication::Duplique;
}
