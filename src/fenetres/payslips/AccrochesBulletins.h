#pragma once
// What the payslip window asks of the routines built beside it: the header
// checks, storing and deleting a payslip. Each part sets its entry when it
// is built; an entry left empty does nothing.
#include <QString>
#include <functional>

class Gestion_bulletins;

struct AccrochesBulletins {
    // Checks and stores the payslip in the window; true when it was stored
    // (the window then goes back to idle).
    std::function<bool(Gestion_bulletins&)> Valider;
    // The checks made when the user leaves the header tab during an entry;
    // true when the header may be opened.
    std::function<bool(Gestion_bulletins&)> ControlerEntete;
    // Deletes the payslip whose number the window's NumeroBulletin shows.
    std::function<void(Gestion_bulletins&)> Supprimer;
};

AccrochesBulletins& LesAccrochesBulletins();
