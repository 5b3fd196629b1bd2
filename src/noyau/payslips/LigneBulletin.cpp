/*
 * Converts payslip rows between typed values and the twenty text cells of the grid, and rounds the
 * amounts and rates written into those cells. TexteCellule and EcrireCellule each handle one
 * column, one in each direction; TexteLigne and LigneDepuisTexte chain them over columns 1 to 20,
 * joined by Tab. The status cell decides everything else. A total row shows and reads back only
 * its label, its employee amount, its employer amount (TotalCOT only) and its code; its other
 * fields come from LigneTotal. kTotaux is the one place that ties each total status to its code
 * and its label.
 */
#include "noyau/payslips/LigneBulletin.h"

#include "noyau/common/CodesCalcul.h"
#include "noyau/platform/Nombres.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// TexteStatut, StatutDepuisTexte and LibelleTotal each search kTotaux in turn. A total status
// missing from this table gets an empty code and label, and that empty code reads back as Normale.
struct CodeTotal {
    StatutLigne statut;
    const char* code;
    const char* libelle;
};

const CodeTotal kTotaux[] = {
    {StatutLigne::TotalRSC, "LF-RSC", "Rémunération soumise à cotisations (avant abattement)"},
    {StatutLigne::TotalCOT, "LF-COT", "Total des cotisations"},
    {StatutLigne::TotalRHC, "LF-RHC", "Eléments NON soumis à cotisations"},
    {StatutLigne::TotalNAP, "LF-NAP", "NET A PAYER"},
    {StatutLigne::TotalRIM, "LF-RIM", "Rémunération imposable"},
};

// Hidden parameters keep every decimal they were given, so that a row copied
// to the grid and back loses nothing.
const QString kMotifParametre = QStringLiteral("0.000#########");

// After trimming, this accepts "Vrai" or "True" in any case, "-1", "1" or "O"; any other text,
// empty included, is false. TexteCellule writes "Vrai" or "Faux", so a round trip keeps the value.
bool LireBooleen(const QString& texte)
{
    const QString t = texte.trimmed();
    return t.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("O");
}

QString Entier(int valeur)
{
    return QString::number(valeur);
}

QString DeuxChiffres(int valeur)
{
    // -1 stands for an empty cell, so any negative value shows as blank; other values are padded
    // to two digits, for example 5 gives "05".
    return valeur < 0 ? QString() : FormaterNombre(valeur, QStringLiteral("00"));
}

// A fund or tranche number, stored on 16 bits; 0 when it is none.
int EntierSurSeizeBits(const QString& texte)
{
    return static_cast<int>(EntierBorne(NombreOuZero(texte), std::numeric_limits<qint16>::min(),
                                        std::numeric_limits<qint16>::max(), 0));
}

int LireCode(const QString& texte)
{
    // A text that LireNombre cannot read gives -1, the same value DeuxChiffres shows as an empty
    // cell. An empty type or base cell therefore reads back as -1.
    double v = 0;
    if (!LireNombre(texte, &v))
        return -1;
    // Stored on 16 bits: a code that does not fit is no code.
    return static_cast<int>(EntierBorne(v, 0, std::numeric_limits<qint16>::max(), -1));
}

// Rounding on the decimal value, without going through text when the value
// is clearly on one side of the half (nearly always). Gives exactly what
// ArrondirDecimal gives: the double nearest to the rounded decimal.
double ArrondiRapide(double valeur, int decimales, double echelle)
{
    // NaN and infinities are returned unchanged.
    if (!std::isfinite(valeur))
        return valeur;
    const double t = valeur * echelle;
    if (std::fabs(t) < 1e15) {
        const double fraction = std::fabs(t - std::trunc(t));
        // The margin grows with the magnitude, to allow for the error of the multiplication. With
        // 2.344 and a scale of 100, t is 234.4, its fraction is 0.1 away from the half, and it
        // rounds to 234. With 2.345, t is at or next to 234.5 and within the margin, so the
        // decimal path decides.
        const double marge = std::fabs(t) * 1e-14 + 1e-9;
        if (std::fabs(fraction - 0.5) > marge) {
            const double entier = std::round(t);
            // -0.4 rounds to -0.0, which compares equal to 0; returning 0.0 here means the result
            // is never a negative zero.
            if (entier == 0)
                return 0.0;
            // Dividing an exact integer by an exact scale gives the double nearest the decimal:
            // 234 / 100 is the double nearest 2.34.
            return entier / echelle;
        }
    }
    // Values near the half, and values too large to keep a fraction, take the decimal path.
    return ArrondirDecimal(valeur, decimales);
}

} // namespace

