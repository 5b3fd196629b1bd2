/*
 * Converts the employer record between its 397 bytes and the fields of EnrAssociation. The offsets
 * are the same ones Disposition lists, so a field moved in one place must be moved in both.
 */
#include "noyau/common/EnrAssociation.h"

using namespace ChampsEnr;

EnrAssociation::EnrAssociation()
{
    Lire(Brut.constData());
}

void EnrAssociation::Lire(const char* o)
{
    Nom = Texte(o, 0, 40);
    Adresse1 = Texte(o, 40, 40);
    Adresse2 = Texte(o, 80, 40);
    CodePostal = Texte(o, 120, 5);
    Ville = Texte(o, 125, 35);
    SIRET = Texte(o, 160, 20);
    CodeAPE = Texte(o, 180, 5);
    CaisseSS = Entier16(o, 185);
    HoraireMensuel = Reel(o, 187);
    PlafondSS = Reel(o, 195);
    SMICHoraire = Reel(o, 203);
    PlafondSSJour = Reel(o, 211);
    // Sixteen 8-byte doubles fill bytes 219 to 346, so VersionDonnees starts at 347.
    BaremeFormateurs = Reels<16>(o, 219);
    VersionDonnees = Entier16(o, 347);
    DernierUtilisateur = Texte(o, 349, 40);
    DateDernierAcces = Reel(o, 389);
}

QByteArray EnrAssociation::Encoder() const
{
    // Starts from AJuste(Brut, Longueur). The fields written below cover every byte from 0 to 396,
    // the last being the 8-byte date at 389.
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireTexte(o, 0, 40, Nom);
    EcrireTexte(o, 40, 40, Adresse1);
    EcrireTexte(o, 80, 40, Adresse2);
    EcrireTexte(o, 120, 5, CodePostal);
    EcrireTexte(o, 125, 35, Ville);
    EcrireTexte(o, 160, 20, SIRET);
    EcrireTexte(o, 180, 5, CodeAPE);
    EcrireEntier16(o, 185, CaisseSS);
    EcrireReel(o, 187, HoraireMensuel);
    EcrireReel(o, 195, PlafondSS);
    EcrireReel(o, 203, SMICHoraire);
    EcrireReel(o, 211, PlafondSSJour);
    EcrireReels<16>(o, 219, BaremeFormateurs);
    EcrireEntier16(o, 347, VersionDonnees);
    EcrireTexte(o, 349, 40, DernierUtilisateur);
    EcrireReel(o, 389, DateDernierAcces);
    return r;
}
