#pragma once
// Zip archives of dossiers: creation with a progress figure, and extraction
// that checks every entry before anything is written. An archive comes from
// outside the program (another computer, a mail), so its entry names and
// sizes are never trusted: an entry is taken only as a plain file whose
// name stays inside the folder it is extracted to.
#include <QList>
#include <QString>
#include <functional>

namespace Archive {

// Percent done, 0 to 100, each figure given once.
using Progression = std::function<void(int)>;

struct FichierAArchiver {
    QString chemin;   // the file on disk
    QString nom;      // its entry name, components separated by "/"
};

// Writes `archive` with every file compressed at level 9. The archive is
// written under a temporary name beside it, read back, and takes its name
// only once it opens as a sound zip archive holding every file, whole: an
// earlier archive of that name stays whole until then, and a failure
// leaves nothing behind. The temporary file is made once and never again,
// readable by its owner only from its creation and locked until it has
// its name, so that another copy of the program tidying what stopped runs
// left does not take it. The writing of its body counts as one write for
// the fault injection, its rename as another. False with `enPlace` set
// when the archive, checked, has its name but the flush of its folder
// failed: written, not confirmed.
bool Creer(const QString& archive, const QList<FichierAArchiver>& fichiers, const Progression& progression,
           QString* erreur, bool* enPlace = nullptr);

struct Entree {
    QString nom;            // "/" between components, as stored or with "\" turned to "/"
    qint64 taille = 0;      // uncompressed size announced by the archive
    bool dossier = false;   // a folder entry (name ending with "/")
};

// The archive's entries. False with `refusee` set, and the cause in
// `erreur`, when the archive fails libzip's consistency check (entries that
// overlap, headers that contradict its directory), holds two names that
// differ at most in case, or an entry is neither a plain file nor a folder
// (a link, a device), has an absolute name, a drive letter, an empty or "."
// or ".." component, a control character, or announces more than the size
// limit; false with `refusee` clear when the file is no readable zip
// archive. A file that cannot be read at all (no right to read it, a
// folder under that name) sets `illisible`, with the system's cause in
// `erreur`: it says nothing of what the file holds.
bool Lister(const QString& archive, QList<Entree>* entrees, bool* refusee, QString* erreur,
            bool* illisible = nullptr);

// Extracts into the existing folder `destination` every entry for which
// `cible` returns a relative path ("" skips the entry); the archive is listed
// and checked first and nothing is written when it is refused. Files are
// created readable by their owner only. A file longer than its entry
// announced, or past the size limit, stops the extraction, and so does a
// destination removed meanwhile: it is never made again.
// What was written before a failure stays in `destination`: callers extract
// into a temporary folder of their own.
bool Extraire(const QString& archive, const QString& destination,
              const std::function<QString(const Entree&)>& cible, const Progression& progression,
              bool* refusee, QString* erreur);

// Largest entry accepted, in bytes; tests lower it.
qint64 TailleMaximaleEntree();
void DefinirTailleMaximaleEntree(qint64 octets);   // 0 puts the default back

} // namespace Archive
