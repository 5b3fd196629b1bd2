#pragma once
// The program's shared values, grouped by lifetime. Each group has one
// accessor; ReinitialiserEtat() puts all of them back as at start (tests).
#include <QString>
#include <array>

// Settings: read at start-up, written at start-up and at exit.
struct Parametres {
    QString PoliceImpression = QStringLiteral("Arial");
    QString SymbolesMonnaie = QString(9, QLatin1Char(' '));   // three 3-character labels
    QString OptionsAffichage = QStringLiteral("OO");
    QString MotDePasseAcces;
    QString EmplacementDossiers;       // holds the data folder; ends with "/"
    QString EmplacementExportations;   // documents root; ends with "/"
    QString CheminDonnees;             // the data folder, no trailing "/"
    QString CheminModeles;             // model folder, ends with "/"
    QString FichierParametres;
    // Main window: 0 normal, 1 minimised, 2 maximised; placement in twips.
    int EtatFenetre = 2;
    double Gauche = 0, Haut = 0, Largeur = 0, Hauteur = 0;
};

// The session: values that live for the run.
struct Session {
    QString TitreApplication = QStringLiteral("MIRTO Duvu");
    QString DrapeauxSaisie = QStringLiteral("NNNNNN");
    QString CodeActionMenu;
    QString CodeChoisi;
    QString DateDuJour;                // "dd/mm/yyyy", taken once at start-up
    QString FichierAide;
    double SMICHoraireDefaut = 0;
    double PlafondSSDefaut = 0;
    double HoraireMensuelDefaut = 0;
    double PlafondSSJourDefaut = 0;
    std::array<double, 16> BaremeFormateursDefaut{};
    // Height in twips of header rows and of rows added to list grids; the
    // main window recomputes it from its inner height when it is resized.
    int HauteurLigneGrille = 300;
    bool CatalogueTextesSignaleAbsent = false;   // message box 59 shown this run
};

Parametres& LesParametres();
Session& LaSession();
void ReinitialiserEtat();

// The first three characters of the currency labels, without trailing blanks:
// the currency word of captions and lists.
QString MotMonnaie();
