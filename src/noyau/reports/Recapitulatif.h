#pragma once
// The summary of the stored payslips of a period, for one employee or all:
// the general view by fund, section and line type with its grand totals,
// and the view of one line type payslip by payslip. Both are computed at
// once; the summary window only shows the rows.
//
// Every payslip line is counted once in exactly one row of the general
// view: lines are grouped by the line type that holds their code today;
// a line whose code no line type holds any more is grouped by its own code
// and label; a contribution whose fund is none (or no longer exists) goes
// to the rows "sans caisse", which have their own totals. So the
// remunerations, the contributions' grand total and the non-subject
// elements always add up to the total of the nets to pay.
#include "noyau/reports/PeriodeRapport.h"

#include <QString>
#include <QVector>
#include <array>

struct SelectionRecapitulatif {
    PeriodeRapport Periode;
    int NumeroSalarie = 0;          // employee record number, 0 = all
    QString CodeCotisation;         // line-type code of the by-contribution view
    bool VueParCotisation = false;  // the by-contribution view is the one shown
};

struct LigneRecapitulatif {
    std::array<QString, 8> Cellules;   // a cell may hold a line break
    QString Cle;                       // ordering key (hidden column)
    bool Gras = false;                 // totals and section rows
    bool Totaux = false;               // the by-contribution "TOTAUX" row: its own background
    bool DeuxLignes = false;           // row shown two lines high
};

struct TotauxRecapitulatif {
    double RemunerationsSoumises = 0;
    double NonSoumis = 0;
    double NetAPayer = 0;              // every line's employee amount
    double Imposable = 0;              // the payslips' stored taxable totals
    double CotisationsSalariales = 0;  // every fund's rows and the rows without fund
    double CotisationsPatronales = 0;
};

struct Recapitulatif {
    enum class Etat {
        Calcule,
        CotisationInconnue,   // by-contribution view without a known code: message 15 shown
        LectureImpossible,    // a file could not be read: its message shown
    };
    Etat etat = Etat::Calcule;
    QString TextePeriode;
    QVector<LigneRecapitulatif> General;        // in key order
    QVector<LigneRecapitulatif> ParCotisation;  // in key order, "TOTAUX" last
    TotauxRecapitulatif Totaux;
};

// Reads the payslips, their lines, the line types and the funds of the open
// dossier; writes nothing.
Recapitulatif CalculerRecapitulatif(const SelectionRecapitulatif& selection);

// Keys compare byte by byte in the program's code page.
bool CleAvant(const QString& a, const QString& b);

namespace MessagesRecapitulatif {
}
