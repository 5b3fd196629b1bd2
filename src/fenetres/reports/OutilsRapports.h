#pragma once
// What the report windows share: the period and employee choices of their
// selection area, and the child window's activation followed from the main
// window's area.
#include "noyau/reports/PeriodeRapport.h"

#include <functional>

class QComboBox;
class QLabel;
class QMdiSubWindow;
class QObject;

// Month lists (from and to) and year lists as the user set them.
PeriodeRapport PeriodeDesListes(QComboBox* const mois[2], QComboBox* const annees[2]);

// The year list on `annee` when it holds it, else on nothing.
void SelectionnerAnnee(QComboBox* annees, int annee);

// The employee of the code list: its record number (0 for all, also when
// the code is not found) and its name in `nom` ("Tous les salariés" for all).
int ChoisirSalarie(QComboBox* code, QLabel* nom);

// Fills the code list with every employee, leavers included, plus the
// empty entry that means all of them, which is chosen.
void RemplirSalariesEtTous(QComboBox* code);

// The code, then a blank, with leading blanks removed: "E001 ", or nothing
// for all employees (titles of printed lists).
QString CodeEtBlanc(const QString& code);

// Runs `activer` each time the sub-window becomes the active one and
// `desactiver` each time it stops being it.
void SuivreActivation(QMdiSubWindow* sous, QObject* contexte, std::function<void()> activer,
                      std::function<void()> desactiver);
