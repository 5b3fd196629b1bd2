#pragma once
// Shut-down and the closing of child windows, and the main window's saved
// placement.
#include <functional>

class QWidget;

// Closes the dossier files, writes the settings with the main window's
// placement as it is now, and ends the program.
void QuitterApplication();

// When no entry is in progress, closes every window but the main window.
void FermerFenetresFilles();

// The main window's state and placement, in twips, into the settings / from them.
void MemoriserPlacement(QWidget* principale);
void AppliquerPlacement(QWidget* principale);

// Tests: what "end the program" does (the event loop is left by default).
std::function<void()> InstallerFinProgramme(std::function<void()> fin);