QString Drapeau(QChar c)
{
    // A NUL flag, one never set, becomes an empty cell. PremierCaractere returns NUL past the end,
    // so an empty cell reads back as NUL.
    return c.isNull() ? QString() : QString(c);
}

QChar PremierCaractere(const QString& texte, int rang)
{
    return rang < texte.size() ? texte.at(rang) : QChar();
}

double Montant2(double valeur)
{
    return ArrondiRapide(valeur, 2, 100.0);
}

double Taux3(double valeur)
{
    return ArrondiRapide(valeur, 3, 1000.0);
}

QString TexteStatut(StatutLigne statut)
{
    switch (statut) {
    case StatutLigne::Normale:
        return QString();
    case StatutLigne::Verrouillee:
        return QStringLiteral("O");
    case StatutLigne::Forcee:
        return QStringLiteral("F");
    default:
        break;
    }
    for (const CodeTotal& t : kTotaux)
        if (t.statut == statut)
            return QLatin1String(t.code);
    return QString();
}

// Comparisons are exact and the text is not trimmed, so "f" or " F" reads as Verrouillee.
StatutLigne StatutDepuisTexte(const QString& texte)
{
    if (texte.isEmpty())
        return StatutLigne::Normale;
    if (texte == QLatin1String("F"))
        return StatutLigne::Forcee;
    for (const CodeTotal& t : kTotaux)
        if (texte == QLatin1String(t.code))
            return t.statut;
    return StatutLigne::Verrouillee;
}

bool EstLigneTotal(StatutLigne statut)
{
    // Every status other than these three is one of the five totals.
    return statut != StatutLigne::Normale && statut != StatutLigne::Verrouillee && statut != StatutLigne::Forcee;
}

QString LibelleTotal(StatutLigne statut)
{
    for (const CodeTotal& t : kTotaux)
        if (t.statut == statut)
            return QString::fromUtf8(t.libelle);
    return QString();
}

GroupeCalcul GroupeDuType(int typeCalcul)
{
    using namespace TypesCalcul;
    switch (typeCalcul) {
    case Remuneration: case RemunerationQuantite: case RemunerationSurBase: case RemunerationPourcentage:
    case RemunerationAllegement:
        return GroupeCalcul::Remuneration;
    case CotisationForfaitaire: case MontantsForfaitaires: case TauxTranche: case ComplementAssiette:
    case TauxVariable: case CotisationHoraire: case ReductionCroissante: case ReductionDegressive:
    case ReductionGenerale: case CotisationPlafonnee: case AssietteFormateur:
        return GroupeCalcul::Cotisation;
    case ElementNonSoumis: case NonSoumisPourcentage: case NonSoumisQuantite:
        return GroupeCalcul::NonSoumis;
    default:
        return GroupeCalcul::Aucun;
    }
}

// Compares every value column but not the drawing fields (FondCode, FondMontants, Gras,
// HorsSection). Doubles are compared exactly, so values that differ past the rounding count as
// different.
bool LigneBulletin::MemesValeurs(const LigneBulletin& b) const
{
    return Code == b.Code && Libelle == b.Libelle && MontantBase == b.MontantBase && TauxSalarial == b.TauxSalarial
        && MontantSalarial == b.MontantSalarial && TauxPatronal == b.TauxPatronal
        && MontantPatronal == b.MontantPatronal && Statut == b.Statut && Caisse == b.Caisse
        && TypeCalcul == b.TypeCalcul && BaseCotisation == b.BaseCotisation && Tranche == b.Tranche
        && Plancher == b.Plancher && Plafond == b.Plafond && MontantMaxi == b.MontantMaxi
        && FiscalDeductible == b.FiscalDeductible && PartPatronaleBaseCSG == b.PartPatronaleBaseCSG
        && Regularisation == b.Regularisation && AbattementTP == b.AbattementTP
        && InclusBaseCSG == b.InclusBaseCSG && CotisSalarialeSS == b.CotisSalarialeSS
        && OptionImpression == b.OptionImpression && MontantMini == b.MontantMini;
}

