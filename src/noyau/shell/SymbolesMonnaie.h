#pragma once
// The three currency labels of SymbolesMonnaie: two used on screen, one on
// printed documents, each held on three characters.
#include <QString>

// Label `rang` (1 to 3) without trailing blanks.
QString SymboleMonnaie(const QString& symboles, int rang);
// The nine characters from three labels as typed: each cut to three
// characters or padded with blanks.
QString SymbolesDepuisSaisie(const QString& ecran1, const QString& ecran2, const QString& impression);
