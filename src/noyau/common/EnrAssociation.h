#pragma once
// The employer: record 1 of file "Associat.", and the open dossier's copy
// in memory (DossierCourant).
#include "noyau/common/EnrChamps.h"

struct EnrAssociation : EnregistrementFixe<EnrAssociation, 397> {
    QString Nom;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Ville;
    QString SIRET;
    QString CodeAPE;
    qint16 CaisseSS = 0;                   // record number of the employer's fund, 0 = none
    double HoraireMensuel = 0;
    double PlafondSS = 0;                  // monthly social-security ceiling
    double SMICHoraire = 0;
    double PlafondSSJour = 0;
    // Eight brackets: element 2i the upper limit of bracket i, element 2i + 1
    // its flat-rate base, both as multiples of PlafondSSJour.
    std::array<double, 16> BaremeFormateurs{};
    qint16 VersionDonnees = 0;             // 82 for the current layouts
    QString DernierUtilisateur;
    double DateDernierAcces = 0;           // OLE date (DepuisDateOle / VersDateOle)

    EnrAssociation() { LireBrut(); }       // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.Nom, 0, 40);
        champ(e.Adresse1, 40, 40);
        champ(e.Adresse2, 80, 40);
        champ(e.CodePostal, 120, 5);
        champ(e.Ville, 125, 35);
        champ(e.SIRET, 160, 20);
        champ(e.CodeAPE, 180, 5);
        champ(e.CaisseSS, 185);
        champ(e.HoraireMensuel, 187);
        champ(e.PlafondSS, 195);
        champ(e.SMICHoraire, 203);
        champ(e.PlafondSSJour, 211);
        champ(e.BaremeFormateurs, 219);
        champ(e.VersionDonnees, 347);
        champ(e.DernierUtilisateur, 349, 40);
        champ(e.DateDernierAcces, 389);
    }
};
