#pragma once
// Window placement (lengths in twips, as the rest of the program counts
// them), the month and year lists of period choices, the key filters of
// entry boxes and the selection of a box's text when it gets the focus.
class QComboBox;
class QLineEdit;
class QWidget;

void CentrerFeuilleEcran(QWidget* feuille);
void CentrerFeuilleSur(QWidget* feuille, QWidget* reference);
void CentrerFeuilleDansMDI(QWidget* feuille);
// Sets the width of a normal window to `largeurSouhaitee`, or to the main
// window's inner width when that is not larger, then centres it.
void AjusterFeuille(QWidget* feuille, int largeurSouhaitee, bool centrer);
void TailleMinimaleFeuille(QWidget* feuille, int largeurMini, int hauteurMini);

void RemplirComboAnnees(QComboBox* combo);
void RemplirComboMois(QComboBox* combo);

// Filters the keys typed into a box, for as long as the box lives.
void FiltrerToucheChiffre(QLineEdit* zone);
void FiltrerToucheMajuscule(QLineEdit* zone);
void FiltrerToucheNombre(QLineEdit* zone);

void SelectionnerTexte(QLineEdit* zone);

// Geometry of a window in twips, as the placement routines see it: a child
// window is measured by its frame inside the main window.
int LargeurTwips(QWidget* feuille);
int HauteurTwips(QWidget* feuille);
