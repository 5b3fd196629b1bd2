#pragma once
// The dashboard's list of the open dossier's record counts and links, its
// display options, and the steps of its getting-started guide.
#include <QString>
#include <QVector>

struct EtatDossier;

namespace ClesTableauDeBord {
inline const QString Modeles = QStringLiteral("GMB");
inline const QString TauxCotisations = QStringLiteral("TC");
inline const QString AideInternet = QStringLiteral("QX");
}

struct LigneTableauDeBord {
    enum class Genre { Titre, Compte, Lien };
    Genre genre = Genre::Compte;
    QString compte;    // column 1
    QString libelle;   // column 2
    QString cle;       // column 3, hidden
    int hauteur = 0;   // twips; 0 for a title, which takes the grid row height
    bool lienSurLibelle = false;
};

// The rows in their order, counts taken from the dossier's record counts.
QVector<LigneTableauDeBord> LignesTableauDeBord(const EtatDossier& dossier);
// The row as the grid takes it: its cells joined by Tabs.
QString TexteLigne(const LigneTableauDeBord& ligne);

// OptionsAffichage: character 1 opens the dashboard at start-up and after
// the commands that close the windows, character 2 shows the guide. Only
// "N" turns one off.
bool OptionActive(const QString& options, int rang);
QString OptionModifiee(QString options, int rang, bool active);

namespace GuidePriseEnMain {
constexpr int kPremiereEtape = 1;
constexpr int kDerniereEtape = 4;
constexpr int kIntervalleMs = 750;
// Heights of the dashboard with and without the guide, twips.
constexpr int kHauteurAvecGuide = 8340;
constexpr int kHauteurSansGuide = 5625;
}

struct EtapeGuide {
    QString intro;   // the step's short title
    QString info;    // its explanation
};
// Step `etape` (1 to 4) from the text catalogue, fields split by "|".
EtapeGuide TexteEtapeGuide(int etape);

// What one tick of the guide's timer does, from the days elapsed since the
// step was shown: the step blinks for 8.64 seconds, then everything shows,
// and 12.96 seconds after the step was shown the timer stops.
struct TopGuide {
    bool clignoter = false;
    bool toutAfficher = false;
    bool arreter = false;
};
TopGuide TopGuidePour(double joursEcoules);
