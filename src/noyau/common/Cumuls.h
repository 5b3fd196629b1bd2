#pragma once
// The yearly cumulated taxable amount of the payslips, and whether a payslip
// is its employee's last of the year (only such a payslip may be modified or
// deleted: the cumuls of later ones rest on it).

// The year's taxable pay: the months' taxable totals (element 4), each
// rounded to the cent as its payslip prints it, added in whole cents. The
// validation adds the year going down, the repair going up and the printed
// payslip from its own month down: added this way, they agree to the cent
// whatever the order, and no float noise enters the stored cumul.
class CumulAuCentime {
public:
    void Ajouter(double imposableDuMois);
    double Montant() const;

private:
    double centimes_ = 0;   // a whole number, exact below 2^53
};

// For every payslip in file order: element 5 of the totals = element 4
// added to the cumul of the same employee's nearest earlier payslip when
// that one is of the same year, to the cent (CumulAuCentime). A payslip whose
// employee number lies outside the employees file counts alone. The
// payslips file is replaced whole (only when a value changes); false, after
// a message, when it cannot be, or when the disk did not confirm the new
// file (which is in use all the same).
bool RecalculerCumuls();

// False for 0 and for a number outside the file; otherwise false as soon as
// a later payslip of the same employee has the same year.
bool EstDernierBulletinAnnee(int numeroBulletin);

namespace TextesCumuls {
constexpr int Echec = 406;                  // p1 cause
constexpr int NonConfirme = 231;            // p1 cause
}
