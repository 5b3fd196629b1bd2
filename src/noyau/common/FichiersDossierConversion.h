#pragma once
// Widening the records of an older file: each record gains bytes of a fill
// character at an insertion position (for the older templates, 120 blanks
// at the end turn 25 line codes into 40).
#include <QString>

// Builds `nouveau` from the records of `ancien`: the bytes before
// `position` (counted from 1), nouvelleLongueur - ancienneLongueur bytes of
// `remplissage`, then the rest of the old record; a torn last record is left
// out. Nothing happens when `nouveau` already holds a complete record or
// `ancien` does not exist. The new file is written beside the data and takes
// its name only once complete, so a partial conversion is never taken for a
// finished one; the old file is removed afterwards. False, with the cause,
// when the conversion could not be made (the old file is then untouched).
bool ConvertirFichierEnregistrements(const QString& ancien, qint32 ancienneLongueur, const QString& nouveau,
                                     qint32 nouvelleLongueur, qint16 position, qint32 remplissage,
                                     QString* erreur = nullptr);
