#include "noyau/reference/DrapeauxSaisie.h"

#include "noyau/common/Etat.h"

namespace {
constexpr int kNombreDrapeaux = 6;

QString& Drapeaux()
{
    QString& d = LaSession().DrapeauxSaisie;
    // A flag string cut short by a bad settings value must not be indexed past its end.
    if (d.size() < kNombreDrapeaux)
        d = d.leftJustified(kNombreDrapeaux, QLatin1Char('N'));
    return d;
}
} // namespace

void DefinirDrapeauSaisie(int position, bool enCours)
{
    if (position < 1 || position > kNombreDrapeaux)
        return;
    Drapeaux()[position - 1] = QLatin1Char(enCours ? 'O' : 'N');
}

bool DrapeauSaisie(int position)
{
    if (position < 1 || position > kNombreDrapeaux)
        return false;
    return Drapeaux()[position - 1] == QLatin1Char('O');
}

bool AucuneSaisieEnCours()
{
    return !Drapeaux().left(kNombreDrapeaux).contains(QLatin1Char('O'));
}
