#pragma once
// A stored text as the reports show and export it: the NULs of bytes never
// written read as blanks, and trailing blanks are dropped.
#include "noyau/common/EnrChamps.h"

#include <QString>

inline QString TexteAffiche(QString texte)
{
    texte.replace(QChar(0), QLatin1Char(' '));
    return ChampsEnr::SansBlancsFinals(texte);
}
