#include "noyau/platform/Archive.h"

#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/VerrouFichier.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

namespace Archive {

namespace {

// Dossier files stay far below this; a larger entry is an attack or a
// damaged archive, never a dossier.
constexpr qint64 kTailleMaximaleParDefaut = qint64(1) << 30;
constexpr qint64 kNombreMaximalEntrees = 10000;
qint64 tailleMaximale = kTailleMaximaleParDefaut;

struct FermerZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FermerZip>;

QString ErreurZip(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

struct EtatProgression {
    const Progression* progression;
    int dernier = -1;
    double fraction = 0;            // the last fraction of the writing libzip reported
    bool ecritureComptee = false;
    bool interrompue = false;
    void Donner(int pourcentage)
    {
        if (!progression || !*progression || pourcentage == dernier)
            return;
        dernier = pourcentage;
        (*progression)(pourcentage);
    }
};

// The writing goes up to 99: the last figure comes once the archive has
// been read back and has its name.
void RappelProgression(zip_t*, double fraction, void* etat)
{
    auto* e = static_cast<EtatProgression*>(etat);
    e->fraction = fraction;
    e->Donner(qBound(0, static_cast<int>(fraction * 99), 99));
}

// libzip asks at each step of its writing whether to go on: the archive's
// body counts as one write for the fault injection, once it has begun, so
// that a refused write stops it halfway.
int RappelAnnulation(zip_t*, void* etat)
{
    auto* e = static_cast<EtatProgression*>(etat);
    if (e->ecritureComptee || e->fraction <= 0)
        return 0;
    e->ecritureComptee = true;
    e->interrompue = !InjectionPannes::AutoriserEcriture();
    return e->interrompue ? 1 : 0;
}

bool NomSur(const QString& nom)
{
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('/')) || nom.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : nom)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    QString corps = nom;
    if (corps.endsWith(QLatin1Char('/')))
        corps.chop(1);
    const QStringList composants = corps.split(QLatin1Char('/'));
    for (const QString& composant : composants)
        if (composant.isEmpty() || composant == QLatin1String(".") || composant == QLatin1String(".."))
            return false;
    return true;
}

// Unix archivers record the file type in the high half of the external
// attributes; other systems store no type there, which counts as a file.
bool TypeAccepte(zip_t* z, zip_uint64_t i, bool* dossier)
{
    zip_uint8_t systeme = 0;
    zip_uint32_t attributs = 0;
    if (zip_file_get_external_attributes(z, i, 0, &systeme, &attributs) != 0)
        return false;
    if (systeme != ZIP_OPSYS_UNIX)
        return true;
    const zip_uint32_t type = (attributs >> 16) & S_IFMT;
    if (type == 0 || type == S_IFREG)
        return true;
    if (type == S_IFDIR) {
        *dossier = true;
        return true;
    }
    return false;
}

QString TexteErreurZip(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString texte = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return texte;
}

// Two entries whose names differ at most in case: on a dossier folder, where
// names are found whatever their case, either could be the one read.
bool NomsEnDouble(zip_t* z, QString* erreur)
{
    QHash<QString, QString> vus;
    const zip_int64_t nombre = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < nombre; ++i) {
        const char* brut = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!brut)
            continue;
        const QString nom = QString::fromUtf8(brut).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString cle = nom.toCaseFolded();
        const auto deja = vus.constFind(cle);
        if (deja == vus.constEnd()) {
            vus.insert(cle, nom);
            continue;
        }
        *erreur = *deja == nom ? QStringLiteral("deux entrées portent le même nom : ") + nom
                               : QStringLiteral("deux entrées ne diffèrent que par la casse : ") + *deja
                                     + QStringLiteral(" et ") + nom;
        return true;
    }
    return false;
}

