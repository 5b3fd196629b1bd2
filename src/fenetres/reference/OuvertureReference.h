#pragma once
// How the other windows open the reference-data windows.
#include <QString>

// The funds editor, modal; `codeAModifier` shows that fund at once and
// closes the window after its first save ("" to browse).
void OuvrirGestionCaisses(const QString& codeAModifier);
// The employees editor, modal; "" to browse, "<AS>" for a new employee, or
// the code of the employee to modify (the window then closes after its save).
void OuvrirGestionSalaries(const QString& codeSalarieAModifier);
// The staff list, a child window: opened, or brought to the front.
void OuvrirListePersonnel();
// The trainers' flat-rate table, modal.
void OuvrirTableFormateurs();
// The template editor, modal.
void OuvrirGestionModeles();
