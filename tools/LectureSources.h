#pragma once
// Reading the readable sources of the build-time generators: one record a
// line, cells separated by "|", "#" starting a comment that runs to the end
// of the line. A fault stops the build with the file and line at fault.
#include "noyau/platform/Texte1252.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <stdexcept>

namespace {

// A fault of a source, told with its place.
struct Faute : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LigneSource {
    QString ou;            // "file:line"
    QStringList cellules;  // trimmed
};

[[noreturn]] inline void Echouer(const QString& ou, const QString& message)
{
    throw Faute((ou + QStringLiteral(": ") + message).toStdString());
}

inline QVector<LigneSource> LireSource(const QString& chemin, int nbCellules)
{
    QFile source(chemin);
    if (!source.open(QIODevice::ReadOnly))
        Echouer(chemin, source.errorString());
    const QStringList lignes = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
    QVector<LigneSource> resultat;
    for (int n = 0; n < lignes.size(); ++n) {
        QString ligne = lignes.at(n);
        const int commentaire = ligne.indexOf(QLatin1Char('#'));
        if (commentaire >= 0)
            ligne.truncate(commentaire);
        if (ligne.trimmed().isEmpty())
            continue;
        LigneSource l;
        l.ou = chemin + QLatin1Char(':') + QString::number(n + 1);
        for (const QString& c : ligne.split(QLatin1Char('|')))
            l.cellules << c.trimmed();
        if (l.cellules.size() != nbCellules)
            Echouer(l.ou, QStringLiteral("%1 cells expected, %2 found").arg(nbCellules).arg(l.cellules.size()));
        for (char32_t c : ligne.toUcs4())
            if (OctetWindows1252(c) < 0)
                Echouer(l.ou, QStringLiteral("a character has no place in Windows-1252"));
        resultat << l;
    }
    return resultat;
}

inline double Nombre(const LigneSource& l, const QString& texte)
{
    bool ok = false;
    const double v = texte.toDouble(&ok);   // always with a decimal point
    if (!ok || !std::isfinite(v))
        Echouer(l.ou, QStringLiteral("not a number: \"%1\"").arg(texte));
    return v;
}

inline int Entier(const LigneSource& l, const QString& texte)
{
    bool ok = false;
    const int v = texte.toInt(&ok, 10);
    if (!ok)
        Echouer(l.ou, QStringLiteral("not a whole number: \"%1\"").arg(texte));
    return v;
}

} // namespace
