#include "noyau/common/PlacementParametres.h"

PlacementFenetre PlacementAMemoriser(const PlacementFenetre& normale, const PlacementFenetre& precedente)
{
    return normale.EstValide() ? normale : precedente;
}
