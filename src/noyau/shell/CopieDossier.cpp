#include "noyau/shell/CopieDossier.h"
#include "noyau/common/Catalogue.h"

#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/RestesInterrompus.h"
#include "noyau/shell/VerrouDossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

constexpr int kFichiersCopies[] = {kFichierAssociation, kFichierPersonnes,         kFichierCaisses, kFichierCotisations,
                                   kFichierBulletins,   kFichierLignesCotisations, kFichierModeles};

// Renames the finished copy to its dossier name unless that name exists,
// even as an empty folder made meanwhile.
bool RenommerSansRemplacer(const QString& source, const QString& cible, bool* existe)
{
    const QByteArray de = QFile::encodeName(source);
    const QByteArray vers = QFile::encodeName(cible);
    const int r = ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, vers.constData(), RENAME_NOREPLACE);
    *existe = r != 0 && (errno == EEXIST || errno == ENOTEMPTY);
    return r == 0;
}

void SignalerExistant(const QString& suffixe)
{
    AfficherTexteCatalogue(TextesDuplication::SuffixeExistant, suffixe);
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
    if (!provisoire.EstValide()) {
        SignalerExistant(suffixe);
        return ResultatDuplication::DejaExistant;
    }
    QFile::setPermissions(provisoire.Chemin(), QFile::permissions(d.CheminDossier));
    for (int numero : kFichiersCopies) {
        const QString table = NomTableFichier(numero);
        if (copier(CheminTableDossier(table), provisoire.Chemin() + QLatin1Char('/') + table + suffixe) != 0)
            return ResultatDuplication::Echec;
    }
    bool existe = false;
    if (!RenommerSansRemplacer(provisoire.Chemin(), cible.chopped(1), &existe)) {
        if (existe)
            SignalerExistant(suffixe);
        return existe ? ResultatDuplication::DejaExistant : ResultatDuplication::Echec;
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
