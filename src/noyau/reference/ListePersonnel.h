#pragma once
// The rows of the staff list: every employee (or those still on the staff)
// with job, dates and the month of the last stored payslip.
#include "noyau/common/EnrPersonne.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One row; the columns of the list in order, then its hidden sort key.
struct LignePersonnel {
    QString Code;              // without trailing blanks
    QString Nom;               // birth name, first name, " ép. " and the married name
    QString Emploi;
    QString Entree;            // the stored 10 characters
    QString Sortie;            // "" while employed
    QString DernierBulletin;   // "Mars 2005", "" when none
    QString CleMois;           // "YYYYMM" (8 blanks when none) then the code

    // The seven columns in order, each the grid's cell.
    QStringList Cellules() const;
};

// Period "YYYYMM" of each employee's payslip with the highest number, by
// employee record number 0 to NbSalaries; "" for an employee without any.
// The payslips are read from the last down and the scan stops once every
// employee is found. A payslip naming no employee of the file is passed over.
QVector<QString> DernieresPeriodes();

QString NomCompletSalarie(const EnrPersonne& salarie);
// "Mars 2005" for "200503"; "" for anything that is not 6 characters long.
QString TexteDernierBulletin(const QString& periode);

// The rows in record order; leavers left out when `seulementPresents`.
// False when a file cannot be read (after the record layer's message).
bool LignesListePersonnel(bool seulementPresents, QVector<LignePersonnel>* lignes);
