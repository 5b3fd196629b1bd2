#include "noyau/shell/PlacementParametres.h"

PlacementFenetre PlacementAMemoriser(const PlacementFenetre& normale, const PlacementFenetre& precedente)
{
    return normale.EstValide() ? normale : precedente;
}
