#pragma once
// Helpers of entry controls: the month and year lists of period choices, the
// key filters of entry boxes, the selection of a box's text when it gets
// the focus, and the width of a list for the texts it may hold.
#include <QStringList>

class QComboBox;
class QLineEdit;

void RemplirComboAnnees(QComboBox* combo);
void RemplirComboMois(QComboBox* combo);

// Filters the keys typed into a box, for as long as the box lives.
void FiltrerToucheChiffre(QLineEdit* zone);
void FiltrerToucheMajuscule(QLineEdit* zone);
void FiltrerToucheNombre(QLineEdit* zone);

void SelectionnerTexte(QLineEdit* zone);

// A list at least wide enough to show each of `textes` whole, whichever of
// them it holds: its width does not follow what it holds at the moment.
void LargeurMinimaleCombo(QComboBox* combo, const QStringList& textes);
