#pragma once
// The employees as the employees editor shows, checks and stores them.
// Employees are appended and never deleted: one leaves by a leaving date.
#include "noyau/common/EnrPersonne.h"

#include <QString>
#include <QStringList>

namespace MessagesSalaries {
constexpr int CodeRefuse = 8;      // message box: blank, or the code of another employee
constexpr int TexteAide = 182;     // text: the editor's help label
}

// The sex and contract lists: "M", "F"; "Complet" ... "Autre". A stored
// value the list does not know shows its last item.
QStringList ElementsSexe();
QStringList ElementsTypeContrat();
int IndexSexe(const QString& sexe);
QString SexeDeIndex(int index);
int IndexTypeContrat(const QString& type);
QString TypeContratDeIndex(int index);

// Whether `code` may be stored at record `numeroCourant`: not blank, and
// not the code of another employee.
bool CodeSalarieAccepte(const QString& code, int numeroCourant);

// A date box's text as it is stored: "" when blank, else "dd/mm/yyyy".
// False (and the text left alone) when it is neither blank nor a date.
bool NormaliserDateSaisie(QString& texte);

// The fund record an employee names, 0 when none or out of the file.
int NumeroCaisseValide(int numero);

// Stores `salarie` at record `numero` (NbSalaries + 1 appends it), then
// recounts the employees. False, after the record layer's message, when
// the write fails; the file is then as it was.
bool EnregistrerSalarie(int numero, const EnrPersonne& salarie);
