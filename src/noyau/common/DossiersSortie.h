#pragma once
// One output folder per dossier under "<documents root>/Gestion/", named after
// the employer, with its "Duvu" sub-folder for PDF files and text exports.
#include <QString>

// "<name without trailing blanks>-<suffix>[-<postcode>]", cleaned for use as
// a folder name.
QString NomDossierSortie(const QString& nom, const QString& codePostal, const QString& suffixe);

// The open dossier's output folder name, from its employer record.
QString NomDossierSortie();

// "<documents root>/Gestion/": the output folders, and the automatic
// backups beside them.
QString DossierGestion();
// The output folder's path (no trailing "/") for a folder name.
QString CheminDossierSortie(const QString& nomDossier);

// Creates the folder and its "Duvu" sub-folder; false when one cannot be made.
bool CreerDossiersSortie(const QString& nomDossier);
// The same for the open dossier, its name computed afresh.
bool CreerDossiersSortie();

// Replaces in `texte` every character a file name cannot hold by "-".
void NettoyerNomFichier(QString& texte);
