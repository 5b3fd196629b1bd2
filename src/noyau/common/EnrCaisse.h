#pragma once
// A collection fund: file "Caisses." of the dossier and the model file
// "Caisses.QXM". Funds are appended and never deleted, so other records refer
// to them by record number.
#include "noyau/common/EnrChamps.h"

struct EnrCaisse : EnregistrementFixe<EnrCaisse, 222> {
    QString Code;                          // 8, the key
    QString Nom;                           // 35
    QString Adresse1;                      // 40
    QString Adresse2;                      // 40
    QString CodePostal;                    // 5
    QString Ville;                         // 35
    QString NumeroAffiliation;             // 30: the employer's number at the fund
    double PlafondReference = 0;           // reference ceiling of the tranches
    QString CodesTranches;                 // 9: three 3-character codes, tranche 1 first
    std::array<qint16, 3> PlancherTranche{};   // multiples of the reference ceiling
    std::array<qint16, 3> PlafondTranche{};

    EnrCaisse();   // a record never written: NUL texts, zeros
    QByteArray Encoder() const;

private:
    friend struct EnregistrementFixe<EnrCaisse, 222>;
    void Lire(const char* o);
};
