#include "noyau/common/EnrPersonne.h"

using namespace ChampsEnr;

EnrPersonne::EnrPersonne()
{
    Lire(Brut.constData());
}

void EnrPersonne::Lire(const char* o)
{
    CodeSalarie = Texte(o, 0, 8);
    Sexe = Texte(o, 8, 1);
    Civilite = Texte(o, 9, 4);
    Nom_de_naissance = Texte(o, 13, 25);
    Nom_d_epouse = Texte(o, 38, 25);
    Prenom = Texte(o, 63, 25);
    Date_de_naissance = Texte(o, 88, 10);
    Lieu_de_naissance = Texte(o, 98, 30);
    Adresse1 = Texte(o, 128, 40);
    Adresse2 = Texte(o, 168, 40);
    CodePostal = Texte(o, 208, 5);
    Adresse3 = Texte(o, 213, 35);
    Etranger = Booleen(o, 248);
    Nationalite = Texte(o, 250, 15);
    Numero_de_SS = Texte(o, 265, 25);
    Nature_emploi = Texte(o, 290, 30);
    TypeContrat = Texte(o, 320, 1);
    Date_entree = Texte(o, 321, 10);
    Date_sortie = Texte(o, PositionDate_sortie, 10);
    CaisseSS = Entier16(o, 341);
}

QByteArray EnrPersonne::Encoder() const
{
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireTexte(o, 0, 8, CodeSalarie);
    EcrireTexte(o, 8, 1, Sexe);
    EcrireTexte(o, 9, 4, Civilite);
    EcrireTexte(o, 13, 25, Nom_de_naissance);
    EcrireTexte(o, 38, 25, Nom_d_epouse);
    EcrireTexte(o, 63, 25, Prenom);
    EcrireTexte(o, 88, 10, Date_de_naissance);
    EcrireTexte(o, 98, 30, Lieu_de_naissance);
    EcrireTexte(o, 128, 40, Adresse1);
    EcrireTexte(o, 168, 40, Adresse2);
    EcrireTexte(o, 208, 5, CodePostal);
    EcrireTexte(o, 213, 35, Adresse3);
    EcrireBooleen(o, 248, Etranger);
    EcrireTexte(o, 250, 15, Nationalite);
    EcrireTexte(o, 265, 25, Numero_de_SS);
    EcrireTexte(o, 290, 30, Nature_emploi);
    EcrireTexte(o, 320, 1, TypeContrat);
    EcrireTexte(o, 321, 10, Date_entree);
    EcrireTexte(o, PositionDate_sortie, 10, Date_sortie);
    EcrireEntier16(o, 341, CaisseSS);
    return r;
}
