#pragma once
// Gives every entry of LesOuvertures() the window that answers it, as the
// program runs: shared by the program's start and by the tests that drive the
// whole program, so that both open the same windows.
void InstallerOuverturesFenetres();