// The archive opened with libzip's consistency checks: entries that overlap
// (one compressed body behind several names, a classic bomb) or local
// headers that contradict the directory refuse the archive.
Zip OuvrirLecture(const QString& archive, bool* refusee, QString* erreur, bool* illisible = nullptr)
{
    const QByteArray chemin = QFile::encodeName(archive);
    // libzip tells a file it cannot open without the system's cause: it is
    // asked of the system first.
    int numero = 0;
    const int fd = ::open(chemin.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat etat {};
    if (fd < 0 || ::fstat(fd, &etat) != 0)
        numero = errno;
    else if (S_ISDIR(etat.st_mode))
        numero = EISDIR;
    if (fd >= 0)
        ::close(fd);
    if (numero != 0) {
        *erreur = TexteErreurSysteme(numero);
        if (illisible)
            *illisible = true;
        return Zip();
    }
    int code = 0;
    zip_t* z = zip_open(chemin.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (z) {
        if (NomsEnDouble(z, erreur)) {
            *refusee = true;
            zip_discard(z);
            return Zip();
        }
        return Zip(z);
    }
    *erreur = TexteErreurZip(code);
    if (code != ZIP_ER_INCONS && code != ZIP_ER_EXISTS)
        return Zip();
    *refusee = true;
    // Opened again without the checks only to name what is wrong.
    int autre = 0;
    Zip sansControle(zip_open(chemin.constData(), ZIP_RDONLY, &autre));
    if (!sansControle || !NomsEnDouble(sansControle.get(), erreur))
        *erreur = QStringLiteral("archive incohérente (entrées qui se chevauchent ou en-têtes contradictoires)");
    return Zip();
}

bool ListerOuvert(zip_t* z, QList<Entree>* entrees, bool* refusee, QString* erreur)
{
    const zip_int64_t nombre = zip_get_num_entries(z, 0);
    if (nombre < 0 || nombre > kNombreMaximalEntrees) {
        *refusee = nombre > 0;
        *erreur = QStringLiteral("nombre d'entrées inacceptable");
        return false;
    }
    for (zip_int64_t i = 0; i < nombre; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0 || !st.name) {
            *erreur = ErreurZip(z);
            return false;
        }
        Entree e;
        e.nom = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        e.dossier = e.nom.endsWith(QLatin1Char('/'));
        e.taille = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : -1;
        if (!NomSur(e.nom)) {
            *refusee = true;
            *erreur = QStringLiteral("nom d'entrée refusé : ") + e.nom;
            return false;
        }
        if (!TypeAccepte(z, static_cast<zip_uint64_t>(i), &e.dossier)) {
            *refusee = true;
            *erreur = QStringLiteral("entrée qui n'est pas un fichier : ") + e.nom;
            return false;
        }
        if (e.taille < 0 || e.taille > tailleMaximale) {
            *refusee = true;
            *erreur = QStringLiteral("entrée trop grande : ") + e.nom;
            return false;
        }
        entrees->append(e);
    }
    return true;
}

// The folders an extraction writes in, each opened once: those below the
// destination are made when missing, the destination never is. Files are
// made through these descriptors, so that a destination removed meanwhile
// takes nothing (a removed folder holds no new name) and is not made again.
class DossiersExtraction {
public:
    ~DossiersExtraction()
    {
        for (const int fd : std::as_const(fds_))
            ::close(fd);
    }
    bool OuvrirDestination(const QString& destination, QString* erreur)
    {
        const int fd = ::open(QFile::encodeName(destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            *erreur = destination + QStringLiteral(" : ") + TexteErreurSysteme(errno);
            return false;
        }
        fds_.insert(QString(), fd);
        return true;
    }
    // The folder `relatif` ("" the destination), -1 with the cause in `erreur`.
    int Dossier(const QString& relatif, QString* erreur)
    {
        const auto it = fds_.constFind(relatif);
        if (it != fds_.constEnd())
            return *it;
        const int coupure = relatif.lastIndexOf(QLatin1Char('/'));
        const int parent = Dossier(coupure < 0 ? QString() : relatif.left(coupure), erreur);
        if (parent < 0)
            return -1;
        const QByteArray nom = QFile::encodeName(relatif.mid(coupure + 1));
        if (::mkdirat(parent, nom.constData(), S_IRWXU) != 0 && errno != EEXIST) {
            *erreur = Cause(relatif, errno);
            return -1;
        }
        const int fd = ::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            *erreur = Cause(relatif, errno);
            return -1;
        }
        fds_.insert(relatif, fd);
        return fd;
    }
    // Every folder written in holds new names: they reach the disk too.
    bool Synchroniser(QString* erreur) const
    {
        for (const int fd : std::as_const(fds_))
            if (!SynchroniserDossierOuvert(fd)) {
                *erreur = TexteErreurSysteme(errno);
                return false;
            }
        return true;
    }
    static QString Cause(const QString& nom, int numero)
    {
        if (numero == ENOENT)
            return QStringLiteral("le dossier où l'archive est extraite a disparu");
        return nom + QStringLiteral(" : ") + TexteErreurSysteme(numero);
    }

private:
    QMap<QString, int> fds_;
};

bool ExtraireEntree(zip_t* z, zip_uint64_t index, const Entree& entree, DossiersExtraction& dossiers,
                    const QString& relatif, qint64* faits, qint64 total, EtatProgression& etat, QString* erreur)
{
    const int coupure = relatif.lastIndexOf(QLatin1Char('/'));
    const int dossier = dossiers.Dossier(coupure < 0 ? QString() : relatif.left(coupure), erreur);
    if (dossier < 0)
        return false;
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) {
        *erreur = ErreurZip(z);
        return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> garde(f, zip_fclose);
    if (!InjectionPannes::AutoriserEcriture()) {
        *erreur = QStringLiteral("écriture interrompue");
        return false;
    }
    // Dossier files hold names and pay: readable by their owner only.
    const int sortie = ::openat(dossier, QFile::encodeName(relatif.mid(coupure + 1)).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (sortie < 0) {
        *erreur = errno == EEXIST ? QStringLiteral("entrée en double : ") + entree.nom
                                  : DossiersExtraction::Cause(entree.nom, errno);
        return false;
    }
    const struct Fermeture {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{sortie};
    char tampon[65536];
    qint64 lus = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
        if (n < 0) {
            *erreur = QString::fromLocal8Bit(zip_file_strerror(f));
            return false;
        }
        if (n == 0)
            break;
        lus += n;
        if (lus > entree.taille) {
            *erreur = QStringLiteral("entrée plus longue qu'annoncé : ") + entree.nom;
            return false;
        }
        for (zip_int64_t ecrits = 0; ecrits < n;) {
            const ssize_t r = ::write(sortie, tampon + ecrits, size_t(n - ecrits));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) {
                *erreur = entree.nom + QStringLiteral(" : ") + TexteErreurSysteme(errno);
                return false;
            }
            ecrits += r;
        }
        *faits += n;
        etat.Donner(total > 0 ? static_cast<int>(*faits * 100 / total) : 100);
    }
    if (lus != entree.taille) {
        *erreur = QStringLiteral("entrée tronquée : ") + entree.nom;
        return false;
    }
    if (!SynchroniserDescripteur(sortie)) {
        *erreur = TexteErreurSysteme(errno);
        return false;
    }
    return true;
}

// The temporary file an archive is written in, beside it: created once,
// readable by its owner only, locked until it has the archive's name,
// removed unless it got it.
struct Temporaire {
    QString chemin;
    int fd = -1;
    bool garde = false;

    bool Reserver(const QString& archive, QString* erreur)
    {
        // Read back once written: open for both.
        fd = CreerTemporaire(archive, S_IRUSR | S_IWUSR, O_RDWR, &chemin);
        if (fd < 0)
            *erreur = TexteErreurSysteme(errno);
        return fd >= 0;
    }
    void Garder() { garde = true; }
    ~Temporaire()
    {
        if (fd < 0)
            return;
        if (!garde && EstLeFichierNomme(fd, chemin))
            ::unlink(QFile::encodeName(chemin).constData());
        VerrouFichier::Fermer(fd);
    }
};

// libzip's view of the temporary file's descriptor: written once from
// empty (it is no archive yet), or read to check what was written.
struct SourceDescripteur {
    int fd;
    bool lecture;
    zip_error_t erreur;
    zip_uint64_t position = 0;

    SourceDescripteur(int f, bool l) : fd(f), lecture(l) { zip_error_init(&erreur); }
    ~SourceDescripteur() { zip_error_fini(&erreur); }
    SourceDescripteur(const SourceDescripteur&) = delete;
    SourceDescripteur& operator=(const SourceDescripteur&) = delete;

    zip_int64_t Echec(int code, int systeme)
    {
        zip_error_set(&erreur, code, systeme);
        return -1;
    }
    zip_int64_t Taille()
    {
        struct stat etat {};
        return ::fstat(fd, &etat) == 0 ? zip_int64_t(etat.st_size) : Echec(ZIP_ER_READ, errno);
    }
    zip_int64_t Deplacer(void* donnees, zip_uint64_t longueur)
    {
        const zip_int64_t taille = Taille();
        if (taille < 0)
            return -1;
        const zip_int64_t nouvelle =
            zip_source_seek_compute_offset(position, zip_uint64_t(taille), donnees, longueur, &erreur);
        if (nouvelle < 0)
            return -1;
        position = zip_uint64_t(nouvelle);
        return 0;
    }
};

zip_int64_t RappelSource(void* etat, void* donnees, zip_uint64_t longueur, zip_source_cmd_t commande)
{
    auto* s = static_cast<SourceDescripteur*>(etat);
    switch (commande) {
    case ZIP_SOURCE_SUPPORTS:
        return s->lecture ? ZIP_SOURCE_SUPPORTS_SEEKABLE : ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->erreur, donnees, longueur);
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_STAT: {
        // Being written, the archive is taken as not there yet.
        if (!s->lecture)
            return s->Echec(ZIP_ER_READ, ENOENT);
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, donnees, longueur, &s->erreur);
        const zip_int64_t taille = s->Taille();
        if (!st || taille < 0)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(taille);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_BEGIN_WRITE:
        s->position = 0;
        if (commande == ZIP_SOURCE_BEGIN_WRITE && ::ftruncate(s->fd, 0) != 0)
            return s->Echec(ZIP_ER_WRITE, errno);
        return 0;
    case ZIP_SOURCE_READ: {
        const ssize_t lus = ::pread(s->fd, donnees, size_t(longueur), off_t(s->position));
        if (lus < 0)
            return s->Echec(ZIP_ER_READ, errno);
        s->position += zip_uint64_t(lus);
        return lus;
    }
    case ZIP_SOURCE_WRITE: {
        if (s->lecture)
            break;
        const char* octets = static_cast<const char*>(donnees);
        for (zip_uint64_t faits = 0; faits < longueur;) {
            const ssize_t ecrits = ::pwrite(s->fd, octets + faits, size_t(longueur - faits), off_t(s->position));
            if (ecrits < 0) {
                if (errno == EINTR)
                    continue;
                return s->Echec(ZIP_ER_WRITE, errno);
            }
            faits += zip_uint64_t(ecrits);
            s->position += zip_uint64_t(ecrits);
        }
        return zip_int64_t(longueur);
    }
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_SEEK_WRITE:
        return s->Deplacer(donnees, longueur);
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(s->position);
    default:
        break;
    }
    return s->Echec(ZIP_ER_OPNOTSUPP, 0);
}

