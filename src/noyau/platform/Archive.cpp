#include "noyau/platform/Archive.h"

#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>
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

void RappelProgression(zip_t*, double fraction, void* etat)
{
    auto* e = static_cast<EtatProgression*>(etat);
    e->fraction = fraction;
    e->Donner(qBound(0, static_cast<int>(fraction * 100), 100));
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
Zip OuvrirLecture(const QString& archive, bool* refusee, QString* erreur)
{
    const QByteArray chemin = QFile::encodeName(archive);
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

bool ExtraireEntree(zip_t* z, zip_uint64_t index, const Entree& entree, const QString& chemin,
                    qint64* faits, qint64 total, EtatProgression& etat, QString* erreur)
{
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
        *erreur = QStringLiteral("dossier impossible à créer pour ") + entree.nom;
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) {
        *erreur = ErreurZip(z);
        return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> garde(f, zip_fclose);
    QFile sortie(chemin);
    if (!InjectionPannes::AutoriserEcriture()) {
        *erreur = QStringLiteral("écriture interrompue");
        return false;
    }
    // Dossier files hold names and pay: readable by their owner only.
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        *erreur = sortie.exists() ? QStringLiteral("entrée en double : ") + entree.nom
                                  : entree.nom + QStringLiteral(" : ") + sortie.errorString();
        return false;
    }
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
        if (sortie.write(tampon, n) != n) {
            *erreur = sortie.errorString();
            return false;
        }
        *faits += n;
        etat.Donner(total > 0 ? static_cast<int>(*faits * 100 / total) : 100);
    }
    if (lus != entree.taille) {
        *erreur = QStringLiteral("entrée tronquée : ") + entree.nom;
        return false;
    }
    if (!sortie.flush()) {
        *erreur = sortie.errorString();
        return false;
    }
    if (!SynchroniserDescripteur(sortie.handle())) {
        *erreur = TexteErreurSysteme(errno);
        return false;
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
           QString* erreur)
{
    // An archive holds the whole dossier: its temporary file is its owner's
    // only from its creation. libzip writes beside it a file of the same
    // mode, which then takes its place. Every path that does not give it
    // the archive's name removes it.
    QTemporaryFile temporaire(archive + QStringLiteral(".tmp-XXXXXX"));
    if (!temporaire.open()) {
        *erreur = temporaire.errorString();
        return false;
    }
    temporaire.close();
    const QString chemin = temporaire.fileName();
    int code = 0;
    Zip z(zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z) {
        *erreur = QStringLiteral("archive impossible à créer");
        return false;
    }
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
    EtatProgression etat{&progression};
    zip_register_progress_callback_with_state(z.get(), 0.01, RappelProgression, nullptr, &etat);
    zip_register_cancel_callback_with_state(z.get(), RappelAnnulation, nullptr, &etat);
    const bool ferme = zip_close(z.get()) == 0;
    if (ferme)
        z.release();
    // An archive whose body never reported its progress (no entries) is
    // counted here; a refusal that came too late to stop libzip holds all
    // the same.
    if (!etat.ecritureComptee)
        etat.interrompue = !InjectionPannes::AutoriserEcriture();
    if (etat.interrompue || !ferme) {
        *erreur = etat.interrompue ? QStringLiteral("écriture interrompue") : ErreurZip(z.get());
        return false;
    }
    QFile f(chemin);
    // libzip removes an archive left without entries: it is given one, the
    // end record of an empty archive.
    const bool vide = !QFileInfo::exists(chemin);
    if (!f.open(QIODevice::ReadWrite, QFile::ReadOwner | QFile::WriteOwner)) {
        *erreur = f.errorString();
        return false;
    }
    static const char kFinVide[22] = {'P', 'K', 5, 6};
    if (vide && f.write(kFinVide, sizeof kFinVide) != sizeof kFinVide) {
        *erreur = f.errorString();
        return false;
    }
    if (!f.flush() || ::fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0 || !SynchroniserDescripteur(f.handle())) {
        *erreur = f.error() != QFileDevice::NoError ? f.errorString() : TexteErreurSysteme(errno);
        return false;
    }
    f.close();
    if (!RenommerDurable(chemin, archive, erreur))
        return false;
    temporaire.setAutoRemove(false);
    etat.Donner(100);
    return true;
}

bool Lister(const QString& archive, QList<Entree>* entrees, bool* refusee, QString* erreur)
{
    *refusee = false;
    entrees->clear();
    Zip z = OuvrirLecture(archive, refusee, erreur);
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
    EtatProgression etat{&progression};
    etat.Donner(0);
    qint64 faits = 0;
    QSet<QString> dossiers;
    for (int i = 0; i < entrees.size(); ++i) {
        if (chemins[i].isEmpty())
            continue;
        const QString chemin = AvecSeparateur(destination) + chemins[i];
        if (!ExtraireEntree(z.get(), static_cast<zip_uint64_t>(i), entrees[i], chemin, &faits, total, etat, erreur))
            return false;
        // Every folder from the file's up to the destination holds a new name.
        const QString racine = QFileInfo(destination).absoluteFilePath();
        for (QString d = QFileInfo(chemin).absolutePath(); !dossiers.contains(d); d = QFileInfo(d).absolutePath()) {
            dossiers.insert(d);
            if (d == racine || d.size() <= racine.size())
                break;
        }
    }
    // The names of the files extracted reach the disk with their contents.
    for (const QString& dossier : std::as_const(dossiers))
        if (!SynchroniserDossier(dossier)) {
            *erreur = TexteErreurSysteme(errno);
            return false;
        }
    etat.Donner(100);
    return true;
}

} // namespace Archive
