#pragma once
// The program's help: French HTML pages installed beside the program
// ("aide/index.html"), shown by the desktop's browser.

namespace TextesAide {
constexpr int AideIntrouvable = 900;   // the help could not be shown: file missing or no browser
} // namespace TextesAide

// Opens the help's first page; tells the user when it cannot.
void OuvrirAideProgramme();
