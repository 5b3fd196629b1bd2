#pragma once
// The payment date of a payslip not stored yet: the default date, the date
// carried from one period to another, and the date the program proposes,
// which follows the payslip's period until the clerk types one of his own.
#include <QString>

#include <functional>
#include <optional>

class QDate;

// "28/MM/YYYY".
QString DateVersementParDefaut(int annee, int mois);

// The day that stands for the month's end.
constexpr int JourFinDeMois = 31;

// The last day of a month shorter than 31 days: a date on it may be paid on
// that day or on the month's end, it cannot tell which.
bool DernierJourMoisCourt(const QDate& date);

// The day of the month an employee is paid on (JourFinDeMois for the
// month's end), read from `date`, the payment date to carry. A date on the
// last day of a short month asks the employee's earlier payment dates,
// which `anterieure` gives one at a time, newest first (nothing once there
// is none left): the first one that is not on such a day gives its day. With
// none, or with one that cannot be read, the date keeps its own day, as any
// other date does. 0 when `date` itself cannot be read.
int JourDeVersement(const QString& date, const std::function<std::optional<QString>()>& anterieure);

// `date`, the payment date of a payslip of `annee`/`mois`, carried to a
// payslip of `anneeVoulue`/`moisVoulu`: as many months after (or before) the
// period as it was, on `jour` (JourDeVersement; 0 for the date's own day),
// cut to the last day of a shorter month. A date or a period that cannot be
// read gives the period wanted its default date.
QString DateVersementPourPeriode(const QString& date, int annee, int mois, int anneeVoulue, int moisVoulu,
                                 int jour = 0);

// The payment date the program proposes for a payslip not stored yet: the
// default date of its period, or the previous payslip's date carried to it.
// The clerk's own date, and a stored payslip's, are never moved.
class DateVersementProposee {
public:
    // Nothing proposed: the date shown is left as it is.
    DateVersementProposee() = default;
    // Proposes `date`, a payslip of `annee`/`mois`'s date, carried to each
    // period on `jour` (DateVersementPourPeriode); an empty date proposes
    // the default.
    DateVersementProposee(const QString& date, int annee, int mois, int jour = 0);

    // The date proposed for a payslip of `annee`/`mois`, now the one shown.
    QString Proposer(int annee, int mois);
    // The date to show once the payslip's period becomes `annee`/`mois`,
    // `affichee` being the date shown until then: the date proposed for the
    // new period while `affichee` is still the one last proposed; otherwise
    // `affichee`, which is the clerk's, and nothing is proposed any more.
    QString SuivrePeriode(const QString& affichee, int annee, int mois);

private:
    QString reference_;
    int annee_ = 0;
    int mois_ = 0;
    int jour_ = 0;
    QString proposee_;   // the date last proposed; empty when none
};
