#pragma once
// Small routines shared by every entry window: month names, the filters of
// typed keys.
#include <QString>

// "Janvier" ... "Décembre" for 1 to 12, "" otherwise.
QString NomMois(int mois);

// Key filters: `code` is the typed character's code (Unicode); set to 0 when
// the key is cancelled, or changed to the character to insert instead.
// Postcodes and payslip numbers: digits and control keys only.
void ToucheChiffre(int& code);
// Codes, names and towns: letters typed in upper case, when the upper case
// is one character of the program's code page.
void ToucheMajuscule(int& code);
// Amounts and rates: digits, "+", "-", "," and "."; a typed "." becomes the
// locale's decimal separator.
void ToucheNombre(int& code);
