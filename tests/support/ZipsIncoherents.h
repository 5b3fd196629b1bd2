// Archives that no zip library writes, made by patching one it did: two
// entries under one name, and two directory entries sharing one compressed
// body (the overlapping-entries bomb).
#pragma once
#include "ArchivesEssai.h"

#include <QFile>
#include <QtEndian>

namespace Essai {

inline QByteArray LireOctets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool EcrireOctets(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

// The archive `entrees`, then every occurrence of `ancien` in its bytes
// replaced by `nouveau` (same length): in local headers and directory alike.
inline bool EcrireZipRenomme(const QString& chemin, const QList<EntreeZip>& entrees, const QByteArray& ancien,
                             const QByteArray& nouveau)
{
    if (ancien.size() != nouveau.size() || !EcrireZip(chemin, entrees))
        return false;
    QByteArray octets = LireOctets(chemin);
    octets.replace(ancien, nouveau);
    return EcrireOctets(chemin, octets);
}

// The archive `entrees`, then every directory entry after the first pointed
// at the first entry's local header.
inline bool EcrireZipChevauchant(const QString& chemin, const QList<EntreeZip>& entrees)
{
    if (!EcrireZip(chemin, entrees))
        return false;
    QByteArray octets = LireOctets(chemin);
    const qsizetype fin = octets.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fin < 0)
        return false;
    qsizetype position = qFromLittleEndian<quint32>(octets.constData() + fin + 16);
    for (int i = 0; octets.mid(position, 4) == QByteArray("PK\x01\x02", 4); ++i) {
        if (i > 0)
            qToLittleEndian<quint32>(0, octets.data() + position + 42);
        position += 46 + qFromLittleEndian<quint16>(octets.constData() + position + 28)
                    + qFromLittleEndian<quint16>(octets.constData() + position + 30)
                    + qFromLittleEndian<quint16>(octets.constData() + position + 32);
    }
    return EcrireOctets(chemin, octets);
}

} // namespace Essai
