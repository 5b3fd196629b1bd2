#include "noyau/common/EnrCotisation.h"

namespace {
const QString kNul(1, QChar(0));
const QString kBlanc(1, QLatin1Char(' '));

void Nettoyer(QString& drapeau)
{
    if (drapeau == kNul)
        drapeau = kBlanc;
}

constexpr int kDrapeauxNettoyes[] = {
    EnrCotisation::PositionPartPatronaleBaseCSG, EnrCotisation::PositionRegularisation,
    EnrCotisation::PositionOptionImpression,     EnrCotisation::PositionAbattementTP,
    EnrCotisation::PositionLigneForcee,          EnrCotisation::PositionCotisSalarialeSS};
} // namespace

void NettoyerLigneCotisation(EnrCotisation& ligne)
{
    Nettoyer(ligne.PartPatronaleBaseCSG);
    Nettoyer(ligne.Regularisation);
    Nettoyer(ligne.OptionImpression);
    Nettoyer(ligne.AbattementTP);
    Nettoyer(ligne.LigneForcee);
    Nettoyer(ligne.CotisSalarialeSS);
}

void NettoyerLigneCotisation(char* octets)
{
    for (int position : kDrapeauxNettoyes)
        if (octets[position] == '\0')
            octets[position] = ' ';
}
