#pragma once
// A stored payslip: file "Bulletins 2003-0-3." of the dossier, record number
// = payslip number. Its lines are the contiguous records PremiereLigne to
// DerniereLigne of the payslip-lines file; first greater than last means no
// line. Bytes 0 to 859 are exactly the older 860-byte payslip record.
#include "noyau/common/EnrChamps.h"

struct EnrBulletin : EnregistrementFixe<EnrBulletin, 1000> {
    // For the passes over the whole file, which work on raw records.
    static constexpr int PositionNumeroSalarie = 0;
    static constexpr int PositionCodeSalarie = 2;
    static constexpr int LongueurCodeSalarie = 8;
    static constexpr int PositionNomNaissance = 14;
    static constexpr int LongueurNomNaissance = 25;
    static constexpr int PositionPrenom = 64;
    static constexpr int LongueurPrenom = 25;
    static constexpr int PositionPeriode = 304;
    static constexpr int PositionTotaux = 310;   // element i at PositionTotaux + 8 i
    static constexpr int PositionPremiereLigne = 358;
    static constexpr int PositionDerniereLigne = 362;
    static constexpr int LongueurAncienne = 860;
    static constexpr int PositionHeuresTravaillees = LongueurAncienne;
    static constexpr int PositionTxAbattementFraisProfessionnels = 940;
    static constexpr int PositionHeuresAllegement = 957;
    static constexpr int PositionMontantAllegement = 965;

    qint16 NumeroSalarie = 0;              // record number of the employee
    // Copied from the employee record at every validation.
    QString CodeSalarie;
    QString Civilite;
    QString Nom_de_naissance;
    QString Nom_d_epouse;
    QString Prenom;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Adresse3;
    QString Numero_de_SS;
    QString Nature_emploi;
    QString Date_entree;
    QString LibelleFeuille;
    QString Periode;                       // "YYYYMM"
    // 0 remuneration subject to contributions, 1 employee contributions,
    // 2 employer contributions, 3 elements not subject, 4 taxable
    // remuneration, 5 taxable remuneration cumulated over the year.
    std::array<double, 6> Totaux{};
    qint32 PremiereLigne = 0;
    qint32 DerniereLigne = 0;
    qint16 ModeVersement = 0;              // 0 "Virement", 1 "Chèque", 2 "Espèces", 3 "Autre"
    QString DateVersement;
    qint16 CaisseSS = 0;                   // fund record number, 0 = none
    QString TextHautBulletin;
    QString TextBasBulletin;
    double HeuresTravaillees = 0;
    double SMICHoraire = 0;
    double CongesAcquisN = 0;
    double CongesRestant = 0;
    double CongesAcquisMois = 0;
    double CongesPrisMois = 0;
    double AssietteCSG = 0;
    double CoefficientTempsPartiel = 0;
    double JoursTravailles = 0;
    double TxAbattementCSG = 0;            // (shown - 5) / 100
    double TxAbattementFraisProfessionnels = 0;   // shown / 100
    double BaseForfaitaire = 0;
    QString CheckClotureConges;            // "O" or "N"
    double HeuresAllegement = 0;
    double MontantAllegement = 0;
    QString Reserve;

    EnrBulletin() { LireBrut(); }          // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.NumeroSalarie, PositionNumeroSalarie);
        champ(e.CodeSalarie, PositionCodeSalarie, LongueurCodeSalarie);
        champ(e.Civilite, 10, 4);
        champ(e.Nom_de_naissance, PositionNomNaissance, LongueurNomNaissance);
        champ(e.Nom_d_epouse, 39, 25);
        champ(e.Prenom, PositionPrenom, LongueurPrenom);
        champ(e.Adresse1, 89, 40);
        champ(e.Adresse2, 129, 40);
        champ(e.CodePostal, 169, 5);
        champ(e.Adresse3, 174, 35);
        champ(e.Numero_de_SS, 209, 25);
        champ(e.Nature_emploi, 234, 30);
        champ(e.Date_entree, 264, 10);
        champ(e.LibelleFeuille, 274, 30);
        champ(e.Periode, PositionPeriode, 6);
        champ(e.Totaux, PositionTotaux);
        champ(e.PremiereLigne, PositionPremiereLigne);
        champ(e.DerniereLigne, PositionDerniereLigne);
        champ(e.ModeVersement, 366);
        champ(e.DateVersement, 368, 10);
        champ(e.CaisseSS, 378);
        champ(e.TextHautBulletin, 380, 240);
        champ(e.TextBasBulletin, 620, 240);
        champ(e.HeuresTravaillees, PositionHeuresTravaillees);
        champ(e.SMICHoraire, 868);
        champ(e.CongesAcquisN, 876);
        champ(e.CongesRestant, 884);
        champ(e.CongesAcquisMois, 892);
        champ(e.CongesPrisMois, 900);
        champ(e.AssietteCSG, 908);
        champ(e.CoefficientTempsPartiel, 916);
        champ(e.JoursTravailles, 924);
        champ(e.TxAbattementCSG, 932);
        champ(e.TxAbattementFraisProfessionnels, PositionTxAbattementFraisProfessionnels);
        champ(e.BaseForfaitaire, 948);
        champ(e.CheckClotureConges, 956, 1);
        champ(e.HeuresAllegement, PositionHeuresAllegement);
        champ(e.MontantAllegement, PositionMontantAllegement);
        champ(e.Reserve, 973, 27);
    }
};

// Whether a payslip's run of lines can be read from a lines file of
// `nbLignes` records: first greater than last is a payslip without lines,
// wherever the two point; any other run must lie whole in the file, or it
// would take in other payslips' lines.
constexpr bool PlageLignesCorrecte(qint64 premiere, qint64 derniere, qint64 nbLignes)
{
    return premiere > derniere || (premiere >= 1 && derniere <= nbLignes);
}
