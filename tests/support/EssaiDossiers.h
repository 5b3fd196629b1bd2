// A data folder of dossiers for the chooser's tests: a temporary program
// root and documents root, the catalogues, a fixed clock and user, the
// legal defaults, and dossiers made from employer records.
#pragma once
#include "DialoguesScriptes.h"
#include "OutilsEnregistrements.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Nombres.h"
#include "noyau/shell/ListeDossiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <memory>

namespace Essai {

inline const QDateTime kMaintenant(QDate(2026, 12, 12), QTime(14, 7, 30));

class DonneesDEssai {
public:
    void Preparer()
    {
        ReinitialiserEtat();
        racine_ = std::make_unique<QTemporaryDir>();
        documents_ = std::make_unique<QTemporaryDir>();
        programme_ = std::make_unique<QTemporaryDir>();
        qputenv("MIRTO_DUVU_RACINE", racine_->path().toUtf8());
        qputenv("MIRTO_DUVU_DOCUMENTS", documents_->path().toUtf8());
        for (const char* nom : {"Messag10.QXC", "messages.qx2"})
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + '/' + nom, programme_->filePath(nom)));
        DefinirDossierProgramme(programme_->path());
        InstallerHorloge(std::make_shared<HorlogeFixe>(kMaintenant, QStringLiteral("paul"), QStringLiteral("bureau")));
        Parametres& p = LesParametres();
        p.EmplacementDossiers = AvecSeparateur(racine_->path());
        p.CheminDonnees = racine_->path() + QStringLiteral("/OBRIN6_Data");
        // A model folder of its own, without model files: the program's
        // would otherwise be found beside the tests, in their working folder.
        p.CheminModeles = programme_->filePath(QStringLiteral("QX_MODEL/"));
        p.EmplacementExportations = AvecSeparateur(documents_->path());
        QVERIFY(QDir().mkpath(p.CheminDonnees));
        QVERIFY(QDir().mkpath(documents_->path() + QStringLiteral("/Gestion/Corbeille")));
        Session& s = LaSession();
        s.HoraireMensuelDefaut = 151.67;
        s.PlafondSSDefaut = 4005;
        s.SMICHoraireDefaut = 12.31;
        s.PlafondSSJourDefaut = 220;
        for (int i = 0; i < 16; ++i)
            s.BaremeFormateursDefaut[i] = 0.5 * (i + 1);
        script_ = std::make_unique<ScriptDialogues>();
    }
    void Liberer()
    {
        script_.reset();
        ReinitialiserEtat();
        DefinirDossierProgramme(QString());
        InstallerHorloge(nullptr);
        racine_.reset();
        documents_.reset();
        programme_.reset();
    }

    DialoguesScriptes& Boites() { return **script_; }
    QString Donnees() const { return LesParametres().CheminDonnees; }
    QString Documents() const { return documents_->path(); }
    QString Programme() const { return programme_->path(); }
    QString Dossier(const QString& nom) const { return Donnees() + '/' + nom; }

    // A dossier folder `nom` holding an employer file with `employeur`, and
    // the six other files with `autres` bytes each.
    QString CreerDossier(const QString& nom, const EnrAssociation& employeur, const QByteArray& autres = {})
    {
        const QString dossier = Dossier(nom);
        QDir().mkpath(dossier);
        const QString suffixe = nom.right(3);
        Ecrire(dossier + "/Associat." + suffixe, employeur.Encoder());
        if (!autres.isNull())
            for (const char* table : {"Personne.", "Caisses.", "Cotisations 2004-0-1.", "Bulletins 2003-0-3.",
                                      "LigneCotisations 2004-0-1.", "Modele_82."})
                Ecrire(dossier + '/' + table + suffixe, autres + table);
        return dossier;
    }


private:
    std::unique_ptr<QTemporaryDir> racine_, documents_, programme_;
    std::unique_ptr<ScriptDialogues> script_;
};

inline EnrAssociation Employeur(const QString& nom, const QString& ville = QString(), double acces = 0,
                                const QString& utilisateur = QString(), qint16 version = 82)
{
    EnrAssociation e;
    e.Nom = nom;
    e.CodePostal = QStringLiteral("75011");
    e.Ville = ville;
    e.HoraireMensuel = 151.67;
    e.PlafondSS = 3925;
    e.SMICHoraire = 11.88;
    e.PlafondSSJour = 216;
    e.BaremeFormateurs[0] = 1;
    e.VersionDonnees = version;
    e.DernierUtilisateur = utilisateur;
    e.DateDernierAcces = acces;
    return e;
}

// Another running copy of the program: a child process that holds the lock
// of `dossier` until it is destroyed.
class AutreCopie {
public:
    explicit AutreCopie(const QString& dossier)
    {
        int pret[2], fin[2];
        if (::pipe(pret) != 0 || ::pipe(fin) != 0)
            return;
        const QByteArray chemin = QFile::encodeName(dossier + "/access.dnd");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pret[0]);
            ::close(fin[1]);
            const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT, 0666);
            const char etat = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'o' : 'n';
            (void)!::write(pret[1], &etat, 1);
            char c;
            (void)!::read(fin[0], &c, 1);
            ::_exit(0);
        }
        ::close(pret[1]);
        ::close(fin[0]);
        fin_ = fin[1];
        char etat = 'n';
        tient_ = ::read(pret[0], &etat, 1) == 1 && etat == 'o';
        ::close(pret[0]);
    }
    ~AutreCopie() { Terminer(); }
    bool Tient() const { return tient_; }
    void Terminer()
    {
        if (pid_ <= 0)
            return;
        ::close(fin_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fin_ = -1;
    bool tient_ = false;
};

// Makes `chemin` look as if last changed at `moment`.
inline void Vieillir(const QString& chemin, const QDateTime& moment)
{
    const struct timespec t = {static_cast<time_t>(moment.toSecsSinceEpoch()), 0};
    const struct timespec temps[2] = {t, t};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), temps, AT_SYMLINK_NOFOLLOW) == 0);
}

// Makes `chemin` look as if last changed long before this run started.
inline void Vieillir(const QString& chemin)
{
    Vieillir(chemin, QDateTime::fromSecsSinceEpoch(1000000000));
}

// Another copy of the program reads the dossier list of `donnees` now (and
// with it clears what it takes for the leftovers of stopped runs), started
// after this one: what this one made before it started looks older than
// it when made to. The number of dossiers it listed; -1 when it did not
// run to its end. `preparer`, when given, runs in that copy first.
inline int ListeLueMaintenantParUneAutreCopie(const QString& donnees, const std::function<void()>& preparer = {})
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (preparer)
            preparer();
        ::_exit(static_cast<int>(ListerDossiers(donnees, QDateTime::currentDateTime()).size()));
    }
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
        return -1;
    return WEXITSTATUS(statut);
}

// Another copy of the program, started long after this one made the work
// folders it has beside the dossiers of `donnees`, reads the dossier list
// (and with it clears what it takes for the leftovers of stopped runs).
// The number of dossiers it listed; -1 when it did not run to its end.
inline int ListeLueParUneAutreCopie(const QString& donnees)
{
    for (const QFileInfo& d : QDir(donnees).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (d.fileName().startsWith(QLatin1Char('.')))
            Vieillir(d.absoluteFilePath());
    return ListeLueMaintenantParUneAutreCopie(donnees);
}

} // namespace Essai
