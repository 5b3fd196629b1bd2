#include "noyau/common/EnrModele.h"

using namespace ChampsEnr;

EnrModele::EnrModele()
{
    Lire(Brut.constData());
}

void EnrModele::Lire(const char* o)
{
    Reserve = Entier16(o, 0);
    Code = Texte(o, PositionCode, 8);
    Libelle = Texte(o, 10, 35);
    Lignes = Texte(o, 45, 320);
}

QByteArray EnrModele::Encoder() const
{
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireEntier16(o, 0, Reserve);
    EcrireTexte(o, PositionCode, 8, Code);
    EcrireTexte(o, 10, 35, Libelle);
    EcrireTexte(o, 45, 320, Lignes);
    return r;
}
