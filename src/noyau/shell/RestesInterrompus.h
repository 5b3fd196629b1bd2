#pragma once
// What the dossier commands leave beside the dossiers while they work, and
// what is left of it when a run of the program stops in the middle: the
// hidden folder a restore extracts into, the old dossier moved aside
// during its swap, a dossier being deleted, a duplication being built, and
// the temporary files of replaced files.
//
// Each hidden folder is held by the copy of the program that works in it,
// for as long as it does: a work folder by the flock of the folder itself
// (DossierTravail), a dossier moved aside by its own in-use lock, which
// goes along with it. Reading the dossier list passes over whatever
// another copy holds, however long ago that copy began.
#include "noyau/shell/VerrouDossier.h"

#include <QDateTime>
#include <QString>

enum class TravailDossier { Restauration, AvantRestauration, Suppression, Duplication };

// A hidden work folder beside the dossiers of the data folder, for dossier
// `suffixe`, readable by its owner only and locked as soon as it is made.
// It is removed with what it holds when the object ends, unless kept; the
// lock lasts as long as the object, also once the folder has become a
// dossier.
class DossierTravail {
public:
    DossierTravail(TravailDossier travail, const QString& suffixe);
    ~DossierTravail();
    DossierTravail(const DossierTravail&) = delete;
    DossierTravail& operator=(const DossierTravail&) = delete;

    bool EstValide() const { return !chemin_.isEmpty(); }
    // The folder, without a trailing "/"; "" when it could not be made.
    const QString& Chemin() const { return chemin_; }
    const QString& Erreur() const { return erreur_; }
    // The folder has taken the name it was built for: it stays.
    void Garder() { garder_ = true; }

private:
    QString chemin_;
    QString erreur_;
    VerrouDossier verrou_;
    bool garder_ = false;
};

// A free hidden name beside the dossiers, for dossier `suffixe` moved aside
// (before a restore's swap, or to be deleted) under its own lock; "" with
// the cause in `erreur` when none can be had.
QString NomDossierMisDeCote(TravailDossier travail, const QString& suffixe, QString* erreur);

// What stopped runs of the program left in the data folder: a restore
// stopped between its renames is undone (the old dossier takes its name
// back); the hidden folders of restores, deletions and duplications and the
// temporary files of replaced files (also inside the dossier folders) are
// removed. Only names the program makes, only when last changed before
// `debut`, and never a folder whose lock another copy holds.
void RangerRestesDossiers(const QString& cheminDonnees, const QDateTime& debut);
// The same for the temporary files beside the settings file and the model
// files, and under the exports' "Gestion" folder.
void RangerRestesSorties(const QDateTime& debut);
// When this copy of the program started.
QDateTime DebutExecutionProgramme();
