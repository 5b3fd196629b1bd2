#include "noyau/common/ImpressionGrilleMiseEnPage.h"

#include "noyau/platform/Nombres.h"

#include <QStringList>
#include <cmath>

namespace {
bool EstNumerique(const QString& texte)
{
    double valeur = 0;
    return LireNombre(texte, &valeur);
}
}

QString TexteCelluleCopiee(const QString& texte, const QString& motMonnaie)
{
    QString t = texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
    for (QChar& c : t)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    const QString unite = QStringLiteral(" ") + motMonnaie;
    if (t.endsWith(unite) && EstNumerique(t.left(t.size() - unite.size())))
        t.chop(unite.size());
    if (EstNumerique(t))
        t.remove(QChar(0x00A0));
    return t;
}

QString LargeurCentimetres(double centimetres)
{
    QString texte = FormaterNombre(centimetres, QStringLiteral("##.##"));
    const QString separateur = SeparateurDecimal();
    if (!texte.contains(separateur))
        texte += separateur;
    texte.replace(separateur, QStringLiteral("."));
    return texte + QStringLiteral("cm");
}

MiseEnPageGrille MiseEnPageColonnes(const QVector<double>& largeursTwips)
{
    QVector<double> largeurs;
    double total = 0;
    for (double largeur : largeursTwips) {
        largeurs.append(std::min(largeur, 4000.0));
        total = std::round(total + largeurs.last() + 210);
    }
    MiseEnPageGrille mise;
    mise.portrait = total < 10501;
    const double utile = mise.portrait ? 19 : 27;
    QStringList colonnes;
    for (double largeur : largeurs)
        colonnes.append(QStringLiteral("^") + LargeurCentimetres((largeur + 210) * utile / total));
    mise.format = colonnes.join(QLatin1Char('|'));
    return mise;
}

QString TitreSansSeparateurs(const QString& titre)
{
    QString t = titre;
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    t.remove(QLatin1Char(','));
    return t;
}
