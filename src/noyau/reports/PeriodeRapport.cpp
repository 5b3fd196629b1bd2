/*
 * Turns a report period's two ends into "YYYYMM" codes, put in text order, and writes the period
 * or a stored period in words through NomMois.
 */
#include "noyau/reports/PeriodeRapport.h"

#include "noyau/common/Saisie.h"

namespace {
QString Code(const QString& annee, int mois)
{
    // The month is zero-padded to two digits: year "2024" with month 3 gives "202403".
    return annee + QStringLiteral("%1").arg(mois, 2, 10, QLatin1Char('0'));
}
}

QString PeriodeRapport::Debut() const
{
    const QString a = Code(AnneeDebut, MoisDebut), b = Code(AnneeFin, MoisFin);
    return b < a ? b : a;
}

QString PeriodeRapport::Fin() const
{
    const QString a = Code(AnneeDebut, MoisDebut), b = Code(AnneeFin, MoisFin);
    return b < a ? a : b;
}

QString PeriodeRapport::Texte() const
{
    QString texte = NomMois(MoisDebut) + QLatin1Char(' ') + AnneeDebut;
    if (MoisDebut != MoisFin || AnneeDebut != AnneeFin)
        texte += QStringLiteral(" à ") + NomMois(MoisFin) + QLatin1Char(' ') + AnneeFin;
    return texte;
}


QString PeriodeEnClair(const QString& periode)
{
    // For "202403", right(2) gives 3 and left(4) gives "2024".
    return NomMois(periode.right(2).toInt()) + QLatin1Char(' ') + periode.left(4);
}
