#pragma once
// Helpers of entry controls: the month and year lists of period choices, the
// length limit and key filters of entry boxes, the selection of a box's text
// when it gets the focus, and the width of a list for the texts it may hold.
#include <QStringList>

class QComboBox;
class QLineEdit;

void RemplirComboAnnees(QComboBox* combo);
void RemplirComboMois(QComboBox* combo);

// Holds a box to `nombre` characters as the field it fills stores them: a
// character beyond U+FFFF, two QChars of the box, counts once, and so does
// a letter with its accent typed apart (a box's own length limit counts
// QChars). What is typed, pasted, dropped or committed by an input method
// past the limit loses its end before the box takes it in, so that Ctrl+Z
// takes the edit back as any other.
void LimiterCaracteresStockes(QLineEdit* zone, int nombre);

// Filters the characters typed into a box, for as long as the box lives;
// the keys that type nothing (Delete, Backspace, the shortcuts) pass as
// they are.
void FiltrerToucheChiffre(QLineEdit* zone);
void FiltrerToucheMajuscule(QLineEdit* zone);
void FiltrerToucheNombre(QLineEdit* zone);

void SelectionnerTexte(QLineEdit* zone);

// A list at least wide enough to show each of `textes` whole, whichever of
// them it holds: its width does not follow what it holds at the moment.
void LargeurMinimaleCombo(QComboBox* combo, const QStringList& textes);
