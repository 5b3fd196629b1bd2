#include "noyau/common/EnrCaisse.h"

using namespace ChampsEnr;

EnrCaisse::EnrCaisse()
{
    Lire(Brut.constData());
}

void EnrCaisse::Lire(const char* o)
{
    Code = Texte(o, 0, 8);
    Nom = Texte(o, 8, 35);
    Adresse1 = Texte(o, 43, 40);
    Adresse2 = Texte(o, 83, 40);
    CodePostal = Texte(o, 123, 5);
    Ville = Texte(o, 128, 35);
    NumeroAffiliation = Texte(o, 163, 30);
    PlafondReference = Reel(o, 193);
    CodesTranches = Texte(o, 201, 9);
    PlancherTranche = Entiers16<3>(o, 210);
    PlafondTranche = Entiers16<3>(o, 216);
}

QByteArray EnrCaisse::Encoder() const
{
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireTexte(o, 0, 8, Code);
    EcrireTexte(o, 8, 35, Nom);
    EcrireTexte(o, 43, 40, Adresse1);
    EcrireTexte(o, 83, 40, Adresse2);
    EcrireTexte(o, 123, 5, CodePostal);
    EcrireTexte(o, 128, 35, Ville);
    EcrireTexte(o, 163, 30, NumeroAffiliation);
    EcrireReel(o, 193, PlafondReference);
    EcrireTexte(o, 201, 9, CodesTranches);
    EcrireEntiers16<3>(o, 210, PlancherTranche);
    EcrireEntiers16<3>(o, 216, PlafondTranche);
    return r;
}
