#pragma once
// Window placement, lengths in twips as the rest of the program counts them.
// The entry helpers (period lists, key filters) are in ControlesSaisie.h.
class QLabel;
class QWidget;

// Asked for while a window is being built (not shown yet), the placements
// below are done at once and again at its first show, when its size and,
// for a child window, its frame are known; the window is then fitted to
// its area (the screen's available area, or the main window's work area
// for a child window) and moved inside it.
void CentrerFeuilleEcran(QWidget* feuille);
void CentrerFeuilleSur(QWidget* feuille, QWidget* reference);
// A child window is also fitted to the work area and kept inside it.
void CentrerFeuilleDansMDI(QWidget* feuille);
// Sets the width of a normal window to `largeurSouhaitee`, or to the main
// window's inner width when that is not larger, then centres it.
void AjusterFeuille(QWidget* feuille, int largeurSouhaitee, bool centrer);
void TailleMinimaleFeuille(QWidget* feuille, int largeurMini, int hauteurMini);
// The same, the minimum raised to what the window's layout needs (frame
// included), so that no control gets less than its minimum size, but never
// past the window's area: beyond it, the widest text is cut in its box.
// A child window's frame is given that minimum, where its user's drag
// stops. Called again when a label takes another text, the window grows
// for a longer one and goes back, for a shorter one, towards the size it
// had before it grew, so long as nobody resized it since (`autourDuCentre`:
// about its centre, as the program, not the user, resizes it); it is moved
// back inside its area when it fits there. `texteQuiCede`, a label whose
// text may be cut (a name), is the one control that gives way where the
// area is too narrow for it: its minimum width is brought down to what the
// other controls leave, so that each of them keeps its own.
void TailleMinimaleFeuilleEtControles(QWidget* feuille, int largeurMini, int hauteurMini,
                                      bool autourDuCentre = false, QLabel* texteQuiCede = nullptr);

// Geometry of a window in twips, as the placement routines see it: a child
// window is measured by its frame inside the main window.
int LargeurTwips(QWidget* feuille);
int HauteurTwips(QWidget* feuille);
