#include "noyau/shell/SymbolesMonnaie.h"

#include "noyau/common/EnrChamps.h"

namespace {
QString SurTrois(const QString& texte)
{
    return texte.left(3).leftJustified(3, QLatin1Char(' '));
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
