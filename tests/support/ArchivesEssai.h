// Zip archives written directly with libzip, so that tests can build what
// the program itself would never write: hostile names, links, odd layouts.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

namespace Essai {

struct EntreeZip {
    QString nom;
    QByteArray contenu;
    quint32 mode = S_IFREG | 0644;   // S_IFLNK for a link, contenu its target
};

inline bool EcrireZip(const QString& chemin, const QList<EntreeZip>& entrees)
{
    QFile::remove(chemin);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const EntreeZip& e : entrees) {
        // The buffers must outlive zip_close: keep a copy owned by libzip.
        // An empty entry has no buffer: libzip never frees one of length 0.
        const auto taille = static_cast<size_t>(e.contenu.size());
        void* copie = taille > 0 ? malloc(taille) : nullptr;
        if (taille > 0 && !copie) {
            zip_discard(z);
            return false;
        }
        if (copie)
            memcpy(copie, e.contenu.constData(), taille);
        zip_source_t* s = zip_source_buffer(z, copie, taille, copie ? 1 : 0);
        if (!s) {
            free(copie);
            zip_discard(z);
            return false;
        }
        const zip_int64_t i = zip_file_add(z, e.nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

// Every entry of an archive, name and content, in archive order.
inline QList<EntreeZip> LireZip(const QString& chemin)
{
    QList<EntreeZip> entrees;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &code);
    if (!z)
        return entrees;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        QByteArray contenu(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (f) {
            zip_fread(f, contenu.data(), st.size);
            zip_fclose(f);
        }
        entrees.append({QString::fromUtf8(st.name), contenu});
    }
    zip_discard(z);
    return entrees;
}

} // namespace Essai
