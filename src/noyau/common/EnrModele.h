#pragma once
// A payslip template: file "Modele_82." of the dossier and the model file
// "Modele_82.QXM": a code, a label and up to 40 line-type codes in the order
// of the payslip's lines.
#include "noyau/common/EnrChamps.h"

struct EnrModele : EnregistrementFixe<EnrModele, 365> {
    static constexpr int NombreLignes = 40;
    static constexpr int PositionCode = 2;

    qint16 Reserve = 0;                    // not read by the program
    QString Code;                          // the key
    QString Libelle;
    QString Lignes;                        // 40 slots of 8 characters, blank = no line

    EnrModele() { LireBrut(); }            // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.Reserve, 0);
        champ(e.Code, PositionCode, 8);
        champ(e.Libelle, 10, 35);
        champ(e.Lignes, 45, 8 * NombreLignes);
    }
};
