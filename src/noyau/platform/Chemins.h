#pragma once
// Where the program's Windows places are on Linux.
//  - root of the program's drive: $MIRTO_DUVU_RACINE, else <user data>/mirto-duvu/
//  - program folder: the executable's folder (the build puts the installed files there)
//  - user's documents folder: $MIRTO_DUVU_DOCUMENTS, else the desktop's documents folder
// Folders that the program names "ending with a backslash" end with "/" here.
#include <QString>

QString RacineProgramme();              // ends with "/"
QString DossierProgramme();             // no trailing "/"
QString DossierDocumentsUtilisateur();  // no trailing "/"; "" when unknown

// Tests point the program folder at a fixture; "" goes back to the executable's.
void DefinirDossierProgramme(const QString& dossier);

// `dossier` followed by exactly one "/" ("" stays "").
QString AvecSeparateur(const QString& dossier);
// `dossier` without its trailing "/" (the root "/" stays as it is).
QString SansSeparateurFinal(const QString& dossier);

// The path of an existing file whose last component differs from `chemin`'s
// only in case (dossiers restored from older copies), else `chemin` itself.
QString ResoudreCasse(const QString& chemin);

// Makes `chemin` and whatever of its parents is missing, each open to its
// owner only (backups and exports hold pay and names); folders that exist
// keep their mode. True when the folder is there afterwards.
bool CreerDossierPrive(const QString& chemin);
