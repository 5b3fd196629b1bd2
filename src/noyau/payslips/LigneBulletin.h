#pragma once
// One row of the payslip's line grid, as typed values: the twenty columns
// the window shows and hides, the row's status and how it is to be drawn.
// The window copies rows to and from its grid; the computation works here.
#include <QChar>
#include <QString>
#include <QVector>

// Column 8: what kind of row this is.
enum class StatutLigne {
    Normale,       // "": refreshed from its line type at every computation
    Verrouillee,   // "O": keeps its own values, amounts recomputed from them
    Forcee,        // "F": never recomputed
    TotalRSC,      // the five total rows, never computed as lines
    TotalCOT,
    TotalRHC,
    TotalNAP,
    TotalRIM,
};

QString TexteStatut(StatutLigne statut);
// Anything that is neither empty, "F" nor a total code behaves as locked.
StatutLigne StatutDepuisTexte(const QString& texte);
bool EstLigneTotal(StatutLigne statut);

// The label shown on a total row.
QString LibelleTotal(StatutLigne statut);

// The three families of calculation types; the family decides the section,
// the total a line feeds and how it is printed.
enum class GroupeCalcul { Aucun, Remuneration, Cotisation, NonSoumis };
GroupeCalcul GroupeDuType(int typeCalcul);

// Background colours of the grid, 0xRRGGBB.
constexpr quint32 Rgb(int r, int g, int b)
{
    return (static_cast<quint32>(r) << 16) | (static_cast<quint32>(g) << 8) | static_cast<quint32>(b);
}
constexpr quint32 CouleurCodeLigne = Rgb(250, 249, 212);
constexpr quint32 CouleurCodeForcee = Rgb(252, 170, 184);
constexpr quint32 CouleurTotal = Rgb(247, 242, 181);
// A row whose calculation type belongs to no family: kept, never summed,
// shown apart so that the user sees it counts nowhere.
constexpr quint32 CouleurHorsSection = Rgb(255, 208, 128);

struct LigneBulletin {
    QString Code;                   // 1, trimmed; empty on total rows
    QString Libelle;                // 2
    double MontantBase = 0;         // 3, "0.00" (a quantity for types 55, 57, 60)
    double TauxSalarial = 0;        // 4, percent, "0.000" (per unit for 15, 55, 57, 60)
    double MontantSalarial = 0;     // 5, "0.00"
    double TauxPatronal = 0;        // 6, percent, "0.000"
    double MontantPatronal = 0;     // 7, "0.00"
    StatutLigne Statut = StatutLigne::Normale;   // 8
    int Caisse = 0;                 // 9, fund record number
    int TypeCalcul = -1;            // 10, -1 when the cell is empty (total rows)
    int BaseCotisation = -1;        // 11, -1 when the cell is empty
    int Tranche = 0;                // 12
    // 13, 14, 15, 20: kept at full precision; the reduction parameters are
    // multiples of the SMIC with four decimals.
    double Plancher = 0;
    double Plafond = 0;
    double MontantMaxi = 0;
    bool FiscalDeductible = false;  // 16
    QChar PartPatronaleBaseCSG = QLatin1Char('N');   // 17
    // 18, in this order.
    QChar Regularisation = QLatin1Char('N');
    QChar AbattementTP = QLatin1Char('N');
    QChar InclusBaseCSG = QLatin1Char('N');
    QChar CotisSalarialeSS = QLatin1Char('N');
    QChar OptionImpression = QLatin1Char('T');       // 19
    double MontantMini = 0;         // 20

    // How the row is drawn (not part of its values).
    quint32 FondCode = CouleurCodeLigne;   // column 1
    quint32 FondMontants = 0;              // columns 2 to 7, 0 = the grid's own
    bool Gras = false;                     // columns 1 to 7
    bool HorsSection = false;

    bool EstTotal() const { return EstLigneTotal(Statut); }
    bool MemesValeurs(const LigneBulletin& autre) const;
};

// A total row as it is added to an empty grid.
LigneBulletin LigneTotal(StatutLigne statut);

// The text of a cell as the grid shows it (columns 1 to 20), and the value
// typed into a cell read back into the row. A number that does not read
// counts as 0, as every computation takes it.
QString TexteCellule(const LigneBulletin& ligne, int colonne);
void EcrireCellule(LigneBulletin& ligne, int colonne, const QString& texte);

// The widest text a cell of columns 3 to 7 shows for the figures the grid
// is sized for: amounts down to -999 999,99, rates down to -999,999.
QString TexteCelluleLePlusLarge(int colonne);

// The row as the grid holds it: its twenty cells joined by Tab characters.
QString TexteLigne(const LigneBulletin& ligne);
LigneBulletin LigneDepuisTexte(const QString& texte);

// A one-character flag as a cell or a record field holds it (empty when the
// flag was never set), and the flag at place `rang` of such a text.
QString Drapeau(QChar c);
QChar PremierCaractere(const QString& texte, int rang = 0);

// Every value the grid shows is rounded where it is written: amounts to the
// cent, rates to the thousandth of a percent.
double Montant2(double valeur);
double Taux3(double valeur);
