#pragma once
// A payslip line: in file "Cotisations 2004-0-1." (and the model file
// "Cotisations 2004-0-1.QXM") a line type, a blank code marking a free slot;
// in file "LigneCotisations 2004-0-1." one line of a stored payslip, a copy
// of its line type with the payslip's values.
#include "noyau/common/EnrChamps.h"

struct EnrCotisation : EnregistrementFixe<EnrCotisation, 250> {
    // Where the fields that whole-file passes read lie, for work on raw records.
    static constexpr int PositionCode = 0;
    static constexpr int LongueurCode = 8;
    static constexpr int PositionLibelle = 8;
    static constexpr int LongueurLibelle = 40;
    static constexpr int PositionCaisse = 48;
    static constexpr int PositionTypeCalcul = 50;
    static constexpr int PositionBaseCotisation = 52;
    static constexpr int PositionMontantBase = 56;
    static constexpr int PositionTauxSalarial = 64;
    static constexpr int PositionTauxPatronal = 72;
    static constexpr int PositionMontantSalarial = 104;
    static constexpr int PositionMontantPatronal = 112;
    // Where the one-character flags lie.
    static constexpr int PositionPartPatronaleBaseCSG = 222;
    static constexpr int PositionRegularisation = 223;
    static constexpr int PositionOptionImpression = 224;
    static constexpr int PositionAbattementTP = 225;
    static constexpr int PositionLigneForcee = 226;
    static constexpr int PositionInclusBaseCSG = 227;
    static constexpr int PositionSupprimeeDesListes = 228;
    static constexpr int PositionCotisSalarialeSS = 229;

    QString Code;                          // line-type code, blank = free slot
    QString Libelle;
    qint16 Caisse = 0;                     // record number of the fund, 0 = none
    qint16 TypeCalcul = 0;
    qint16 BaseCotisation = 0;
    qint16 Tranche = 0;
    double MontantBase = 0;
    double TauxSalarial = 0;               // fractions: the entered percentage / 100
    double TauxPatronal = 0;
    double Plafond = 0;
    double Plancher = 0;
    double MontantMaxi = 0;
    double MontantSalarial = 0;
    double MontantPatronal = 0;
    bool FiscalDeductible = false;
    double MontantMini = 0;
    std::array<double, 9> Reserve1{};
    std::array<qint16, 10> Reserve2{};
    QString PartPatronaleBaseCSG;          // "O", "o" or "N"
    QString Regularisation;                // "O" or "N"
    QString OptionImpression;              // "T" always, "S" only when not zero
    QString AbattementTP;                  // "O" or "N"
    QString LigneForcee;                   // "F" on a forced payslip line, else blank
    QString InclusBaseCSG;                 // "O", "o" or "N"
    QString SupprimeeDesListes;            // "O" hides a line type from the lists
    QString CotisSalarialeSS;              // "O" or "N"
    QString Reserve3;

    EnrCotisation() { LireBrut(); }        // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.Code, PositionCode, LongueurCode);
        champ(e.Libelle, PositionLibelle, LongueurLibelle);
        champ(e.Caisse, PositionCaisse);
        champ(e.TypeCalcul, PositionTypeCalcul);
        champ(e.BaseCotisation, PositionBaseCotisation);
        champ(e.Tranche, 54);
        champ(e.MontantBase, PositionMontantBase);
        champ(e.TauxSalarial, PositionTauxSalarial);
        champ(e.TauxPatronal, PositionTauxPatronal);
        champ(e.Plafond, 80);
        champ(e.Plancher, 88);
        champ(e.MontantMaxi, 96);
        champ(e.MontantSalarial, PositionMontantSalarial);
        champ(e.MontantPatronal, PositionMontantPatronal);
        champ(e.FiscalDeductible, 120);
        champ(e.MontantMini, 122);
        champ(e.Reserve1, 130);
        champ(e.Reserve2, 202);
        champ(e.PartPatronaleBaseCSG, PositionPartPatronaleBaseCSG, 1);
        champ(e.Regularisation, PositionRegularisation, 1);
        champ(e.OptionImpression, PositionOptionImpression, 1);
        champ(e.AbattementTP, PositionAbattementTP, 1);
        champ(e.LigneForcee, PositionLigneForcee, 1);
        champ(e.InclusBaseCSG, PositionInclusBaseCSG, 1);
        champ(e.SupprimeeDesListes, PositionSupprimeeDesListes, 1);
        champ(e.CotisSalarialeSS, PositionCotisSalarialeSS, 1);
        champ(e.Reserve3, 230, 20);
    }
};

// A line written before some of its flags were set holds NULs there; every
// reader of line records turns them into blanks with this. InclusBaseCSG and
// SupprimeeDesListes are left alone: the dossier upgrade settles the first,
// and the second is never NUL on a line the lists show.
void NettoyerLigneCotisation(EnrCotisation& ligne);
// The same on a raw record of EnrCotisation::Longueur bytes.
void NettoyerLigneCotisation(char* octets);
