/*
 * Builds an in-memory payroll file: an employer, 37 line types, and the payslips of January to
 * November for employees 1 and 2. It then leaves employee 1's December payslip in `bulletin`, not
 * yet computed. TypeDeLigne turns each row of kTypes into a stored line type. Mois builds one
 * month's payslip from the file's line types plus that month's typed cells. CalculBulletin
 * computes the payslip and Enregistrer appends its lines and record to the file. The months are
 * built in order, so each payslip is computed against a file that already holds every earlier
 * payslip, and its number is taken as NbBulletins() + 1.
 */
#include "BulletinExemple.h"

#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/ConversionsBulletin.h"

namespace {

// Rows are written with aggregate initialisation in declaration order, so a row that lists only
// six values leaves `tranche` through `fiscal` at the defaults below.
struct Type {
    const char* code;
    int calcul;
    int base;
    double tauxSalarial;   // percent
    double tauxPatronal;
    // Four one-character flags that TypeDeLigne splits by position. A shorter string leaves the
    // missing flags empty.
    const char* drapeaux;  // regularisation, proration, CSG base, SS contribution
    int tranche = 0;
    double plancher = 0;
    double plafond = 0;
    double maxi = 0;
    double montantSalarial = 0;
    double montantPatronal = 0;
    const char* partPatronaleCSG = "N";
    bool fiscal = false;
};

// 2026 figures for a non-executive employee of an association of fewer than
// eleven employees.
const Type kTypes[] = {
    {"SALBASE", 50, 0, 0, 0, "NNON", 0, 0, 0, 0, 0, 0, "N", true},
    {"HSUP25", 60, 0, 0, 0, "NNON"},
    {"PRIME", 50, 0, 0, 0, "NNON", 0, 0, 0, 0, 0, 0, "N", true},
    {"ABSENCE", 55, 0, 0, 0, "NNON", 0, 0, 0, 0, 0, 0, "N", true},
    {"CONGES", 58, 7, 10, 0, "NNON", 0, 0, 0, 0, 0, 0, "N", true},
    {"MALADIE", 11, 3, 0, 13, "NNNO"},
    {"VIEILPL", 11, 3, 6.9, 8.55, "OONO", 1, 0, 4005},
    {"VIEILDE", 11, 3, 0.4, 2.11, "NNNO"},
    {"ALLOCF", 11, 3, 0, 5.25, "NNNN"},
    {"ACCTRAV", 11, 3, 0, 0.7, "NNNN"},
    {"FNAL", 11, 3, 0, 0.1, "OONN", 1, 0, 4005},
    {"CSA", 11, 3, 0, 0.3, "NNNN"},
    {"CHOMAGE", 11, 3, 0, 4, "OONN", 0, 0, 16020},
    {"AGS", 11, 3, 0, 0.25, "OONN", 0, 0, 16020},
    {"ARRCO1", 11, 3, 3.15, 4.72, "OONO", 1, 0, 4005},
    {"CEG1", 11, 3, 0.86, 1.29, "OONO", 1, 0, 4005},
    {"ARRCO2", 11, 3, 8.64, 12.95, "OONO", 2, 4005, 32040},
    {"CEG2", 11, 3, 1.08, 1.62, "OONO", 2, 4005, 32040},
    {"CET", 11, 3, 0.14, 0.21, "OONO", 0, 0, 32040},
    {"DIALSOC", 11, 3, 0, 0.016, "NNNN"},
    {"FORMPRO", 11, 3, 0, 0.55, "NNNN"},
    {"PREVOY", 11, 3, 0.5, 1.5, "OONN", 1, 0, 4005, 0, 0, 0, "o"},
    {"MUTUELLE", 1, 0, 0, 0, "NNNN", 0, 0, 0, 0, 20, 30, "o"},
    {"CSGDED", 11, 2, 6.8, 0, "NNNN"},
    {"CSGNDED", 11, 2, 2.4, 0, "NNNN", 0, 0, 0, 0, 0, 0, "N", true},
    {"CRDS", 11, 2, 0.5, 0, "NNNN", 0, 0, 0, 0, 0, 0, "N", true},
    {"RGDU", 23, 1, 0, 0, "ONNN", 0, 1, 1.6, 0.3193},
    {"REDHS", 24, 4, -11.31, 0, "NNNN"},
    {"DEDHS", 15, 31, 0, -1.5, "NNNN"},
    {"TRANSP", 51, 0, 0, 0, "NNNN", 0, 0, 0, 0, 40, 0},
    {"REPAS", 57, 0, 0, 0, "NNNN"},
    {"INDKM", 56, 0, 0, 0, "NNNN"},
    {"ACOMPTE", 51, 0, 0, 0, "NNNN"},
    {"VARIABLE", 13, 3, 0, 0, "ONNN", 0, 1, 1.6, 0.02},
    {"REDUC21", 21, 3, 0, 0, "NNNN", 0, 1000, 3000, 50},
    {"FORFCSG", 0, 8, 0.5, 0, "NNNN"},
    {"TAXEFIX", 0, 0, 0, 0.1, "NNNN"},
};

// Typed cells of the month: code, quantity or base, rate, amount.
struct Saisie {
    const char* code;
    double colonne3;
    double colonne4;
    double colonne5;
};

// Rates arrive in percent and are stored as fractions, so VIEILPL's 6.9 becomes 0.069; the code
// also serves as the label.
EnrCotisation TypeDeLigne(const Type& t)
{
    EnrCotisation e;
    e.Code = QString::fromLatin1(t.code);
    e.Libelle = e.Code;
    e.TypeCalcul = static_cast<qint16>(t.calcul);
    e.BaseCotisation = static_cast<qint16>(t.base);
    e.Tranche = static_cast<qint16>(t.tranche);
    e.TauxSalarial = t.tauxSalarial / 100;
    e.TauxPatronal = t.tauxPatronal / 100;
    e.Plancher = t.plancher;
    e.Plafond = t.plafond;
    e.MontantMaxi = t.maxi;
    e.MontantSalarial = t.montantSalarial;
    e.MontantPatronal = t.montantPatronal;
    e.FiscalDeductible = t.fiscal;
    e.PartPatronaleBaseCSG = QString::fromLatin1(t.partPatronaleCSG);
    const QString d = QString::fromLatin1(t.drapeaux);
    e.Regularisation = d.mid(0, 1);
    e.AbattementTP = d.mid(1, 1);
    e.InclusBaseCSG = d.mid(2, 1);
    e.CotisSalarialeSS = d.mid(3, 1);
    // These three fields are not in the table and are set alike for every type.
    e.OptionImpression = QStringLiteral("S");
    e.LigneForcee = QStringLiteral(" ");
    e.SupprimeeDesListes = QStringLiteral("N");
    return e;
}

// The month's payslip as the window holds it before computing: totals,
// then a row per line type, with what the user typed.
BulletinEnCours Mois(const DossierCalculMemoire& dossier, int numero, int salarie, int mois, double salaire)
{
    BulletinEnCours b;
    EnteteBulletin& e = b.Entete;
    e.NumeroBulletin = numero;
    e.NumeroSalarie = salarie;
    e.Annee = 2026;
    e.Mois = mois;
    e.HeuresTravailleesNormales = 151.67;
    // From month 6 on the hourly rate is 12.31; months 1 to 5 get 12.02.
    e.SMICHoraire = mois >= 6 ? 12.31 : 12.02;
    e.JoursTravailles = 21;
    e.TxAbattementCSG = 1.75;
    e.TxAbattementFraisProfessionnels = 0;
    e.BaseForfaitaire = 100;
    // The total rows go in before any line row, so the line rows follow them in the order of the
    // file's line types.
    AjouterLignesTotaux(b);
    // The cells typed for this month. Overtime appears in months 3, 6, 9 and 12 (8 hours at
    // 15.03), the bonus of 500 only in month 6, an absence of -7 in month 2 and an advance of -300
    // in month 4. The other months hold zeros in those cells.
    const Saisie saisies[] = {
        {"SALBASE", 0, 0, salaire},
        {"HSUP25", mois % 3 == 0 ? 8.0 : 0.0, 15.03, 0},
        {"PRIME", 0, 0, mois == 6 ? 500.0 : 0.0},
        {"ABSENCE", mois == 2 ? -7.0 : 0.0, 12.02, 0},
        {"REPAS", 10, 4.5, 0},
        {"INDKM", 120, 60, 0},
        {"ACOMPTE", 0, 0, mois == 4 ? -300.0 : 0.0},
    };
    // Each line type of the file gives one row, so every payslip carries all 37 codes.
    for (const EnrCotisation& type : dossier.Cotisations) {
        LigneBulletin l = LigneDepuisEnregistrement(type);
        l.Statut = StatutLigne::Normale;
        for (const Saisie& s : saisies) {
            // A matching code overwrites all three cells, zeros included. Codes absent from
            // `saisies` keep what LigneDepuisEnregistrement copied from the type.
            if (l.Code == QLatin1String(s.code)) {
                l.MontantBase = s.colonne3;
                l.TauxSalarial = s.colonne4;
                l.MontantSalarial = s.colonne5;
            }
        }
        b.Lignes.append(l);
    }
    return b;
}

// Stores a computed payslip as validation does: its lines, then its record.
void Enregistrer(DossierCalculMemoire& dossier, const BulletinEnCours& b)
{
    EnrBulletin enr;
    // The range starts empty, with the last line one before the first. With 74 stored lines, first
    // is 75 and last is 74 until a row is appended; after 37 rows, last is 111.
    enr.PremiereLigne = dossier.NbLignesCotisations() + 1;
    enr.DerniereLigne = dossier.NbLignesCotisations();
    for (const LigneBulletin& l : b.Lignes) {
        // Only line rows are stored; the totals reach the record through EcrireEnteteDansBulletin.
        if (l.EstTotal())
            continue;
        dossier.LignesCotisations.append(EnregistrementDepuisLigne(l));
        enr.DerniereLigne = dossier.NbLignesCotisations();
    }
    EcrireEnteteDansBulletin(b.Entete, b.Totaux, dossier.Employeur.HoraireMensuel, enr);
    dossier.Bulletins.append(enr);
}

} // namespace

