#pragma once
// The payslip being entered, as the computation sees it: the header values
// it reads, the line rows, and the running totals it writes back.
#include "noyau/payslips/DateVersement.h"
#include "noyau/payslips/LigneBulletin.h"

#include <QString>
#include <QVector>
#include <optional>

// The four paid-leave counters, in days, and the closing mark.
struct CompteursConges {
    double AcquisN = 0;       // CongesAcquisN
    double Restant = 0;       // CongesRestant
    double AcquisMois = 2.5;  // CongesAcquisMois
    double PrisMois = 0;      // CongesPrisMois
    bool Cloture = false;     // CheckClotureConges
};

// Header values. A box whose text is not a number is held as empty: most
// readers then take 0, a few skip what needs it.
struct EnteteBulletin {
    int NumeroBulletin = 0;   // NumeroBulletinCourant
    int NumeroSalarie = 0;    // BulletinCourant.NumeroSalarie
    int Annee = 0;            // AnneeFeuille
    int Mois = 1;             // MoisFeuille, 1 to 12
    std::optional<double> HeuresTravailleesNormales;
    std::optional<double> SMICHoraire;
    std::optional<double> JoursTravailles;
    std::optional<double> TxAbattementCSG;                  // percent, as shown
    std::optional<double> TxAbattementFraisProfessionnels;  // percent, as shown
    std::optional<double> BaseForfaitaire;

    // Carried with the payslip, not read by the computation.
    QString LibelleFeuille;
    QString TextHautBulletin;
    QString TextBasBulletin;
    int ModeVersement = 0;
    QString DateVersement;
    // What the program proposed for DateVersement; nothing for a stored
    // payslip.
    DateVersementProposee DateProposee;
    int CaisseSS = 0;
    CompteursConges Conges;
};

// The six sums of the rows. The stored payslip's Totaux takes the first
// five; its sixth element is another figure (ElementsTotaux).
struct SommesBulletin {
    double RemunerationSoumise = 0;     // "LF-RSC"
    double CotisationsSalariales = 0;   // "LF-COT", employee column: negative
    double CotisationsPatronales = 0;   // "LF-COT", employer column: negative
    double NonSoumis = 0;               // "LF-RHC"
    double Imposable = 0;               // "LF-RIM"
    double RemunerationHorsType58 = 0;  // the remuneration without its type-58 lines

    bool operator==(const SommesBulletin& autre) const;
    bool operator!=(const SommesBulletin& autre) const { return !(*this == autre); }
};

// The members the totals computation rewrites at every summation.
struct TotauxBulletin {
    SommesBulletin Sommes;
    double AssietteCSG = 0;
    double PartPatronaleCSG = 0;
    double CotisSalarialesSS = 0;
    double HeuresAllegement = 0;
    double MontantAllegement = 0;
};

struct BulletinEnCours {
    EnteteBulletin Entete;
    QVector<LigneBulletin> Lignes;
    TotauxBulletin Totaux;
    double Remuneration = 0;   // the net to pay shown under the grid, to the cent

    // Net to pay as the totals give it.
    double NetAPayer() const
    {
        return Totaux.Sommes.RemunerationSoumise + Totaux.Sommes.CotisationsSalariales + Totaux.Sommes.NonSoumis;
    }
};

// Adds the five total rows to a payslip that has no row; does nothing else.
void AjouterLignesTotaux(BulletinEnCours& bulletin);
