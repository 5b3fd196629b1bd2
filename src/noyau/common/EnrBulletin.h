#pragma once
// A stored payslip: file "Bulletins 2003-0-3." of the dossier, record number
// = payslip number. Its lines are the contiguous records PremiereLigne to
// DerniereLigne of the payslip-lines file; first greater than last means no
// line. Bytes 0 to 859 are exactly the older 860-byte payslip record.
#include "noyau/common/EnrChamps.h"

struct EnrBulletin : EnregistrementFixe<EnrBulletin, 1000> {
    qint16 NumeroSalarie = 0;              // record number of the employee
    // Copied from the employee record at every validation.
    QString CodeSalarie;                   // 8
    QString Civilite;                      // 4
    QString Nom_de_naissance;              // 25
    QString Nom_d_epouse;                  // 25
    QString Prenom;                        // 25
    QString Adresse1;                      // 40
    QString Adresse2;                      // 40
    QString CodePostal;                    // 5
    QString Adresse3;                      // 35
    QString Numero_de_SS;                  // 25
    QString Nature_emploi;                 // 30
    QString Date_entree;                   // 10
    QString LibelleFeuille;                // 30
    QString Periode;                       // 6: "YYYYMM"
    // 0 remuneration subject to contributions, 1 employee contributions,
    // 2 employer contributions, 3 elements not subject, 4 taxable
    // remuneration, 5 taxable remuneration cumulated over the year.
    std::array<double, 6> Totaux{};
    qint32 PremiereLigne = 0;
    qint32 DerniereLigne = 0;
    qint16 ModeVersement = 0;              // 0 "Virement", 1 "Chèque", 2 "Espèces", 3 "Autre"
    QString DateVersement;                 // 10
    qint16 CaisseSS = 0;                   // fund record number, 0 = none
    QString TextHautBulletin;              // 240
    QString TextBasBulletin;               // 240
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
    QString CheckClotureConges;            // 1: "O" or "N"
    double HeuresAllegement = 0;
    double MontantAllegement = 0;
    QString Reserve;                       // 27

    EnrBulletin();   // a record never written: NUL texts, zeros
    QByteArray Encoder() const;

    // For the passes over the whole file, which work on raw records.
    static constexpr int PositionNumeroSalarie = 0;
    static constexpr int PositionPeriode = 304;
    static constexpr int PositionTotaux = 310;   // element i at PositionTotaux + 8 i
    static constexpr int PositionPremiereLigne = 358;
    static constexpr int PositionDerniereLigne = 362;
    static constexpr int LongueurAncienne = 860;

private:
    friend struct EnregistrementFixe<EnrBulletin, 1000>;
    void Lire(const char* o);
};