// The archive over the descriptor `fd`; `source` must outlive it.
Zip OuvrirSurDescripteur(SourceDescripteur& source, int drapeaux, QString* erreur)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* zs = zip_source_function_create(RappelSource, &source, &e);
    zip_t* z = zs ? zip_open_from_source(zs, drapeaux, &e) : nullptr;
    if (!z) {
        if (zs)
            zip_source_free(zs);
        *erreur = QString::fromLocal8Bit(zip_error_strerror(&e));
    }
    zip_error_fini(&e);
    return Zip(z);
}

// Compresses every file into the archive written on `fd`.
bool EcrireCorps(int fd, const QList<FichierAArchiver>& fichiers, EtatProgression& etat, QString* erreur)
{
    SourceDescripteur sortie(fd, false);
    Zip z = OuvrirSurDescripteur(sortie, ZIP_CREATE | ZIP_TRUNCATE, erreur);
    if (!z)
        return false;
    for (const FichierAArchiver& f : fichiers) {
        zip_source_t* source = zip_source_file(z.get(), QFile::encodeName(f.chemin).constData(), 0, -1);
        if (!source) {
            *erreur = ErreurZip(z.get());
            return false;
        }
        const zip_int64_t i = zip_file_add(z.get(), f.nom.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(source);
            *erreur = ErreurZip(z.get());
            return false;
        }
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
        zip_file_set_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFREG | 0644) << 16);
    }
    zip_register_progress_callback_with_state(z.get(), 0.01, RappelProgression, nullptr, &etat);
    zip_register_cancel_callback_with_state(z.get(), RappelAnnulation, nullptr, &etat);
    const bool ferme = zip_close(z.get()) == 0;
    if (ferme)
        z.release();
    // An archive whose body never reported its progress is counted here; a
    // refusal that came too late to stop libzip holds all the same.
    if (!etat.ecritureComptee)
        etat.interrompue = !InjectionPannes::AutoriserEcriture();
    if (etat.interrompue || !ferme) {
        *erreur = etat.interrompue ? QStringLiteral("écriture interrompue") : ErreurZip(z.get());
        return false;
    }
    return true;
}

