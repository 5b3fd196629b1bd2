#pragma once
// The rows of the payslip list: the stored payslips of a period, for one
// employee or all, in period then employee-code order, and the closing
// "TOTAUX" row.
#include "noyau/reports/PeriodeRapport.h"

#include <QString>
#include <QVector>
#include <array>

struct LigneListeBulletins {
    // Code, birth name, first name, "Mars 2024", hours, gross, net to pay,
    // taxable, then the hidden sort key and payslip number.
    std::array<QString, 10> Cellules;
    int NumeroBulletin = 0;   // 0 on the "TOTAUX" row
};

struct ListeBulletinsDonnees {
    bool Lue = true;   // false when the payslips file could not be read (its message shown)
    QVector<LigneListeBulletins> Lignes;   // sorted
    LigneListeBulletins Totaux;
    double Heures = 0, Brut = 0, Net = 0, Imposable = 0;
};

ListeBulletinsDonnees ListerBulletins(const PeriodeRapport& periode, int numeroSalarie);

namespace ColonnesListeBulletins {
constexpr int Periode = 4;   // link cell of a payslip row
constexpr int Cle = 9;
constexpr int Numero = 10;
}
