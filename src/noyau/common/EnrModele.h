#pragma once
// A payslip template: file "Modele_82." of the dossier and the model file
// "Modele_82.QXM": a code, a label and up to 40 line-type codes in the order
// of the payslip's lines.
#include "noyau/common/EnrChamps.h"

#include <QStringList>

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

// The line-type codes of a template's slots, in slot order. A slot is blank
// when its 8 characters are blanks or the NULs of a slot never written; a
// code is read without the blanks around it. Every reader of a template
// counts its lines this way.
inline QStringList CodesLignesModele(const EnrModele& modele)
{
    QStringList codes;
    for (int i = 0; i < EnrModele::NombreLignes; ++i) {
        const QString code = ChampsEnr::TexteAffiche(modele.Lignes.mid(8 * i, 8)).trimmed();
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}