struct Attendu {
    QString nom;
    qint64 taille;
};

// The archive written on `fd` read back whole: it opens as a zip archive
// that passes the consistency check, and holds exactly the entries asked
// for, in their order, each of its size and read to its end (libzip checks
// each entry's CRC as it reaches it).
bool VerifierArchive(int fd, const QList<Attendu>& attendus, QString* erreur)
{
    const QString refus = QStringLiteral("l'archive écrite ne se relit pas entière : ");
    SourceDescripteur lecture(fd, true);
    QString cause;
    Zip z = OuvrirSurDescripteur(lecture, ZIP_RDONLY | ZIP_CHECKCONS, &cause);
    if (!z) {
        *erreur = refus + cause;
        return false;
    }
    if (zip_get_num_entries(z.get(), 0) != attendus.size()) {
        *erreur = refus
            + QStringLiteral("%1 entrées au lieu de %2").arg(zip_get_num_entries(z.get(), 0)).arg(attendus.size());
        return false;
    }
    QByteArray tampon(65536, Qt::Uninitialized);
    for (int i = 0; i < attendus.size(); ++i) {
        const Attendu& a = attendus[i];
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !st.name || QString::fromUtf8(st.name) != a.nom
            || !(st.valid & ZIP_STAT_SIZE) || qint64(st.size) != a.taille) {
            *erreur = refus + a.nom;
            return false;
        }
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z.get(), zip_uint64_t(i), 0), zip_fclose);
        if (!f) {
            *erreur = refus + a.nom + QStringLiteral(" : ") + ErreurZip(z.get());
            return false;
        }
        qint64 lus = 0;
        for (zip_int64_t n; (n = zip_fread(f.get(), tampon.data(), zip_uint64_t(tampon.size()))) != 0;) {
            if (n < 0) {
                *erreur = refus + a.nom + QStringLiteral(" : ") + QString::fromLocal8Bit(zip_file_strerror(f.get()));
                return false;
            }
            lus += n;
        }
        if (lus != a.taille) {
            *erreur = refus + a.nom;
            return false;
        }
    }
    return true;
}

} // namespace

