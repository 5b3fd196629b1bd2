#pragma once
// How a payslip comes into the payslip window without being stored: a blank
// payslip and its defaults, the period floor that keeps one employee's
// payslips in month order, the continuation from the employee's previous
// payslip, a template's lines, and a stored payslip loaded with its lines.
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/DateVersement.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrModele.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A payslip holds at most this many grid rows, the five total rows included.
constexpr int MaxLignesGrille = 42;
// Payslip numbers are 16-bit: the file cannot number one more.
constexpr int MaxBulletins = 32767;
// The floor when the employee has no earlier payslip: January 2000 is refused.
inline const QString PeriodePlancherInitiale = QStringLiteral("200001");

// Message boxes and texts of the payslip window.
namespace MessagesBulletins {
constexpr int ModeleSurLignes = 48;      // a template chosen while lines exist
constexpr int TauxUnitaire = 61;         // a rate in currency per unit at 100 or more
constexpr int TropDeBulletins = 72;      // the payslips file holds MaxBulletins payslips
} // namespace MessagesBulletins

namespace TextesBulletins {
constexpr int AbattementCSGDefaut = 21;  // the CSG-CRDS rate of a new payslip, as shown
constexpr int AideLignes = 57;           // status-bar help of the lines tab
constexpr int InfoEntete = 67;           // the note of the header tab
constexpr int BulletinsPosterieurs = 190;   // p1 the employee's name
constexpr int RecalculerLignes = 191;
} // namespace TextesBulletins

// The header of a blank payslip for the period `annee`/`mois`, with the
// dossier's hours and SMIC and `abattementCSG` as the CSG-CRDS rate shown;
// its payment date is the proposed default, which follows the period.
EnteteBulletin EnteteNouveauBulletin(const EnrAssociation& employeur, int annee, int mois, double abattementCSG);

// Whether one more payslip can be numbered.
bool NouveauBulletinPossible(int nbBulletins);

// The employee's payslip numbered nearest below `avant`, 0 when none.
int BulletinPrecedentSalarie(const DossierCalcul& dossier, int salarie, int avant);
// The period of the employee's payslip before payslip `numeroBulletin`,
// PeriodePlancherInitiale when there is none.
QString PeriodePlancher(const DossierCalcul& dossier, int numeroBulletin, int salarie);

// The template preselected for an employee's first payslip by the code of
// the social-security fund shown; "" for none.
QString ModeleParDefaut(const QString& codeCaisse);

// The period after `annee`/`mois`.
void PeriodeSuivante(int& annee, int& mois);

// Stored payslip `numero` as the window shows it once loaded: its header,
// its lines locked unless forced, the five total rows, the rows in section
// order and the totals summed. `enregistrement` receives the record.
bool ChargerBulletin(const DossierCalcul& dossier, int numero, EnrBulletin& enregistrement,
                     BulletinEnCours& bulletin);

// Stored payslip `numero` loaded as ChargerBulletin loads it, to be opened
// for entry. False, with nothing loaded, when it cannot be read whole: lines
// that run past the lines file are told (text HorsFichier), since
// validating it without them would lose them.
bool ChargerBulletinEntier(const DossierCalcul& dossier, int numero, EnrBulletin& enregistrement,
                           BulletinEnCours& bulletin);

// A stored payslip's leave counters as the payslips file holds them, read
// before the payslip is stored again; empty when `numero` is not stored yet.
// The employee's next payslip of the year, revalidated after it, measures
// its own adjustment against them.
std::optional<CompteursConges> CongesAvantValidation(const DossierCalcul& dossier, int numero);

// Stored payslip `numero` opened again to be validated after the employee's
// previous payslip of the year was stored: loaded whole (ChargerBulletinEntier),
// with its leave counters carried forward from that previous payslip, its
// own adjustment kept (ReporterCongesSurBulletin). `precedentAvant` is the
// previous payslip's counters before it was stored (CongesAvantValidation);
// without them the payslip's counters are taken as they stand.
bool ChargerBulletinARevalider(const DossierCalcul& dossier, int numero,
                               const std::optional<CompteursConges>& precedentAvant, EnrBulletin& enregistrement,
                               BulletinEnCours& bulletin);

// The payslip that continues `precedent` (stored payslip `numeroPrecedent`)
// for the next month, numbered `numero`: its header copied with the leave rolled forward and the SMIC of
// the dossier when the previous one had none, the period moved on and the
// previous payment date proposed for it (DateVersementProposee) on the day
// the employee is paid on, read back through his payslips before
// `numeroPrecedent` where that date cannot tell it (JourDeVersement), then
// every line unlocked and computed once in grid order,
// as payslip `numero` of the new period. `enregistrement` is the new
// payslip's own record: the employee, and an empty line range after the
// stored lines.
void ContinuerBulletin(const DossierCalcul& dossier, const EnrBulletin& precedent, int numeroPrecedent,
                       int numero, EnrBulletin& enregistrement, BulletinEnCours& bulletin);

// Adds a row per template slot whose code is a line type's (others are
// skipped), computes each as it comes, then puts the rows in section
// order; stops at the row limit. Returns the number of rows added.
int AppliquerModele(CalculBulletin& calcul, const EnrModele& modele);
