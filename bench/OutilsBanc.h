// What the benchmarks share: timing, one plain read of a file as the floor
// of any pass over it, and the report lines.
#pragma once
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

namespace Banc {

inline QTextStream& Sortie()
{
    static QTextStream sortie(stdout);
    return sortie;
}

inline double Secondes(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

// Reads a file once by large blocks.
inline double LireUneFois(const QString& chemin)
{
    QElapsedTimer t;
    t.start();
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    QByteArray bloc(4 << 20, '\0');
    while (f.read(bloc.data(), bloc.size()) > 0) {
    }
    return Secondes(t);
}

// "what   12.345 ms   3.1 x": the time and its factor against `reference`.
inline void Ligne(const char* quoi, double secondes, double reference)
{
    Sortie() << QString::asprintf("  %-46s %10.3f ms  %5.1f x\n", quoi, secondes * 1000, secondes / reference);
    Sortie().flush();
}

// The benchmark's dossier "BNC": in the folder given as first argument, else
// in `temporaire`; its folder is returned.
inline QString PreparerDossier(int argc, char** argv, const QTemporaryDir& temporaire)
{
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaire.path();
    ReinitialiserEtat();
    LeDossier().CheminDossier = dossier + QLatin1Char('/');
    LeDossier().SuffixeDossier = QStringLiteral("BNC");
    return dossier;
}

} // namespace Banc
