#pragma once
// The yearly cumulated taxable amount of the payslips, and whether a payslip
// is its employee's last of the year (only such a payslip may be modified or
// deleted: the cumuls of later ones rest on it).

// For every payslip in file order: element 5 of the totals = element 4,
// plus element 5 of the same employee's nearest earlier payslip when that
// one is of the same year, to the cent (CumulerAuCentime). A payslip whose
// employee number lies outside the employees file counts alone. The payslips file is replaced whole (only
// when a value changes); false, after a message, when it cannot be, or when
// the disk did not confirm the new file (which is in use all the same).
bool RecalculerCumuls();

// The year's taxable pay `cumul` with one more month's `imposable`, to the
// cent: every figure summed is an amount in cents, and rounding as the sum
// grows keeps float noise out of the stored cumul.
double CumulerAuCentime(double cumul, double imposable);

// False for 0 and for a number outside the file; otherwise false as soon as
// a later payslip of the same employee has the same year.
bool EstDernierBulletinAnnee(int numeroBulletin);

namespace TextesCumuls {
constexpr int Echec = 406;                  // p1 cause
constexpr int NonConfirme = 231;            // p1 cause
}
