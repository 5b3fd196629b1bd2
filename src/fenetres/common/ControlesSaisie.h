#pragma once
// Helpers of entry controls: the month and year lists of period choices, the
// key filters of entry boxes and the selection of a box's text when it gets
// the focus.
class QComboBox;
class QLineEdit;

void RemplirComboAnnees(QComboBox* combo);
void RemplirComboMois(QComboBox* combo);

// Filters the keys typed into a box, for as long as the box lives.
void FiltrerToucheChiffre(QLineEdit* zone);
void FiltrerToucheMajuscule(QLineEdit* zone);
void FiltrerToucheNombre(QLineEdit* zone);

void SelectionnerTexte(QLineEdit* zone);
