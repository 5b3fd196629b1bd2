#pragma once
// The employer settings of the open dossier: the legal values checked and
// saved, the output folder renamed after the employer, the new values
// carried over to funds and line types, and a new dossier's empty funds
// and line-type files filled from the model files.
#include "noyau/common/EnrAssociation.h"
#include "noyau/shell/Propagation.h"
#include "noyau/shell/TraceEnregistrementEmployeur.h"

#include <QString>

namespace TextesParametresEmployeur {
constexpr int HeuresRefusees = 42;
constexpr int PlafondRefuse = 43;
constexpr int SMICRefuse = 44;
constexpr int PlafondJourRefuse = 50;
constexpr int CodeCaisseEmployeur = 90;   // text: code of the standard employer fund
}

// Fills the open dossier's funds file, when empty, with the model funds at
// the same numbers, then its line-type file, when empty, with the model
// line types whose fund was copied. True when funds were imported (the
// employer fund is then preselected).
bool ImporterModelesDossierVide();

// What the window's fields hold, as typed.
struct SaisieEmployeur {
    QString Nom, Adresse1, Adresse2, CodePostal, Ville, SIRET, CodeAPE;
    QString CaisseSS;   // fund code
    QString HoraireMensuel, PlafondSS, PlafondSSJour, SMICHoraire;
};

// The fields of the employer record the settings window writes, each with
// the entry it is written from: saving a record and comparing one with a
// save under way both go by this one list. The trainers' table, the data
// version and the user stamp belong to others.
template <class Visiteur>
void PourChaqueChampSaisi(Visiteur&& visiter)
{
    visiter(&SaisieEmployeur::Nom, &EnrAssociation::Nom);
    visiter(&SaisieEmployeur::Adresse1, &EnrAssociation::Adresse1);
    visiter(&SaisieEmployeur::Adresse2, &EnrAssociation::Adresse2);
    visiter(&SaisieEmployeur::CodePostal, &EnrAssociation::CodePostal);
    visiter(&SaisieEmployeur::Ville, &EnrAssociation::Ville);
    visiter(&SaisieEmployeur::SIRET, &EnrAssociation::SIRET);
    visiter(&SaisieEmployeur::CodeAPE, &EnrAssociation::CodeAPE);
    visiter(&SaisieEmployeur::CaisseSS, &EnrAssociation::CaisseSS);
    visiter(&SaisieEmployeur::HoraireMensuel, &EnrAssociation::HoraireMensuel);
    visiter(&SaisieEmployeur::PlafondSS, &EnrAssociation::PlafondSS);
    visiter(&SaisieEmployeur::PlafondSSJour, &EnrAssociation::PlafondSSJour);
    visiter(&SaisieEmployeur::SMICHoraire, &EnrAssociation::SMICHoraire);
}
// The fields of that list copied from one record to another.
void CopierChampsSaisis(const EnrAssociation& de, EnrAssociation& vers);

enum class ChampEmployeur { Aucun, HoraireMensuel, PlafondSS, PlafondSSJour, SMICHoraire };
struct RefusParametresEmployeur {
    ChampEmployeur champ = ChampEmployeur::Aucun;
    int message = 0;   // message box
};
// The first legal value refused, in the order the window checks them.
RefusParametresEmployeur VerifierSaisieEmployeur(const SaisieEmployeur& saisie);

// The dossier's output folder as it stands, "" when it does not exist.
QString DossierSortieExistant();

// The open dossier's legal values, as the propagation compares them.
ValeursLegales ValeursLegalesDossier();

// Saves a checked entry: the employer record, the output folder
// `*ancienDossierSortie` (when not "") given the name of the new name and
// postcode, the output folders made sure of, and the legal values changed
// since `*ouverture` (the values the window opened on) carried over to the
// funds and line types, the questions asked before anything is written.
// From the first write on, the save is finished exactly once: a trace of
// it is written durably beside the dossier files first, and a save stopped
// by a failure is finished by the next OK, by leaving the window, or at
// the next opening of the dossier, never done again. A save waiting to be
// finished is finished first; `*ancienDossierSortie` and `*ouverture` then
// become what it left. False when the save could not be finished (told):
// the window stays open.
bool EnregistrerParametresEmployeur(const SaisieEmployeur& saisie, QString* ancienDossierSortie,
                                    ValeursLegales* ouverture);

// Whether a save of the employer settings was begun and is not finished.
bool EnregistrementEmployeurEnAttente();
// The window left without a new OK while a save is waiting: the save is
// finished all the same, since it cannot be undone halfway, and the clerk
// is told so, or told what is still to be carried over. A save that still
// cannot be finished leaves the dossier closed, so that nothing reads or
// writes its records half carried over; false then.
bool TerminerEnregistrementEmployeurEnQuittant();
// At the opening of a dossier: a save stopped by a failure or by the end of
// the program is finished, and the clerk told so; what could not be
// carried over, or a trace that cannot be used, is told. False when the
// save could not be finished now: the dossier is then not opened.
bool ReprendreEnregistrementEmployeur();

namespace TextesEnregistrementEmployeur {
constexpr int TraceNonEcrite = 250;       // p1 file name, p2 cause
constexpr int TermineEnQuittant = 251;    // p1 the values carried over
constexpr int NonTermine = 252;           // p1 the values not yet carried over
constexpr int TermineALOuverture = 253;   // p1 the values carried over
constexpr int NonReportes = 254;          // p1 the records left, p2 the values
constexpr int TraceIllisible = 255;       // p1 file name, p2 cause: damaged, removed
constexpr int ValeursConcernees = 256;    // p1 the legal values and their change
constexpr int TraceAutreFormat = 257;     // p1 file name, p2 reason: kept
constexpr int TraceNonLue = 258;          // p1 file name, p2 cause: kept
constexpr int NonTermineDossierFerme = 259;   // p1 the values not yet carried over
constexpr int RenommageImpossible = 260;  // p1 the output folder's name, p2 cause
constexpr int RenommageNonConfirme = 261; // p1 the output folder's new name, p2 cause
constexpr int NouveauNomPris = 262;       // p1 the output folder's old name, p2 its new name
}