LigneBulletin LigneTotal(StatutLigne statut)
{
    LigneBulletin ligne;
    ligne.Statut = statut;
    ligne.Libelle = LibelleTotal(statut);
    ligne.Gras = true;
    // The flags are set to NUL so that their cells are empty. TypeCalcul and BaseCotisation keep
    // -1 and show as empty as well.
    ligne.PartPatronaleBaseCSG = QChar();
    ligne.Regularisation = ligne.AbattementTP = ligne.InclusBaseCSG = ligne.CotisSalarialeSS = QChar();
    ligne.OptionImpression = QChar();
    return ligne;
}

QString TexteCellule(const LigneBulletin& l, int colonne)
{
    if (l.EstTotal()) {
        // A total row shows its label, its amounts and its code, nothing else.
        switch (colonne) {
        case 2:
            return l.Libelle;
        case 5:
            return FormaterNombre(l.MontantSalarial, QStringLiteral("0.00"));
        case 7:
            // Only the contributions total carries an employer amount; the other totals leave
            // column 7 empty.
            return l.Statut == StatutLigne::TotalCOT ? FormaterNombre(l.MontantPatronal, QStringLiteral("0.00"))
                                                     : QString();
        case 8:
            return TexteStatut(l.Statut);
        default:
            return QString();
        }
    }
    switch (colonne) {
    case 1: return l.Code;
    case 2: return l.Libelle;
    case 3: return FormaterNombre(l.MontantBase, QStringLiteral("0.00"));
    case 4: return FormaterNombre(l.TauxSalarial, QStringLiteral("0.000"));
    case 5: return FormaterNombre(l.MontantSalarial, QStringLiteral("0.00"));
    case 6: return FormaterNombre(l.TauxPatronal, QStringLiteral("0.000"));
    case 7: return FormaterNombre(l.MontantPatronal, QStringLiteral("0.00"));
    case 8: return TexteStatut(l.Statut);
    case 9: return Entier(l.Caisse);
    case 10: return DeuxChiffres(l.TypeCalcul);
    case 11: return DeuxChiffres(l.BaseCotisation);
    case 12: return Entier(l.Tranche);
    case 13: return FormaterNombre(l.Plancher, kMotifParametre);
    case 14: return FormaterNombre(l.Plafond, kMotifParametre);
    case 15: return FormaterNombre(l.MontantMaxi, kMotifParametre);
    case 16: return l.FiscalDeductible ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case 17: return Drapeau(l.PartPatronaleBaseCSG);
    case 18: {
        // Each flag is read back by its place: one never written (a NUL in an
        // older record) stands as a blank, so that the flags after it stay put.
        const QChar drapeaux[] = {l.Regularisation, l.AbattementTP, l.InclusBaseCSG, l.CotisSalarialeSS};
        QString texte;
        bool aucun = true;
        for (QChar c : drapeaux) {
            texte += c.isNull() ? QChar(QLatin1Char(' ')) : c;
            aucun = aucun && c.isNull();
        }
        // For example, flags 'O', NUL, 'N', NUL give "O N ". Read back by EcrireCellule, the blank
        // places come back as spaces, not NUL.
        return aucun ? QString() : texte;
    }
    case 19: return Drapeau(l.OptionImpression);
    case 20: return FormaterNombre(l.MontantMini, kMotifParametre);
    default: return QString();
    }
}

