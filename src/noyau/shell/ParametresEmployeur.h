#pragma once
// The employer settings of the open dossier: the legal values checked and
// saved, the output folder renamed after the employer, the new values
// carried over to funds and line types, and a new dossier's empty funds
// and line-type files filled from the model files.
#include "noyau/shell/Propagation.h"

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

// Stores a checked entry in DossierCourant, writes the employer record,
// gives `ancienDossierSortie` (when not "") the folder name of the new name
// and postcode, makes sure the output folders exist, and carries the legal
// values changed since `ouverture` over (the values the window opened on:
// an OK tried again after a flush the disk did not confirm still carries
// them over). False when the record could not be written,
// or its flush to disk failed (told as written but not confirmed): then
// nothing further is done.
bool EnregistrerParametresEmployeur(const SaisieEmployeur& saisie, const QString& ancienDossierSortie,
                                    const ValeursLegales& ouverture);
