#include "noyau/common/EnrCotisation.h"

using namespace ChampsEnr;

EnrCotisation::EnrCotisation()
{
    Lire(Brut.constData());
}

void EnrCotisation::Lire(const char* o)
{
    Code = Texte(o, 0, 8);
    Libelle = Texte(o, 8, 40);
    Caisse = Entier16(o, 48);
    TypeCalcul = Entier16(o, 50);
    BaseCotisation = Entier16(o, 52);
    Tranche = Entier16(o, 54);
    MontantBase = Reel(o, 56);
    TauxSalarial = Reel(o, 64);
    TauxPatronal = Reel(o, 72);
    Plafond = Reel(o, 80);
    Plancher = Reel(o, 88);
    MontantMaxi = Reel(o, 96);
    MontantSalarial = Reel(o, 104);
    MontantPatronal = Reel(o, 112);
    FiscalDeductible = Booleen(o, 120);
    MontantMini = Reel(o, 122);
    Reserve1 = Reels<9>(o, 130);
    Reserve2 = Entiers16<10>(o, 202);
    PartPatronaleBaseCSG = Texte(o, PositionPartPatronaleBaseCSG, 1);
    Regularisation = Texte(o, PositionRegularisation, 1);
    OptionImpression = Texte(o, PositionOptionImpression, 1);
    AbattementTP = Texte(o, PositionAbattementTP, 1);
    LigneForcee = Texte(o, PositionLigneForcee, 1);
    InclusBaseCSG = Texte(o, PositionInclusBaseCSG, 1);
    SupprimeeDesListes = Texte(o, PositionSupprimeeDesListes, 1);
    CotisSalarialeSS = Texte(o, PositionCotisSalarialeSS, 1);
    Reserve3 = Texte(o, 230, 20);
}

QByteArray EnrCotisation::Encoder() const
{
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireTexte(o, 0, 8, Code);
    EcrireTexte(o, 8, 40, Libelle);
    EcrireEntier16(o, 48, Caisse);
    EcrireEntier16(o, 50, TypeCalcul);
    EcrireEntier16(o, 52, BaseCotisation);
    EcrireEntier16(o, 54, Tranche);
    EcrireReel(o, 56, MontantBase);
    EcrireReel(o, 64, TauxSalarial);
    EcrireReel(o, 72, TauxPatronal);
    EcrireReel(o, 80, Plafond);
    EcrireReel(o, 88, Plancher);
    EcrireReel(o, 96, MontantMaxi);
    EcrireReel(o, 104, MontantSalarial);
    EcrireReel(o, 112, MontantPatronal);
    EcrireBooleen(o, 120, FiscalDeductible);
    EcrireReel(o, 122, MontantMini);
    EcrireReels<9>(o, 130, Reserve1);
    EcrireEntiers16<10>(o, 202, Reserve2);
    EcrireTexte(o, PositionPartPatronaleBaseCSG, 1, PartPatronaleBaseCSG);
    EcrireTexte(o, PositionRegularisation, 1, Regularisation);
    EcrireTexte(o, PositionOptionImpression, 1, OptionImpression);
    EcrireTexte(o, PositionAbattementTP, 1, AbattementTP);
    EcrireTexte(o, PositionLigneForcee, 1, LigneForcee);
    EcrireTexte(o, PositionInclusBaseCSG, 1, InclusBaseCSG);
    EcrireTexte(o, PositionSupprimeeDesListes, 1, SupprimeeDesListes);
    EcrireTexte(o, PositionCotisSalarialeSS, 1, CotisSalarialeSS);
    EcrireTexte(o, 230, 20, Reserve3);
    return r;
}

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
