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
// The line-type editor, modal: to browse (code "", action blanks), or on a
// code with "<A>", "<M>" or "<D>" (the window then closes after its save).
// Returns CodeChoisi: the code saved, "" when none was.
QString OuvrirGestionCotisations(const QString& code, const QString& action);
// The line-type list, a child window: opened, or brought to the front.
void OuvrirListeCotisations();
// The template editor, modal.
void OuvrirGestionModeles();
