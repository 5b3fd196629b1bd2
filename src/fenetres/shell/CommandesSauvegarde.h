#pragma once
// The dossier chooser's backup, restore and delete commands as the window
// runs them: its command area disabled while they work, the hourglass
// pointer and the progress bar during archive work, and a backup by hand
// shown in the file manager. The chooser holds the dossier's lock around
// each and reloads its list afterwards.
#include "noyau/shell/Sauvegarde.h"

class QProgressBar;
class QWidget;

void Sauvegarder_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1);
// True when the dossier was restored.
bool Restaurer_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1);
// True when the dossier was deleted.
bool Supprimer_Click(DossierChoisi choisi, QWidget* Frame1, QProgressBar* ProgressBar1);

// Gives the chooser's Sauvegarder, Restaurer and Supprimer buttons these
// commands, for the dossier of its suffix box.
void EnregistrerCommandesArchives();
