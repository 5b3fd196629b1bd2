#include "noyau/common/FichierParametres.h"

#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"
#include "noyau/shell/PlacementParametres.h"

#include <QDir>
#include <QFile>

namespace {

// Locations come back from the settings file only as absolute paths: anything
// else would be taken relative to wherever the program was started.
bool CheminAbsolu(const QString& valeur)
{
    return !valeur.isEmpty() && QDir::isAbsolutePath(valeur);
}

QStringList LignesFichier(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    QStringList lignes;
    for (const QByteArray& brute : fichier.readAll().split('\n')) {
        QByteArray ligne = brute;
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        lignes.append(DepuisWindows1252(ligne).trimmed());
    }
    // A file that ends with CR LF leaves one empty piece behind: not a line.
    if (!lignes.isEmpty() && lignes.constLast().isEmpty())
        lignes.removeLast();
    return lignes;
}

void LirePlacement(const QStringList& lignes, double largeurEcran, double hauteurEcran)
{
    Parametres& p = LesParametres();
    if (lignes.size() < 10)
        return;
    double etat = 2;
    if (!LireNombre(lignes[9], &etat) || etat == 1 || (etat != 0 && etat != 2))
        etat = 2;
    p.EtatFenetre = static_cast<int>(etat);

    double geometrie[4];
    bool lue[4];
    for (int i = 0; i < 4; ++i)
        lue[i] = 10 + i < lignes.size() && LireNombre(lignes[10 + i], &geometrie[i]);
    const PlacementFenetre placement{geometrie[0] < 0 ? 0 : geometrie[0], geometrie[1] < 0 ? 0 : geometrie[1],
                                     geometrie[2], geometrie[3]};
    if (p.EtatFenetre != 0) {
        // Not applied, but kept: the window goes back there when it is
        // restored, and the settings written at once do not lose it.
        if (lue[0] && lue[1] && lue[2] && lue[3] && placement.EstValide()) {
            p.Gauche = placement.gauche;
            p.Haut = placement.haut;
            p.Largeur = placement.largeur;
            p.Hauteur = placement.hauteur;
        }
        return;
    }
    if (lue[0])
        p.Gauche = placement.gauche;
    if (lue[1])
        p.Haut = placement.haut;
    // A size of 0 (what a first run used to store) is no size.
    if (lue[2] && placement.largeur > 0)
        p.Largeur = placement.largeur;
    if (lue[3] && placement.hauteur > 0)
        p.Hauteur = placement.hauteur;
    if (p.Gauche + p.Largeur > largeurEcran || p.Haut + p.Hauteur > hauteurEcran)
        p.EtatFenetre = 2;
}

QString NettoyerLigne(QString valeur)
{
    valeur.remove(QLatin1Char('\r'));
    valeur.remove(QLatin1Char('\n'));
    return valeur;
}

} // namespace

QString TexteAjuste(const QString& texte, int longueur)
{
    return texte.left(longueur).leftJustified(longueur, QLatin1Char(' '));
}

void LireFichierParametres(double largeurEcran, double hauteurEcran)
{
    Parametres& p = LesParametres();
    const QStringList lignes = LignesFichier(p.FichierParametres);
    const auto ligne = [&lignes](int n, QString* valeur) {
        if (n > lignes.size())
            return false;
        *valeur = lignes[n - 1];
        return true;
    };

    QString v;
    if (ligne(1, &v))
        p.PoliceImpression = v;
    if (ligne(2, &v))
        LeDossier().SuffixeDossier = v;
    for (int i = 0; i < 3; ++i)
        if (ligne(3 + i, &v))
            p.SymbolesMonnaie.replace(3 * i, 3, TexteAjuste(v, 3));
    if (ligne(6, &v))
        p.MotDePasseAcces = v.toUpper();
    if (ligne(7, &v))
        p.OptionsAffichage = TexteAjuste(v, 2);
    if (ligne(8, &v) && CheminAbsolu(v))
        p.EmplacementDossiers = AvecSeparateur(v);
    if (ligne(9, &v) && CheminAbsolu(v))
        p.EmplacementExportations = AvecSeparateur(v);
    LirePlacement(lignes, largeurEcran, hauteurEcran);
}

bool EcrireParametres()
{
    const Parametres& p = LesParametres();
    const QString symboles = TexteAjuste(p.SymbolesMonnaie, 9);
    const QStringList lignes = {
        p.PoliceImpression,
        LeDossier().SuffixeDossier,
        symboles.mid(0, 3),
        symboles.mid(3, 3),
        symboles.mid(6, 3),
        p.MotDePasseAcces,
        p.OptionsAffichage,
        p.EmplacementDossiers,
        p.EmplacementExportations,
        QString::number(p.EtatFenetre),
        QString::number(qRound64(p.Gauche)),
        QString::number(qRound64(p.Haut)),
        QString::number(qRound64(p.Largeur)),
        QString::number(qRound64(p.Hauteur)),
    };
    QByteArray contenu;
    for (const QString& ligne : lignes)
        contenu += VersWindows1252(NettoyerLigne(ligne)) + "\r\n";
    // The file may hold the password: only its owner reads it.
    return RemplacerFichier(p.FichierParametres, contenu, nullptr, true);
}
