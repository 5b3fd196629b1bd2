#pragma once
// A full payslip of a small association's employee, with the year's eleven
// earlier payslips stored and another employee's payslips between them:
// 37 lines and the five totals, regularised lines among them.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/DossierCalculMemoire.h"

// Fills `dossier` (employer, line types, payslips of January to November for
// employees 1 and 2, computed and stored as validation stores them) and
// leaves in `bulletin` employee 1's December payslip, not yet computed.
void FabriquerBulletinExemple(DossierCalculMemoire& dossier, BulletinEnCours& bulletin);
