#pragma once
// The period of months that the payslip list and the summary work on, as
// their month and year lists give it.
#include <QString>

struct PeriodeRapport {
    int MoisDebut = 1;       // 1 to 12
    QString AnneeDebut;      // as the year list shows it
    int MoisFin = 1;
    QString AnneeFin;

    // "YYYYMM" of each end; the two are put in order (text order) when the
    // user gave them backwards, as stored periods compare.
    QString Debut() const;
    QString Fin() const;
    // The period in words, in the order the lists show it: "Janvier 2024",
    // or "Janvier 2024 à Mars 2024" when the two ends differ.
    QString Texte() const;
};

// "Mars 2024" for the stored period "202403".
QString PeriodeEnClair(const QString& periode);
