#include "noyau/shell/CompletionModeles.h"

void CompleterDepuisModeles()
{
}
