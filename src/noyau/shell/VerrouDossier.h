#pragma once
// The in-use lock of a dossier: the file "access.dnd" in its folder, held
// with an exclusive flock. Two running copies of the program (or two open
// file descriptions within one) cannot both hold it, and the lock ends with
// its holder, even when the program is killed. Deleting and re-creating
// the file would prove nothing here: an open file can be deleted.
#include <QString>

inline constexpr char kNomVerrou[] = "access.dnd";

class VerrouDossier {
public:
    enum class Etat {
        Pris,
        EnCours,              // held by another holder
        DossierIntrouvable,   // the folder does not exist
        Erreur,               // the lock file cannot be opened
    };

    VerrouDossier() = default;
    ~VerrouDossier();
    VerrouDossier(const VerrouDossier&) = delete;
    VerrouDossier& operator=(const VerrouDossier&) = delete;
    VerrouDossier(VerrouDossier&& autre) noexcept;
    VerrouDossier& operator=(VerrouDossier&& autre) noexcept;

    // Releases what this object held, then takes the lock of `dossier`
    // (the folder, with or without a trailing "/"), creating the empty
    // lock file when needed. Never waits.
    Etat Prendre(const QString& dossier);
    // The lock of a folder itself, which older copies of the program hold
    // on their work folders and look at before removing one (a folder's
    // lock stays on the computer that takes it: the work folders are held
    // through a lock file beside them, RestesInterrompus.h).
    Etat PrendreDossierTravail(const QString& dossier);
    void Liberer();
    bool EstPris() const { return descripteur_ >= 0; }
    // The folder whose lock is held, "" when none.
    const QString& Dossier() const { return dossier_; }

private:
    // Takes the flock of the description `fd` opened for `dossier` (-1 when
    // the open failed, errno telling why); closes it when refused.
    Etat Tenir(int fd, const QString& dossier);

    int descripteur_ = -1;
    QString dossier_;
};

// True when another holder has the folder's lock now, or the file system
// cannot tell. A folder without a lock file is free; nothing is created.
bool VerrouilleAilleurs(const QString& dossier);
// The same, told apart: Pris when free (the lock is given back at once),
// EnCours when another holder has it, Erreur when no lock can be had.
VerrouDossier::Etat SonderVerrou(const QString& dossier);
// True when another holder has the lock of the work folder itself.
bool DossierTravailVerrouilleAilleurs(const QString& dossier);

// File number 50: the lock of the open dossier, held from its opening until
// the chooser is shown again or the program ends.
VerrouDossier& VerrouDossierOuvert();

// True when a dossier is open and this run holds its lock: what a command
// that rewrites the open dossier's files requires.
bool DossierOuvertVerrouille();

// Texts of the catalogue that the lock shows.
namespace TextesVerrou {
constexpr int DossierEnCoursSansEmployeur = 42;   // p1 suffix, p2 last user
constexpr int DossierEnCours = 203;               // p1 suffix, p2 last user
constexpr int DossierIntrouvable = 204;           // p1 suffix
}

// Tells the user why the lock of dossier `suffixe` (folder `dossier`) could
// not be had: the folder is missing (text 204), or the dossier is in use
// (text 203 with the last user of its employer file, text 42 when it has
// none).
void SignalerVerrouRefuse(VerrouDossier::Etat etat, const QString& dossier, const QString& suffixe);

// The lock of the dossier named by SuffixeDossier and CheminDossier, for
// the open dossier (`verrou` = VerrouDossierOuvert()) or for the length of
// a backup, restore, deletion or duplication (a local lock). When it cannot
// be had, tells the user why (SignalerVerrouRefuse) and answers false;
// `cheminIntrouvable` then says whether the folder itself was missing.
bool PrendreVerrouDossier(VerrouDossier& verrou, bool* cheminIntrouvable = nullptr);
