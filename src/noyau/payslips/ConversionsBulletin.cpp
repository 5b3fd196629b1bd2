/*
 * Converts between the rows and header of the payslip window and the stored line and payslip
 * records. Rates are fractions in storage and percentages on screen. Texts are trimmed on loading,
 * and free texts switch between CR LF and LF. The displayed normal hours exclude the relief hours,
 * which are added back from the totals when writing. The CSG rate box shows the stored fraction as
 * a percentage plus 5 points, and writing subtracts them again, so the two conversions are
 * inverse.
 */
#include "noyau/payslips/ConversionsBulletin.h"

#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/payslips/CongesPayes.h"
#include "noyau/platform/Nombres.h"

QString TexteSansBlancs(QString texte)
{
    return ChampsEnr::TexteAffiche(std::move(texte)).trimmed();
}

QString NomPrenom(const QString& nom, const QString& prenom)
{
    // Both parts are trimmed, so the blank is the only separator; an empty first name leaves a
    // trailing blank.
    return TexteSansBlancs(nom) + QLatin1Char(' ') + TexteSansBlancs(prenom);
}

QString TexteLibreSaisi(const QString& texte)
{
    QString t = texte;
    // Pairs are replaced first, so that CR LF becomes one LF and not two; lone CRs follow.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString TexteLibreStocke(const QString& texte)
{
    // Normalising to LF first stops an existing CR LF from turning into CR CR LF.
    return TexteLibreSaisi(texte).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

EnrCotisation EnregistrementDepuisLigne(const LigneBulletin& l)
{
    EnrCotisation e;
    e.Code = l.Code;
    e.Libelle = l.Libelle;
    e.Caisse = static_cast<qint16>(l.Caisse);
    // A negative calculation type or base code is stored as 0.
    e.TypeCalcul = static_cast<qint16>(l.TypeCalcul < 0 ? 0 : l.TypeCalcul);
    e.BaseCotisation = static_cast<qint16>(l.BaseCotisation < 0 ? 0 : l.BaseCotisation);
    e.Tranche = static_cast<qint16>(l.Tranche);
    e.MontantBase = l.MontantBase;
    // Percent to fraction: 6.9 is stored as 0.069.
    e.TauxSalarial = l.TauxSalarial / 100;
    e.TauxPatronal = l.TauxPatronal / 100;
    e.Plafond = l.Plafond;
    e.Plancher = l.Plancher;
    e.MontantMaxi = l.MontantMaxi;
    e.MontantSalarial = l.MontantSalarial;
    e.MontantPatronal = l.MontantPatronal;
    e.FiscalDeductible = l.FiscalDeductible;
    e.MontantMini = l.MontantMini;
    e.PartPatronaleBaseCSG = Drapeau(l.PartPatronaleBaseCSG);
    e.Regularisation = Drapeau(l.Regularisation);
    e.OptionImpression = Drapeau(l.OptionImpression);
    e.AbattementTP = Drapeau(l.AbattementTP);
    // Only a forced row keeps its F; every other status is stored as a blank, so the row comes
    // back locked when loaded.
    e.LigneForcee = l.Statut == StatutLigne::Forcee ? QStringLiteral("F") : QStringLiteral(" ");
    e.InclusBaseCSG = Drapeau(l.InclusBaseCSG);
    e.SupprimeeDesListes = QStringLiteral("N");
    e.CotisSalarialeSS = Drapeau(l.CotisSalarialeSS);
    // The reserve is always written as twenty blanks.
    e.Reserve3 = QString(20, QLatin1Char(' '));
    return e;
}

LigneBulletin LigneDepuisEnregistrement(const EnrCotisation& e)
{
    LigneBulletin l;
    l.Code = TexteSansBlancs(e.Code);
    l.Libelle = TexteSansBlancs(e.Libelle);
    l.MontantBase = Montant2(e.MontantBase);
    // Back to percent, rounded to three decimals: 0.069 shows as 6.900.
    l.TauxSalarial = Taux3(e.TauxSalarial * 100);
    l.MontantSalarial = Montant2(e.MontantSalarial);
    l.TauxPatronal = Taux3(e.TauxPatronal * 100);
    l.MontantPatronal = Montant2(e.MontantPatronal);
    l.Statut = e.LigneForcee == QLatin1String("F") ? StatutLigne::Forcee : StatutLigne::Verrouillee;
    // The colour of the code cell follows the status just set.
    l.FondCode = l.Statut == StatutLigne::Forcee ? CouleurCodeForcee : CouleurCodeLigne;
    // The stored minimum comes back with the other limits: locked lines of
    // types 13, 21 and 22 are computed from it.
    CopierParametres(e, l);
    return l;
}

void CopierParametres(const EnrCotisation& e, LigneBulletin& l)
{
    l.Caisse = e.Caisse;
    l.TypeCalcul = e.TypeCalcul;
    l.BaseCotisation = e.BaseCotisation;
    l.Tranche = e.Tranche;
    l.Plancher = e.Plancher;
    l.Plafond = e.Plafond;
    l.MontantMaxi = e.MontantMaxi;
    l.FiscalDeductible = e.FiscalDeductible;
    l.PartPatronaleBaseCSG = PremierCaractere(e.PartPatronaleBaseCSG);
    l.Regularisation = PremierCaractere(e.Regularisation);
    l.AbattementTP = PremierCaractere(e.AbattementTP);
    l.InclusBaseCSG = PremierCaractere(e.InclusBaseCSG);
    l.CotisSalarialeSS = PremierCaractere(e.CotisSalarialeSS);
    l.OptionImpression = PremierCaractere(e.OptionImpression);
    l.MontantMini = e.MontantMini;
}

double CoefficientTempsPartiel(double heuresTravaillees, double horaireMensuel)
{
    // With no monthly hours in the dossier, the coefficient is full time.
    if (horaireMensuel <= 0)
        return 1;
    const double c = heuresTravaillees / horaireMensuel;
    // For example, 104 hours over 151.67 give about 0.686, while 160 hours give 1, since a
    // coefficient above 1 is not kept.
    return c <= 0 || c > 1 ? 1 : c;
}

EnteteBulletin EnteteDepuisBulletin(const EnrBulletin& b, int numero)
{
    EnteteBulletin e;
    e.NumeroBulletin = numero;
    e.NumeroSalarie = b.NumeroSalarie;
    // Periode reads as four digits of year, then two of month; EcrireEnteteDansBulletin builds it
    // back with leading zeros.
    e.Annee = b.Periode.left(4).toInt();
    e.Mois = b.Periode.mid(4, 2).toInt();
    // The stored hours include the relief hours; the box shows only the normal ones.
    e.HeuresTravailleesNormales = ArrondirDecimal(b.HeuresTravaillees - b.HeuresAllegement, 2);
    e.SMICHoraire = ArrondirDecimal(b.SMICHoraire, 3);
    e.JoursTravailles = ArrondirDecimal(b.JoursTravailles, 2);
    // A stored 0.0175 shows as 6.750, that is 1.75 plus 5 points.
    e.TxAbattementCSG = ArrondirDecimal(b.TxAbattementCSG * 100 + 5, 3);
    e.TxAbattementFraisProfessionnels = ArrondirDecimal(b.TxAbattementFraisProfessionnels * 100, 3);
    e.BaseForfaitaire = ArrondirDecimal(b.BaseForfaitaire, 3);
    e.LibelleFeuille = TexteSansBlancs(b.LibelleFeuille);
    e.TextHautBulletin = TexteLibreSaisi(TexteSansBlancs(b.TextHautBulletin));
    e.TextBasBulletin = TexteLibreSaisi(TexteSansBlancs(b.TextBasBulletin));
    e.ModeVersement = b.ModeVersement;
    e.DateVersement = b.DateVersement;
    e.CaisseSS = b.CaisseSS;

    e.Conges.AcquisN = ArrondirDecimal(b.CongesAcquisN, 1);
    e.Conges.Restant = ArrondirDecimal(b.CongesRestant, 1);
    e.Conges.AcquisMois = ArrondirDecimal(b.CongesAcquisMois, 1);
    e.Conges.PrisMois = ArrondirDecimal(b.CongesPrisMois, 1);
    // Only "O" ticks the box; any other stored value leaves it unticked.
    e.Conges.Cloture = b.CheckClotureConges == QLatin1String("O");
    // The box is ticked on a blank payslip's unticked box, so the closing
    // runs once on the counters just shown.
    if (e.Conges.Cloture) {
        std::optional<double> restant = e.Conges.Restant;
        std::optional<double> acquisN = e.Conges.AcquisN;
        // Both values are given, so the counters are rewritten: a remainder of 12.5 and 20 days of
        // the current year become 32.5 and 0.
        AppliquerClotureConges(true, restant, acquisN);
        e.Conges.Restant = *restant;
        e.Conges.AcquisN = *acquisN;
    }
    return e;
}

void EcrireEnteteDansBulletin(const EnteteBulletin& e, const TotauxBulletin& t, double horaireMensuel,
                              EnrBulletin& b)
{
    b.NumeroSalarie = static_cast<qint16>(e.NumeroSalarie);
    b.LibelleFeuille = e.LibelleFeuille;
    // The year is padded to four digits and the month to two, matching how EnteteDepuisBulletin
    // reads them.
    b.Periode = QStringLiteral("%1%2").arg(e.Annee, 4, 10, QLatin1Char('0')).arg(e.Mois, 2, 10, QLatin1Char('0'));
    b.Totaux[ElementsTotaux::RemunerationSoumise] = t.Sommes.RemunerationSoumise;
    b.Totaux[ElementsTotaux::CotisationsSalariales] = t.Sommes.CotisationsSalariales;
    b.Totaux[ElementsTotaux::CotisationsPatronales] = t.Sommes.CotisationsPatronales;
    b.Totaux[ElementsTotaux::NonSoumis] = t.Sommes.NonSoumis;
    b.Totaux[ElementsTotaux::Imposable] = t.Sommes.Imposable;
    b.ModeVersement = static_cast<qint16>(e.ModeVersement);
    b.DateVersement = e.DateVersement;
    b.CaisseSS = static_cast<qint16>(e.CaisseSS);
    b.TextHautBulletin = TexteLibreStocke(e.TextHautBulletin);
    b.TextBasBulletin = TexteLibreStocke(e.TextBasBulletin);
    // An empty hours box counts as 0, and the relief hours come from the totals, not from the
    // header.
    b.HeuresTravaillees = e.HeuresTravailleesNormales.value_or(0) + t.HeuresAllegement;
    b.SMICHoraire = e.SMICHoraire.value_or(0);
    b.CongesAcquisN = e.Conges.AcquisN;
    b.CongesRestant = e.Conges.Restant;
    b.CongesAcquisMois = e.Conges.AcquisMois;
    b.CongesPrisMois = e.Conges.PrisMois;
    b.AssietteCSG = t.AssietteCSG;
    // Computed from the stored total, relief hours included.
    b.CoefficientTempsPartiel = CoefficientTempsPartiel(b.HeuresTravaillees, horaireMensuel);
    b.JoursTravailles = e.JoursTravailles.value_or(0);
    // The inverse of the loading: (6.75 - 5) / 100 gives back 0.0175.
    b.TxAbattementCSG = (e.TxAbattementCSG.value_or(0) - 5) / 100;
    b.TxAbattementFraisProfessionnels = e.TxAbattementFraisProfessionnels.value_or(0) / 100;
    b.BaseForfaitaire = e.BaseForfaitaire.value_or(0);
    b.CheckClotureConges = e.Conges.Cloture ? QStringLiteral("O") : QStringLiteral("N");
    b.HeuresAllegement = t.HeuresAllegement;
    // The relief amount, like the relief hours, is taken from the totals.
    b.MontantAllegement = t.MontantAllegement;
}
