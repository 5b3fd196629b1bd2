#pragma once
// Start-up: where the data, the models and the documents live, and the legal
// defaults and currency labels from the text catalogue. The settings file it
// reads and writes back has its own module (FichierParametres.h).
#include <QString>

// Runs the start-up in its fixed order. The screen's size, in twips, decides
// whether the saved placement of the main window still fits; the placement to
// apply is left in LesParametres() (EtatFenetre, Gauche, Haut, Largeur, Hauteur).
void InitialiserApplication(double largeurEcran, double hauteurEcran);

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
inline constexpr const char* kFichiersModeles[] = {"Modele_82.QXM", "Caisses.QXM", "Cotisations 2004-0-1.QXM"};
// The help, beside the program: HTML pages a browser shows.
inline constexpr char kFichierAide[] = "aide/index.html";

// Texts of the catalogue that start-up reads.
namespace TextesDemarrage {
constexpr int SMICHoraire = 1;
constexpr int PlafondSS = 2;
constexpr int HoraireMensuel = 3;
constexpr int PlafondSSJour = 4;
constexpr int BaremeFormateurs = 5;          // first of the trainers' scale, one text per value
constexpr int NombreBaremeFormateurs = 16;
constexpr int SymbolesMonnaie = 25;          // three 3-character labels
constexpr int DossierExportationsImpossible = 192;   // p1 chosen root, p2 the folder used instead
}
