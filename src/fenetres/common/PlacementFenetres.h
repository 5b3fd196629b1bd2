#pragma once
// Window placement, lengths in twips as the rest of the program counts them.
// The entry helpers (period lists, key filters) are in ControlesSaisie.h.
class QWidget;

void CentrerFeuilleEcran(QWidget* feuille);
void CentrerFeuilleSur(QWidget* feuille, QWidget* reference);
void CentrerFeuilleDansMDI(QWidget* feuille);
// Sets the width of a normal window to `largeurSouhaitee`, or to the main
// window's inner width when that is not larger, then centres it.
void AjusterFeuille(QWidget* feuille, int largeurSouhaitee, bool centrer);
void TailleMinimaleFeuille(QWidget* feuille, int largeurMini, int hauteurMini);

// Geometry of a window in twips, as the placement routines see it: a child
// window is measured by its frame inside the main window.
int LargeurTwips(QWidget* feuille);
int HauteurTwips(QWidget* feuille);
