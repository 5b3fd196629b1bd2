#pragma once
// Tab-separated text exports of every employee or every stored payslip into
// a new numbered file ("salaries_0.txt", "feuilles_remunerations_0.txt", ...)
// of the dossier's output folder: Windows-1252, every line ending with CR LF,
// a header line from the text catalogue, one line per record in record order.
#include <QByteArray>
#include <QString>

enum class GenreExportation { Salaries, Bulletins };

// "salaries" or "feuilles_remunerations".
QString NomBaseExportation(GenreExportation genre);

// `dossier`/<base>_<n>.txt for the first n from 0 for which no such file
// exists; "" when every number up to the last allowed is taken.
QString CheminExportationLibre(const QString& dossier, GenreExportation genre);
constexpr int kDernierNumeroExportation = 32767;

struct ResultatExportation {
    bool Reussi = false;
    QString Chemin;   // the file written, or the one that could not be
};

// Creates the output folder when it is missing, takes the first free name,
// writes the file under a temporary name and gives it its name once it is
// complete. A failure is reported here, once; nothing is left half-written.
// The records are read and written a block at a time, and only the fields
// exported are read from them.
ResultatExportation Exporter(GenreExportation genre);

namespace TextesExportations {
constexpr int Titre = 43;             // the dialog's caption
constexpr int EnteteSalaries = 44;    // header line of the employees file
constexpr int EnteteBulletins = 45;   // header line of the payslips file
constexpr int Enregistre = 198;       // p1 file; asks whether to show it in its folder
constexpr int Impossible = 510;       // p1 file, p2 cause
}