void EcrireCellule(LigneBulletin& l, int colonne, const QString& texte)
{
    switch (colonne) {
    // The code is trimmed and the label is not, so spaces in a label are kept.
    case 1: l.Code = texte.trimmed(); break;
    case 2: l.Libelle = texte; break;
    case 3: l.MontantBase = NombreOuZero(texte); break;
    case 4: l.TauxSalarial = NombreOuZero(texte); break;
    case 5: l.MontantSalarial = NombreOuZero(texte); break;
    case 6: l.TauxPatronal = NombreOuZero(texte); break;
    case 7: l.MontantPatronal = NombreOuZero(texte); break;
    case 8:
        l.Statut = StatutDepuisTexte(texte);
        // Bold type follows the status, so a row that becomes a total is drawn as one.
        l.Gras = l.EstTotal();
        break;
    // The fund and tranche numbers go through EntierSurSeizeBits, with 0 for none.
    case 9: l.Caisse = EntierSurSeizeBits(texte); break;
    case 10: l.TypeCalcul = LireCode(texte); break;
    case 11: l.BaseCotisation = LireCode(texte); break;
    case 12: l.Tranche = EntierSurSeizeBits(texte); break;
    case 13: l.Plancher = NombreOuZero(texte); break;
    case 14: l.Plafond = NombreOuZero(texte); break;
    case 15: l.MontantMaxi = NombreOuZero(texte); break;
    case 16: l.FiscalDeductible = LireBooleen(texte); break;
    case 17: l.PartPatronaleBaseCSG = PremierCaractere(texte); break;
    case 18:
        l.Regularisation = PremierCaractere(texte);
        l.AbattementTP = PremierCaractere(texte, 1);
        l.InclusBaseCSG = PremierCaractere(texte, 2);
        l.CotisSalarialeSS = PremierCaractere(texte, 3);
        break;
    case 19: l.OptionImpression = PremierCaractere(texte); break;
    case 20: l.MontantMini = NombreOuZero(texte); break;
    // A column outside 1 to 20 changes nothing.
    default: break;
    }
}

QString TexteCelluleLePlusLarge(int colonne)
{
    constexpr double kTauxLePlusLarge = -999.999;
    LigneBulletin ligne;
    // This fills the amounts with kMontantLePlusLarge and the rates with -999.999, which column 4
    // or 6 shows as "-999.999" through "0.000". The other columns are those of a default row.
    ligne.MontantBase = ligne.MontantSalarial = ligne.MontantPatronal = kMontantLePlusLarge;
    ligne.TauxSalarial = ligne.TauxPatronal = kTauxLePlusLarge;
    return TexteCellule(ligne, colonne);
}

QString TexteLigne(const LigneBulletin& ligne)
{
    QStringList cellules;
    // There are always twenty cells and nineteen Tabs, even when cells are empty. On a total row,
    // only cells 2, 5, 7 and 8 hold text.
    for (int c = 1; c <= 20; ++c)
        cellules << TexteCellule(ligne, c);
    return cellules.join(QLatin1Char('\t'));
}

LigneBulletin LigneDepuisTexte(const QString& texte)
{
    const QStringList cellules = texte.split(QLatin1Char('\t'));
    LigneBulletin ligne;
    // Column 8 first: a total row's label and amounts come with it.
    if (cellules.size() >= 8)
        EcrireCellule(ligne, 8, cellules.at(7));
    if (ligne.EstTotal()) {
        // Starting again from LigneTotal gives NUL flags and bold type, whatever the other cells
        // hold. Only the label and the two amounts are then taken from the text.
        ligne = LigneTotal(ligne.Statut);
        if (cellules.size() >= 2)
            ligne.Libelle = cellules.at(1);
        if (cellules.size() >= 5)
            ligne.MontantSalarial = NombreOuZero(cellules.at(4));
        if (cellules.size() >= 7)
            ligne.MontantPatronal = NombreOuZero(cellules.at(6));
        return ligne;
    }
    // Column 8 was already read. Cells missing from a short text leave their defaults, cells past
    // the twentieth are ignored, and a text of fewer than 8 cells stays Normale.
    for (int c = 1; c <= cellules.size() && c <= 20; ++c)
        if (c != 8)
            EcrireCellule(ligne, c, cellules.at(c - 1));
    return ligne;
}
