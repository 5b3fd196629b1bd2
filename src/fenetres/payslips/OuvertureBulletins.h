#pragma once
// How the menus and the other windows open the payslip window: one child
// window of the main window, created once and brought to the front after.
#include <QString>

void OuvrirGestionBulletins();
// Hands the window a request of another window ("<M>", "<S>" with the
// payslip's number, "<A>" with the employee's code), then brings it up; the
// window acts on it as it becomes active.
void OuvrirGestionBulletinsPour(const QString& action, int numeroBulletin, const QString& codeSalarie);
// Closes the payslip window when it is open (a saved template may have
// changed what its lines come from); nothing is being entered then, as the
// template editor only opens while no entry is in progress.
void DechargerGestionBulletins();