void FabriquerBulletinExemple(DossierCalculMemoire& dossier, BulletinEnCours& bulletin)
{
    // Whatever the caller passed in is discarded, so the result depends only on this function.
    dossier = DossierCalculMemoire();
    dossier.Employeur.HoraireMensuel = 151.67;
    dossier.Employeur.SMICHoraire = 12.31;
    dossier.Employeur.PlafondSS = 4005;
    dossier.Employeur.PlafondSSJour = 220;
    dossier.Employeur.BaremeFormateurs = {1, 0.3, 1.5, 0.5, 2, 0.7, 2.5, 0.9, 3, 1.1, 3.5, 1.3, 4, 1.5, 5, 1.8};
    for (const Type& t : kTypes)
        dossier.Cotisations.append(TypeDeLigne(t));

    // The two employees alternate, so payslips 1 to 22 are interleaved: employee 1 holds the odd
    // numbers at 2300 and employee 2 the even numbers at 4600.
    for (int mois = 1; mois <= 11; ++mois) {
        for (int salarie : {1, 2}) {
            BulletinEnCours b = Mois(dossier, dossier.NbBulletins() + 1, salarie, mois, salarie == 1 ? 2300 : 4600);
            // The payslip is computed before it is stored, against the payslips of all earlier
            // months and of the other employee.
            CalculBulletin(b, dossier).CalculerBulletin();
            Enregistrer(dossier, b);
        }
    }
    // December is numbered 23 and is neither computed nor stored.
    bulletin = Mois(dossier, dossier.NbBulletins() + 1, 1, 12, 2300);
}