qint64 TailleMaximaleEntree()
{
    return tailleMaximale;
}

void DefinirTailleMaximaleEntree(qint64 octets)
{
    tailleMaximale = octets > 0 ? octets : kTailleMaximaleParDefaut;
}

bool Creer(const QString& archive, const QList<FichierAArchiver>& fichiers, const Progression& progression,
           QString* erreur, bool* enPlace)
{
    if (enPlace)
        *enPlace = false;
    // An archive holds the whole dossier: its temporary file is its owner's
    // only from its creation, locked until it has its name, and written
    // through its own descriptor, so that it is never made again once
    // reserved. Every path that does not give it the archive's name
    // removes it.
    Temporaire temporaire;
    if (!temporaire.Reserver(archive, erreur))
        return false;
    QList<Attendu> attendus;
    for (const FichierAArchiver& f : fichiers) {
        const QFileInfo info(f.chemin);
        if (!info.isFile()) {
            *erreur = f.chemin + QStringLiteral(" : fichier introuvable");
            return false;
        }
        attendus.append({f.nom, info.size()});
    }
    EtatProgression etat{&progression};
    if (fichiers.isEmpty()) {
        // The end record of an archive without entries.
        static const char kFinVide[22] = {'P', 'K', 5, 6};
        if (!InjectionPannes::AutoriserEcriture()) {
            *erreur = QStringLiteral("écriture interrompue");
            return false;
        }
        if (::pwrite(temporaire.fd, kFinVide, sizeof kFinVide, 0) != sizeof kFinVide) {
            *erreur = TexteErreurSysteme(errno);
            return false;
        }
    } else if (!EcrireCorps(temporaire.fd, fichiers, etat, erreur)) {
        return false;
    }
    // Checked through the descriptor it was written on before it takes the
    // archive's name: a whole archive, or none.
    if (!VerifierArchive(temporaire.fd, attendus, erreur))
        return false;
    if (!SynchroniserDescripteur(temporaire.fd)) {
        *erreur = TexteErreurSysteme(errno);
        return false;
    }
    bool renomme = false;
    const bool ok = RenommerDurable(temporaire.chemin, archive, erreur, &renomme);
    if (!renomme)
        return false;
    temporaire.Garder();
    if (!EstLeFichierNomme(temporaire.fd, archive)) {
        *erreur = QStringLiteral("l'archive a été remplacée pendant son enregistrement");
        return false;
    }
    if (!ok) {
        // Under its name, whole, only its folder's flush failed.
        if (enPlace)
            *enPlace = true;
        return false;
    }
    etat.Donner(100);
    return true;
}

