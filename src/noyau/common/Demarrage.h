#pragma once
// Start-up: where the data, the models and the documents live, the legal
// defaults and currency labels from the text catalogue, and the settings
// file "VADAVIRI.INI" (read at start-up, written at start-up and at exit).
#include <QString>

// Runs the start-up in its fixed order. The screen's size, in twips, decides
// whether the saved placement of the main window still fits; the placement to
// apply is left in LesParametres() (EtatFenetre, Gauche, Haut, Largeur, Hauteur).
void InitialiserApplication(double largeurEcran, double hauteurEcran);

// Writes the 14 lines of the settings file from the settings in memory; false
// when the file could not be written (the old one is then left whole).
bool EcrireParametres();

// Closes every dossier file of the program (file numbers 1 to 49); closing a
// number that is not open does nothing.
void FermerTousLesFichiers();

// Makes sure the documents root holds "Gestion/" and "Gestion/Corbeille".
void VerifierDossierGestion();

// A number written with "." (or the locale's separator); 0 when it is none.
double TexteEnDouble(const QString& texte);

// "Version <major>.<minor>.<revision>".
QString TexteVersion();

// The path of a shell special folder, without trailing "/"; "" when unknown.
// Only 5, the user's documents folder, is known.
QString CheminDossierSpecial(int identifiant);
constexpr int kDossierDocuments = 5;

// Names of the start-up's files and folders.
inline constexpr char kNomDonnees[] = "OBRIN6_Data";
inline constexpr char kNomModeles[] = "QX_MODEL";
inline constexpr char kNomParametres[] = "VADAVIRI.INI";
inline constexpr const char* kFichiersModeles[] = {"Modele_82.QXM", "Caisses.QXM", "Cotisations 2004-0-1.QXM"};
