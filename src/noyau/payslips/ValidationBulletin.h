#pragma once
// The checks a payslip's entry passes before it is stored, and the ones the
// tab strip runs when the user leaves the header. They decide which message
// box to show and where the window puts the user back; the window shows it.
#include "noyau/payslips/LigneBulletin.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// Message boxes of the checks.
namespace MessagesValidation {
constexpr int MontantHorsLimites = 11;        // flat-rate CSG base
constexpr int SalarieNonChoisi = 12;
constexpr int PeriodeRefusee = 13;            // not after the previous payslip, or not before the next one
constexpr int TexteTropLong = 41;             // more than three lines at the top or the bottom
constexpr int SMICHoraire = 44;
constexpr int Heures = 45;
constexpr int Conges = 46;
constexpr int Jours = 51;
constexpr int AbattementCSG = 54;
constexpr int AbattementFraisProfessionnels = 62;
} // namespace MessagesValidation

// The tabs of the payslip window.
enum class OngletBulletin { EnteteEtPied = 0, Lignes = 1, Conges = 2 };

// The boxes the checks read, as the user typed them.
enum class ChampBulletin {
    CodeSalarie,
    MoisFeuille,
    DateVersement,
    TextHautBulletin,
    TextBasBulletin,
    TxAbattementCSG,
    TxAbattementFraisProfessionnels,
    BaseForfaitaire,
    HeuresTravailleesNormales,
    JoursTravailles,
    SMICHoraire,
    CongesRestant,
    CongesAcquisN,
    CongesAcquisMois,
    CongesPrisMois,
    ListeCotisations,
};

struct SaisieBulletin {
    int Annee = 0;                   // AnneeFeuille
    int Mois = 1;                    // MoisFeuille, 1 to 12
    bool MoisActif = true;           // MoisFeuille enabled
    // "YYYYMM" of the employee's previous payslip ("200001" when none), and
    // of the employee's next payslip when a stored one is being modified
    // ("" when there is none).
    QString PeriodePlancher = QStringLiteral("200001");
    QString PeriodeSuivante;

    bool CodeSalarieActif = false;
    int NumeroSalarie = 0;           // BulletinCourant.NumeroSalarie

    QString DateVersement;
    QString TextHautBulletin;
    QString TextBasBulletin;
    QString TxAbattementCSG;
    bool TxAbattementCSGActif = true;
    QString TxAbattementFraisProfessionnels;
    bool TxAbattementFraisProfessionnelsActif = true;
    QString BaseForfaitaire;
    bool BaseForfaitaireActive = true;
    QString HeuresTravailleesNormales;
    bool HeuresTravailleesNormalesActif = true;
    QString JoursTravailles;
    bool JoursTravaillesActif = true;
    QString SMICHoraire;
    bool SMICHoraireActif = true;
    QString CongesRestant;
    QString CongesAcquisN;
    QString CongesAcquisMois;
    QString CongesPrisMois;
};

// Where a check stops the user: the tab to show (none for the two free
// texts, whose box only takes the focus back), the box to focus, the row to
// open in the line editor (from 0) and the message box.
struct RefusSaisie {
    int Message = 0;
    std::optional<OngletBulletin> Onglet;
    ChampBulletin Champ = ChampBulletin::MoisFeuille;
    int Ligne = -1;
    // False for the one refusal of the header checks that is only a warning:
    // the user is told and the header is unlocked all the same.
    bool Arreter = true;

    bool operator==(const RefusSaisie& autre) const;
};

// The period as it is stored, "YYYYMM".
QString TextePeriode(int annee, int mois);
// Accepted when the period comes after the previous payslip's and, for a
// payslip that has a later one, before that one's: otherwise revalidating
// the later payslips in turn would lead to one that can never be validated.
bool PeriodeAcceptee(int annee, int mois, const QString& periodePlancher, const QString& periodeSuivante);

// The checks of validation, in order, up to the line codes. The payment
// date, when it is one (d/m/yyyy), is rewritten dd/mm/yyyy in `saisie` even
// when a later check refuses. `existe` tells whether a line code is a line
// type; by default, of the open dossier's line-types file. Nothing when
// everything is accepted.
std::optional<RefusSaisie> ControlerValidation(SaisieBulletin& saisie, const QVector<LigneBulletin>& lignes,
                                               const std::function<bool(const QString&)>& existe = nullptr);

// The header checks of the tab strip, on the enabled boxes only. A refused
// period is a warning (Arreter false): the window shows it and goes on.
std::optional<RefusSaisie> ControlerEntete(const SaisieBulletin& saisie);

// More than three lines once trailing blanks are dropped.
bool TexteLibreTropLong(const QString& texte);

// The period of the first payslip after `numero` of employee `numeroSalarie`
// ("" when there is none): a modified payslip must stay before it.
QString ChercherPeriodeSuivante(int numero, int numeroSalarie);
