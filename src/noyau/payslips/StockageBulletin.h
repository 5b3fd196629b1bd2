#pragma once
// Storing a validated payslip: its record in the payslips file and its lines
// in the payslip-lines file, with the yearly cumulated taxable pay; then
// which payslip of the same employee must be validated again after it.
//
// Every figure is worked out before the first write, and the writes are
// ordered so that at every instant each stored payslip points at complete
// lines: new lines always go past the end of the lines file first, the
// record is pointed at them, and only then are the lines copied back into
// the payslip's own run (when they fit) and the copy past the end cut off.
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/DossierCalcul.h"

#include <QVector>

namespace MessagesStockage {
// The payslip could not be stored to the end; each stored payslip is whole.
constexpr int EnregistrementInacheve = 183;   // p1 payslip number
} // namespace MessagesStockage

// What validation writes, all of it computed.
struct BulletinAEnregistrer {
    int Numero = 0;                  // NumeroBulletinCourant
    EnrBulletin Bulletin;            // line range still the payslip's current one
    QVector<EnrCotisation> Lignes;   // in grid order, total rows left out
};

// The payslip record and its lines from what the window holds: `courant`
// (BulletinCourant, with its current line range and the bytes it was read
// from), the header, totals and rows, the employee record, the dossier's
// monthly hours; the yearly cumulated taxable pay is read from the payslips
// file.
BulletinAEnregistrer PreparerBulletin(int numero, const EnrBulletin& courant, const BulletinEnCours& bulletin,
                                      const EnrPersonne& salarie, double horaireMensuel);

// Copies the employee's identity into the payslip, as it stands at validation.
void CopierSalarie(const EnrPersonne& salarie, EnrBulletin& bulletin);

// Taxable pay of payslip `numero` (`imposable`) plus that of the same
// employee's earlier payslips, going down, until the first of another year,
// each month rounded to the cent (CumulAuCentime).
double CumulImposableAnnee(int numero, int numeroSalarie, const QString& periode, double imposable);

// Where the lines go: their own run when it is long enough, else past the
// end of the lines file (`nbLignes` records). Returns the new range.
struct PlageLignes {
    qint32 Premiere = 0;
    qint32 Derniere = 0;
    bool EnPlace = false;
};
PlageLignes AllouerLignes(qint32 premiere, qint32 derniere, int nombre, qint32 nbLignes);

// Writes the payslip. On success `courant` becomes the stored record. On a
// failure the user is told (message box EnregistrementInacheve after the
// record layer's own), false is returned and `courant` is what the payslips
// file now holds for it, so that validating again carries on from there.
bool EcrireBulletin(const BulletinAEnregistrer& aEnregistrer, EnrBulletin& courant);

// After payslip `numero` of employee `numeroSalarie` for `periode` has been
// stored: the next payslip of that employee when it is of the same year (its
// yearly figures rest on this one), 0 otherwise.
int BulletinARevalider(int numero, int numeroSalarie, const QString& periode);

// Validation once the checks have passed: the payslip is computed whole
// (its rows put in order, every line computed until the figures settle) and
// stored as payslip `numero`. False when it could not be stored (the user
// has been told); `bulletin` holds the computed rows either way.
bool CalculerEtEnregistrerBulletin(int numero, EnrBulletin& courant, BulletinEnCours& bulletin,
                                   const EnrPersonne& salarie, const DossierCalcul& dossier);

// The question asked once the payslip is stored, and the caption of the
// preview window that shows it.
QString QuestionImpression(int numero);
QString TitreApercuBulletin(const EnrBulletin& bulletin);
