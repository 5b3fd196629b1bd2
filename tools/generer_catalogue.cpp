// Writes one of the program's catalogues ("Messag10.QXC", "messages.qx2")
// from its readable sources: UTF-8 text files, one entry a line
// ("<number>=<payload>", fields of a message box separated by real Tab
// characters), blank lines and lines starting with "#" ignored. The output
// holds the entries in number order, in Windows-1252, lines ending in CR LF.
// A number given twice, or a character that Windows-1252 cannot hold, stops
// the build.
#include "noyau/platform/Texte1252.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: generer_catalogue <sortie> <source>...\n");
        return 2;
    }
    QTextStream erreur(stderr);
    const QRegularExpression cle(QStringLiteral("^([1-9][0-9]*|0)="));
    QMap<int, QString> entrees;
    QMap<int, QString> origines;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const QString chemin = QString::fromLocal8Bit(argv[i]);
        QFile source(chemin);
        if (!source.open(QIODevice::ReadOnly)) {
            erreur << chemin << ": " << source.errorString() << '\n';
            return 1;
        }
        const QStringList lignes = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        for (int n = 0; n < lignes.size(); ++n) {
            QString ligne = lignes[n];
            if (ligne.endsWith(QLatin1Char('\r')))
                ligne.chop(1);
            if (ligne.trimmed().isEmpty() || ligne.startsWith(QLatin1Char('#')))
                continue;
            const auto m = cle.match(ligne);
            const QString ou = chemin + QLatin1Char(':') + QString::number(n + 1);
            if (!m.hasMatch()) {
                erreur << ou << ": not an entry: " << ligne << '\n';
                ok = false;
                continue;
            }
            const int numero = m.captured(1).toInt();
            if (entrees.contains(numero)) {
                erreur << ou << ": number " << numero << " already given at " << origines[numero] << '\n';
                ok = false;
                continue;
            }
            for (char32_t c : ligne.toUcs4())
                if (OctetWindows1252(c) < 0) {
                    erreur << ou << ": character U+" << QString::number(c, 16).toUpper()
                           << " has no place in Windows-1252\n";
                    ok = false;
                }
            entrees.insert(numero, ligne);
            origines.insert(numero, ou);
        }
    }
    if (!ok)
        return 1;
    QByteArray sortie;
    for (const QString& ligne : entrees)
        sortie += VersWindows1252(ligne) + "\r\n";
    const QString cheminSortie = QString::fromLocal8Bit(argv[1]);
    QFile fichier(cheminSortie + QStringLiteral(".nouveau"));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(sortie) != sortie.size() || !fichier.flush()) {
        erreur << cheminSortie << ": " << fichier.errorString() << '\n';
        return 1;
    }
    fichier.close();
    QFile::remove(cheminSortie);
    if (!QFile::rename(fichier.fileName(), cheminSortie)) {
        erreur << cheminSortie << ": cannot be written\n";
        return 1;
    }
    return 0;
}
