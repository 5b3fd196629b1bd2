#include "noyau/payslips/DateVersement.h"

#include "noyau/platform/Nombres.h"

#include <QDate>

namespace {

// Dates outside these years do not fit the stored "dd/mm/yyyy".
constexpr int kPremiereAnnee = 1;
constexpr int kDerniereAnnee = 9999;

} // namespace

QString DateVersementParDefaut(int annee, int mois)
{
    return QStringLiteral("28/%1/%2").arg(mois, 2, 10, QLatin1Char('0')).arg(annee, 4, 10, QLatin1Char('0'));
}

bool DernierJourMoisCourt(const QDate& date)
{
    return date.isValid() && date.daysInMonth() < JourFinDeMois && date.day() == date.daysInMonth();
}

int JourDeVersement(const QString& date, const std::function<std::optional<QString>()>& anterieure)
{
    const QDate versement = LireDate(date.trimmed());
    if (!versement.isValid())
        return 0;
    if (!DernierJourMoisCourt(versement))
        return versement.day();
    // 28/02 is the 28th of a clerk who pays on the 28th, and the month's end
    // of one who pays on the 30th or at the month's end: the dates before it
    // tell, the first one on a day that a short month does not cut.
    for (std::optional<QString> avant = anterieure(); avant; avant = anterieure()) {
        const QDate d = LireDate(avant->trimmed());
        if (!d.isValid())
            break;
        if (!DernierJourMoisCourt(d))
            return d.day();
    }
    return versement.day();
}

QString DateVersementPourPeriode(const QString& date, int annee, int mois, int anneeVoulue, int moisVoulu, int jour)
{
    const QDate versement = LireDate(date.trimmed());
    const QDate periode(annee, mois, 1);
    const QDate voulue(anneeVoulue, moisVoulu, 1);
    if (!versement.isValid() || !periode.isValid() || !voulue.isValid())
        return DateVersementParDefaut(anneeVoulue, moisVoulu);
    // Months, not days: a payment made the month after the period is still
    // made the month after it, on the employee's day, cut to the end of a
    // shorter month (the 31st being the month's end).
    const QDate reportee = versement.addMonths((anneeVoulue - annee) * 12 + (moisVoulu - mois));
    if (!reportee.isValid() || reportee.year() < kPremiereAnnee || reportee.year() > kDerniereAnnee)
        return DateVersementParDefaut(anneeVoulue, moisVoulu);
    const int jourVoulu = jour > 0 ? jour : versement.day();
    return FormaterDate(QDate(reportee.year(), reportee.month(), qMin(jourVoulu, reportee.daysInMonth())));
}

DateVersementProposee::DateVersementProposee(const QString& date, int annee, int mois, int jour)
    : reference_(date), annee_(annee), mois_(mois), jour_(jour)
{
}

QString DateVersementProposee::Proposer(int annee, int mois)
{
    proposee_ = DateVersementPourPeriode(reference_, annee_, mois_, annee, mois, jour_);
    return proposee_;
}

QString DateVersementProposee::SuivrePeriode(const QString& affichee, int annee, int mois)
{
    if (proposee_.isEmpty())
        return affichee;
    if (affichee != proposee_) {
        proposee_.clear();
        return affichee;
    }
    // A period not chosen yet (a year outside the list) has no date.
    if (!QDate(annee, mois, 1).isValid())
        return affichee;
    return Proposer(annee, mois);
}
