#pragma once
// What a printed grid is made of, apart from the grid itself: the text a
// cell is copied to the clipboard as, the page orientation and the column
// format of the printed table, and the preview's caption.
#include <QString>
#include <QVector>

// A cell as copied: line breaks become " - ", and a Tab, CR or LF left
// inside a text a blank, so that it never moves a cell of the copy; a
// number followed by a blank and the currency word loses the word; a number
// loses its non-breaking spaces (thousands separators), so that a
// spreadsheet reads it.
QString TexteCelluleCopiee(const QString& texte, const QString& motMonnaie);

struct MiseEnPageGrille {
    bool portrait = true;
    QString format;     // "^3.8cm|^1.5cm|...": one centimetre width per column
};
// Columns wider than 4000 twips count as 4000; each takes 210 twips more.
// Up to 10500 twips in all the page is portrait (19 cm to share), beyond it
// landscape (27 cm).
MiseEnPageGrille MiseEnPageColonnes(const QVector<double>& largeursTwips);

// A width in centimetres as the column format writes it: at most two
// decimals, no leading zero, the separator kept after a whole number, and
// a point as separator ("3.cm", ".55cm", "12.5cm").
QString LargeurCentimetres(double centimetres);

// The title without "/" (made "-") nor ",", fit to name a file.
QString TitreSansSeparateurs(const QString& titre);
