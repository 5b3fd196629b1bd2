#pragma once
// A collection fund: file "Caisses." of the dossier and the model file
// "Caisses.QXM". Funds are appended and never deleted, so other records refer
// to them by record number.
#include "noyau/common/EnrChamps.h"

struct EnrCaisse : EnregistrementFixe<EnrCaisse, 222> {
    QString Code;                          // the key
    QString Nom;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Ville;
    QString NumeroAffiliation;             // the employer's number at the fund
    double PlafondReference = 0;           // reference ceiling of the tranches
    QString CodesTranches;                 // three 3-character codes, tranche 1 first
    std::array<qint16, 3> PlancherTranche{};   // multiples of the reference ceiling
    std::array<qint16, 3> PlafondTranche{};

    EnrCaisse() { LireBrut(); }            // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.Code, 0, 8);
        champ(e.Nom, 8, 35);
        champ(e.Adresse1, 43, 40);
        champ(e.Adresse2, 83, 40);
        champ(e.CodePostal, 123, 5);
        champ(e.Ville, 128, 35);
        champ(e.NumeroAffiliation, 163, 30);
        champ(e.PlafondReference, 193);
        champ(e.CodesTranches, 201, 9);
        champ(e.PlancherTranche, 210);
        champ(e.PlafondTranche, 216);
    }
};
