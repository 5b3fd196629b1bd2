#pragma once
// A payslip template: file "Modele_82." of the dossier and the model file
// "Modele_82.QXM": a code, a label and up to 40 line-type codes in the order
// of the payslip's lines.
#include "noyau/common/EnrChamps.h"

struct EnrModele : EnregistrementFixe<EnrModele, 365> {
    static constexpr int NombreLignes = 40;

    qint16 Reserve = 0;                    // not read by the program
    QString Code;                          // 8, the key
    QString Libelle;                       // 35
    QString Lignes;                        // 320: 40 slots of 8 characters, blank = no line

    EnrModele();   // a record never written: NUL texts, zeros
    QByteArray Encoder() const;

    static constexpr int PositionCode = 2;

private:
    friend struct EnregistrementFixe<EnrModele, 365>;
    void Lire(const char* o);
};
