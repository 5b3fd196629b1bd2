/*
 * Keeps one shared table of window openers, created on first use, and runs its entries.
 */
#include "fenetres/shell/OuverturesFenetres.h"

OuverturesFenetres& LesOuvertures()
{
    static OuverturesFenetres ouvertures;
    return ouvertures;
}

void Ouvrir(const OuverturesFenetres::Ouverture& ouverture)
{
    if (ouverture)
        ouverture();
}