bool Lister(const QString& archive, QList<Entree>* entrees, bool* refusee, QString* erreur, bool* illisible)
{
    *refusee = false;
    if (illisible)
        *illisible = false;
    entrees->clear();
    Zip z = OuvrirLecture(archive, refusee, erreur, illisible);
    return z && ListerOuvert(z.get(), entrees, refusee, erreur);
}

bool Extraire(const QString& archive, const QString& destination,
              const std::function<QString(const Entree&)>& cible, const Progression& progression,
              bool* refusee, QString* erreur)
{
    *refusee = false;
    Zip z = OuvrirLecture(archive, refusee, erreur);
    QList<Entree> entrees;
    if (!z || !ListerOuvert(z.get(), &entrees, refusee, erreur))
        return false;
    QStringList chemins;
    qint64 total = 0;
    for (const Entree& e : entrees) {
        const QString relatif = e.dossier ? QString() : cible(e);
        if (!relatif.isEmpty() && !NomSur(relatif)) {
            *refusee = true;
            *erreur = QStringLiteral("nom d'entrée refusé : ") + e.nom;
            return false;
        }
        chemins.append(relatif);
        if (!relatif.isEmpty())
            total += e.taille;
    }
    DossiersExtraction dossiers;
    if (!dossiers.OuvrirDestination(destination, erreur))
        return false;
    EtatProgression etat{&progression};
    etat.Donner(0);
    qint64 faits = 0;
    for (int i = 0; i < entrees.size(); ++i) {
        if (chemins[i].isEmpty())
            continue;
        if (!ExtraireEntree(z.get(), static_cast<zip_uint64_t>(i), entrees[i], dossiers, chemins[i], &faits, total,
                            etat, erreur))
            return false;
    }
    if (!dossiers.Synchroniser(erreur))
        return false;
    etat.Donner(100);
    return true;
}

} // namespace Archive
