#include "noyau/shell/SymbolesMonnaie.h"

#include "noyau/common/EnrChamps.h"

QString SymboleMonnaie(const QString& symboles, int rang)
{
    return ChampsEnr::SansBlancsFinals(symboles.mid(3 * (rang - 1), 3));
}

QString SymbolesDepuisSaisie(const QString& ecran1, const QString& ecran2, const QString& impression)
{
    // Three characters each, as the code page will hold them.
    return ChampsEnr::TexteSurLargeur(ecran1, 3) + ChampsEnr::TexteSurLargeur(ecran2, 3)
        + ChampsEnr::TexteSurLargeur(impression, 3);
}
