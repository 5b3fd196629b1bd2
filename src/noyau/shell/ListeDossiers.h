#pragma once
// The dossiers of the data folder: folders "MIRTO-PC.<suffix>" holding an
// employer file, their rows in the chooser, the data folder itself and the
// sample dossier of the very first run.
#include <QDateTime>
#include <QList>
#include <QString>

inline constexpr char kPrefixeDossier[] = "MIRTO-PC.";

// A suffix is exactly three letters or digits: anything else (a path, an
// empty or long text) never names a folder.
bool EstSuffixeValide(const QString& suffixe);

// The folder of dossier `suffixe` under `cheminDonnees`, ending with "/";
// an existing folder whose name differs only in case is taken as it is.
QString CheminDossierSuffixe(const QString& cheminDonnees, const QString& suffixe);

// Points SuffixeDossier and CheminDossier at dossier `suffixe` of the data
// folder; an invalid suffix empties both.
void DesignerDossier(const QString& suffixe);

class EnrAssociation;
// Record 1 of an employer file, read without opening it as the dossier's
// file 3; false when the file is missing, empty or unreadable.
bool LireEmployeur(const QString& chemin, EnrAssociation* employeur);

// One row of the chooser's list.
struct DossierListe {
    QString Suffixe;      // upper case
    QString Nom;          // trailing blanks removed
    QString Ville;        // postcode, a blank, town
    QString Acces;        // time of the last opening
    QString CodePostal;
    QString Dossier;      // the folder, ending with "/"
};

// "Accès": empty for a dossier never stamped, "14h07" for today, "5 mars"
// earlier this year, "5 mars 2024" before.
QString TexteAcces(double dateDernierAcces, const QDateTime& maintenant);

// The dossiers of `cheminDonnees`, in no particular order, one per suffix.
// A dossier whose employer file is empty and whose lock nobody holds is
// removed on the way (its employer file, its lock file, and the folder when
// nothing else is left in it); a folder without an employer file is left
// alone and not listed. What stopped runs left behind is mended or removed
// first (RangerRestesDossiers, RangerRestesSorties).
QList<DossierListe> ListerDossiers(const QString& cheminDonnees, const QDateTime& maintenant);

// Makes sure the data folder exists. When it cannot be created the dossiers
// location falls back to the root of the program's drive, the user is told
// (text 192), and the answer is false.
bool VerifierDossierDonnees();

// The data folder of a dossiers location: location & "OBRIN6_Data".
QString CheminDonneesDe(const QString& emplacement);
// A folder chosen as dossiers location: with a trailing "/", cut just before
// "OBRIN6_Data" when the path names the data folder itself.
QString EmplacementDepuisChoix(const QString& choisi);

// The sample dossier is unpacked only on the default location with no
// dossier at all.
bool PremierLancement(const QString& cheminDonnees, int nombreDossiers);
// The archive of the sample dossier beside the program.
QString ArchiveDossierExemple(const QString& suffixeExemple);
// Unpacks the sample dossier into the data folder; true when its folder is
// then there. Its absence is silent.
bool DeballerDossierExemple(const QString& suffixeExemple);

namespace TextesListe {
constexpr int SuffixeExemple = 40;
constexpr int EmplacementImpossible = 192;   // p1 old location, p2 new one
}

// The extraction of the sample archive into the data folder: by default the
// restore's (DeballerArchiveDossier); tests put their own.
#include <functional>
using DeballageExemple = std::function<bool(const QString& archive, const QString& cheminDonnees)>;
DeballageExemple InstallerDeballageExemple(DeballageExemple deballage);
