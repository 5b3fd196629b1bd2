#pragma once
// Opening the dossier named by SuffixeDossier, creating it first when it is
// not in the chooser's list: the lock, the employer record and its legal
// values, the output folders, the older template file, the user stamp, the
// record files and their counts, the data version and the completion.
#include "noyau/common/EnrAssociation.h"

#include <QDateTime>
#include <QString>
#include <functional>

enum class ResultatOuverture {
    Ouvert,
    CreationDeclinee,      // No to the creation question
    DonneesIndisponibles,  // the data folder could not be made
    EnCours,               // the lock is held elsewhere (the user was told)
    Refuse,                // a newer data version, or a file that cannot be used
};

// `listee`: the suffix is a row of the chooser's list (else it is created
// after a question). On anything but Ouvert no dossier is open and no lock
// is held; `cheminIntrouvable` tells an EnCours caused by a missing folder.
ResultatOuverture OuvrirDossier(bool listee, bool* cheminIntrouvable = nullptr);

// Closes the open dossier: its record files and its lock, and its folder
// forgotten, so that no record file of it opens again until the dossier is
// opened again. Its suffix stays, the last dossier used.
void FermerDossier();

// "<user>/<computer>" as it is stamped in the employer record.
QString TamponUtilisateur();

// Legal values missing or too small take the catalogue's defaults.
void CompleterValeursLegales(EnrAssociation& e);

// The employer record of a new dossier.
EnrAssociation NouvelEmployeur(const QDateTime& maintenant);

// The employer settings of a new dossier, shown without a way to cancel
// them; the windows install it. Until they do, the new record keeps its
// blank identity and the legal defaults.
using ParametresNouveauDossier = std::function<void()>;
ParametresNouveauDossier InstallerParametresNouveauDossier(ParametresNouveauDossier parametres);

inline constexpr char kNomNouveauDossier[] = "<NOUVEAU DOSSIER>";

namespace TextesOuverture {
constexpr int AutreUtilisateur = 202;   // p1 last user, p2 time of the last opening
}
