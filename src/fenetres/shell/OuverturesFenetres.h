#pragma once
// How the menus, the side menu and the dashboard open the windows that live
// in other parts of the program. Each entry opens one window: a modal one
// returns when it is closed, a child window is brought to the front. An
// entry that no window has claimed yet does nothing, and the command goes
// on as after a window closed at once; the window's own code sets its
// entry when it is built, so the menus never change.
#include <functional>

struct OuverturesFenetres {
    using Ouverture = std::function<void()>;
    // Modal: the dossier chooser ChoixSuffixe; it leaves a dossier open or none.
    Ouverture OuvrirChoixDossier;
    // Modal: the employer settings Gestion_Dossier_Courant.
    Ouverture OuvrirGestionDossierCourant;
    // Modal: Gestion_salaries in browse mode (CodeSalarieAModifier = "").
    Ouverture OuvrirGestionSalaries;
    // Child: the staff list liste_personnel.
    Ouverture OuvrirListePersonnel;
    // Modal: Gestion_Caisses with no fund chosen (CodeCaisseAModifier = "").
    Ouverture OuvrirGestionCaisses;
    // Modal: Gestion_cotisations with no line type chosen and no action.
    Ouverture OuvrirGestionCotisations;
    // Child: the line-type list Liste_Cotisations.
    Ouverture OuvrirListeCotisations;
    // Modal: the trainers' table TableFormateurs.
    Ouverture OuvrirTableFormateurs;
    // Modal: the template editor Gestion_Modeles.
    Ouverture OuvrirGestionModeles;
    // Child: the payslip window Gestion_bulletins.
    Ouverture OuvrirGestionBulletins;
    // Closes the payslip window at once, without a question, when it is open
    // (the template editor calls it after each save, so that its template
    // list is read afresh).
    Ouverture DechargerGestionBulletins;
    // Child: the payslip list ListeBulletins.
    Ouverture OuvrirListeBulletins;
    // Child: the summary Recapitulatif1.
    Ouverture OuvrirRecapitulatif1;
    // Closes the summary at once, without a question, when it is open (the
    // funds and line-type editors call it when they load).
    Ouverture DechargerRecapitulatif1;
    // Modal: the export dialog Exportation.
    Ouverture OuvrirExportation;
    // The program's help.
    Ouverture OuvrirAide;
};

OuverturesFenetres& LesOuvertures();

// Runs an entry; an empty one does nothing.
void Ouvrir(const OuverturesFenetres::Ouverture& ouverture);
