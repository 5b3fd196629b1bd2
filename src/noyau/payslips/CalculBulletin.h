#pragma once
// The payslip computation: one line from its line type, its base code, its
// limits and its calculation type; the whole payslip until its figures
// settle; the totals down to the net to pay.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/DossierCalcul.h"
#include "noyau/payslips/Regularisation.h"

#include <array>
#include <map>
#include <optional>

// The trainers' flat base: `montant` (a month's pay) is replaced by the
// flat base of the bracket its pay per day falls under. Days are counted
// whole (a day begun by more than 0.005 counts); returns whether a bracket
// applied. Nothing changes without a positive number of days.
bool CalculerAssietteFormateur(double& montant, const std::optional<double>& joursTravailles,
                               double plafondSSJour, const std::array<double, 16>& bareme);

class CalculBulletin {
public:
    CalculBulletin(BulletinEnCours& bulletin, const DossierCalcul& dossier);

    BulletinEnCours& Bulletin() { return bulletin_; }
    const DossierCalcul& Dossier() const { return dossier_; }

    void CalculerTotaux();
    void RangerLignes();

    // Computes row `ligne` (from 0) after summing the other rows as they
    // stand; total and forced rows are left alone. The totals then lack the
    // row's new amounts: ActualiserLigne sums again afterwards.
    void CalculerLigne(int ligne);
    void ActualiserLigne(int ligne);

    // Puts the rows in order and computes every row, top to bottom, pass
    // after pass until a pass changes nothing (at least two passes, at most
    // ten), then sums. The window closes its line editor first, and copies
    // the editor's boxes into their row before any computation and back after.
    void CalculerBulletin();
    // Unlocks every locked row and computes every row once, in place, then sums.
    void RecalculerToutesLignes();

    // Passes made by the last CalculerBulletin.
    int PassesFaites() const { return passes_; }

    // The line type of a code, as the dossier holds it; null when there is
    // none. The pointer holds until the next piece of work begins.
    const EnrCotisation* TypeLigne(const QString& code);

    // Within one piece of work (a computation, a net-to-gross search) line
    // types and earlier payslips are read once: nothing the computation
    // writes can change them. The outermost scope forgets what it read.
    class Portee {
    public:
        explicit Portee(CalculBulletin& calcul);
        ~Portee();
        Portee(const Portee&) = delete;
        Portee& operator=(const Portee&) = delete;

    private:
        CalculBulletin& calcul_;
    };

private:
    const QVector<BulletinAnterieur>& Historique();
    void Actualiser(LigneBulletin& ligne, const EnrCotisation& type, double baseForfaitaire);
    double BaseParCode(const LigneBulletin& ligne) const;
    // Writes the row's amounts as its calculation type has them worked out;
    // `type` is null when the row's code is no longer a line type.
    void CalculerMontants(LigneBulletin& ligne, const EnrCotisation* type);
    void MontantsTauxSurBase(LigneBulletin& ligne, const EnrCotisation* type);
    void MontantsTauxVariable(LigneBulletin& ligne, const EnrCotisation* type);
    void MontantsCotisationHoraire(LigneBulletin& ligne);
    void MontantsReduction(LigneBulletin& ligne);
    void MontantsReductionGenerale(LigneBulletin& ligne, const EnrCotisation* type);
    void MontantsCotisationPlafonnee(LigneBulletin& ligne);
    void MontantsAssietteFormateur(LigneBulletin& ligne);
    void MontantsRemunerationSurBase(LigneBulletin& ligne);
    // The payslip's hours in SMIC: its normal hours, with the special ones
    // unless the row counts normal hours only, times the hourly SMIC.
    double HeuresSmic(const LigneBulletin& ligne) const;
    static bool Regularisee(const EnrCotisation* type);
    bool Passe();

    BulletinEnCours& bulletin_;
    const DossierCalcul& dossier_;
    int profondeur_ = 0;
    int passes_ = 0;
    // A map, so that the line types handed out stay where they are.
    std::map<QString, std::optional<EnrCotisation>> types_;
    std::optional<QVector<BulletinAnterieur>> historique_;
};
