#include "noyau/shell/SymbolesMonnaie.h"

#include "noyau/common/EnrChamps.h"
#include "noyau/platform/Texte1252.h"

namespace {
// Three characters as the code page will hold them: a pasted accent made
// of a letter and its mark is one character there.
QString SurTrois(const QString& texte)
{
    return TexteCompose(texte).left(3).leftJustified(3, QLatin1Char(' '));
}
}

QString SymboleMonnaie(const QString& symboles, int rang)
{
    return ChampsEnr::SansBlancsFinals(symboles.mid(3 * (rang - 1), 3));
}

QString SymbolesDepuisSaisie(const QString& ecran1, const QString& ecran2, const QString& impression)
{
    return SurTrois(ecran1) + SurTrois(ecran2) + SurTrois(impression);
}
