#pragma once
// Shut-down and the closing of child windows, and the main window's saved
// placement.
#include <functional>

class QWidget;

// Closes the dossier files, writes the settings with the main window's
// placement as it is now, and ends the program.
void QuitterApplication();

// Ends the program at once: nothing is closed or written.
void TerminerProgramme();

// When no entry is in progress, closes every window but the main window, by
// force: no window is asked, none can refuse. The windows are destroyed
// once the current event is over, so a window may call this from its own
// handler.
void FermerFenetresFilles();

// True once the program has been told to end: code that regains control
// after a nested loop (a modal window) goes no further.
bool FinProgrammeDemandee();

// The main window's state and placement, in twips, into the settings / from
// them. A window that is not in the normal state stores its normal placement,
// or keeps the one stored before when it has none yet.
void MemoriserPlacement(QWidget* principale);
void AppliquerPlacement(QWidget* principale);

// Tests: what "end the program" does (every event loop is left by default).
// Installing one forgets an end asked for before.
std::function<void()> InstallerFinProgramme(std::function<void()> fin);
