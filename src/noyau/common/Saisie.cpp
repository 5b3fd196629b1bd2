#include "noyau/common/Saisie.h"

#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"


QString NomMois(int mois)
{
    static const char* const noms[] = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet",
                                       "Août", "Septembre", "Octobre", "Novembre", "Décembre"};
    return mois >= 1 && mois <= 12 ? QString::fromUtf8(noms[mois - 1]) : QString();
}

void ToucheChiffre(int& code)
{
    if (code < 32 || (code >= '0' && code <= '9'))
        return;
    code = 0;
}

void ToucheMajuscule(int& code)
{
    if (code <= 0 || code > 0xFFFF)
        return;
    const QString majuscule = QString(QChar(code)).toUpper();
    if (majuscule.size() != 1 || OctetWindows1252(majuscule.at(0).unicode()) < 0)
        return;
    code = majuscule.at(0).unicode();
}

void ToucheNombre(int& code)
{
    if (code == '.')
        code = FormaterNombre(0, QStringLiteral("0.0")).at(1).unicode();
    if ((code >= 0 && code <= 31) || code == '+' || code == ',' || code == '-' || code == '.' ||
        (code >= '0' && code <= '9'))
        return;
    code = 0;
}
