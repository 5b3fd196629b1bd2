#pragma once
// The program's 8-bit code page is Windows-1252: record texts, the two
// catalogues, the settings file and the text exports are all written in it.
#include <QByteArray>
#include <QList>
#include <QString>

// A character that Windows-1252 cannot hold becomes "?".
QByteArray VersWindows1252(const QString& texte);
QString DepuisWindows1252(const QByteArray& octets);
QString DepuisWindows1252(const char* octets, int longueur);

// The byte of c in Windows-1252, or -1 when the code page has none.
int OctetWindows1252(char32_t c);
