#include "noyau/common/Demarrage.h"

#include "Version.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/shell/PlacementParametres.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString Ajuster(const QString& texte, int longueur)
{
    return texte.left(longueur).leftJustified(longueur, QLatin1Char(' '));
}

// Locations come back from the settings file only as absolute paths: anything
// else would be taken relative to wherever the program was started.
bool CheminAbsolu(const QString& valeur)
{
    return !valeur.isEmpty() && QDir::isAbsolutePath(valeur);
}

bool LireGeometrie(const QString& valeur, double* resultat)
{
    return LireNombre(valeur, resultat);
}

void LireFichierParametres(double largeurEcran, double hauteurEcran)
{
    Parametres& p = LesParametres();
    QFile fichier(p.FichierParametres);
    if (!fichier.open(QIODevice::ReadOnly))
        return;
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
            p.SymbolesMonnaie.replace(3 * i, 3, Ajuster(v, 3));
    if (ligne(6, &v))
        p.MotDePasseAcces = v.toUpper();
    if (ligne(7, &v))
        p.OptionsAffichage = Ajuster(v, 2);
    if (ligne(8, &v) && CheminAbsolu(v))
        p.EmplacementDossiers = AvecSeparateur(v);
    if (ligne(9, &v) && CheminAbsolu(v))
        p.EmplacementExportations = AvecSeparateur(v);

    if (!ligne(10, &v))
        return;
    double etat = 2;
    if (!LireNombre(v, &etat) || etat == 1 || (etat != 0 && etat != 2))
        etat = 2;
    p.EtatFenetre = static_cast<int>(etat);

    double geometrie[4];
    bool lue[4];
    for (int i = 0; i < 4; ++i)
        lue[i] = ligne(11 + i, &v) && LireGeometrie(v, &geometrie[i]);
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

// Moves a folder or file, errors ignored: start-up goes on whatever happens.
void DeplacerSansErreur(const QString& source, const QString& cible)
{
    if (QFileInfo::exists(cible))
        return;
    QDir().rename(source, cible);
}

} // namespace

QString CheminDossierSpecial(int identifiant)
{
    return identifiant == kDossierDocuments ? DossierDocumentsUtilisateur() : QString();
}

double TexteEnDouble(const QString& texte)
{
    return NombreOuZero(texte);
}

QString TexteVersion()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(MIRTO_VERSION_MAJEURE)
        .arg(MIRTO_VERSION_MINEURE)
        .arg(MIRTO_VERSION_REVISION);
}

void InitialiserApplication(double largeurEcran, double hauteurEcran)
{
    Parametres& p = LesParametres();
    Session& s = LaSession();

    // Data root at the root of the program's drive.
    const QString racine = RacineProgramme();
    p.CheminDonnees = racine + QLatin1String(kNomDonnees);

    const QString documents = CheminDossierSpecial(kDossierDocuments);
    p.EmplacementExportations = AvecSeparateur(documents);

    // Older installations kept their documents in "Ma gestion".
    if (!documents.isEmpty() && QFileInfo(documents + QStringLiteral("/Ma gestion")).isDir())
        DeplacerSansErreur(documents + QStringLiteral("/Ma gestion"), p.EmplacementExportations + QStringLiteral("Gestion"));

    QDir().mkpath(p.CheminDonnees);
    QDir().mkpath(p.CheminDonnees + QLatin1Char('/') + QLatin1String(kNomModeles));
    p.CheminModeles = p.CheminDonnees + QLatin1Char('/') + QLatin1String(kNomModeles) + QLatin1Char('/');

    // The installed model files replace the copies at every start. Each copy
    // goes through a temporary file, so a failed copy never leaves a
    // truncated model; a model missing beside the program is simply skipped.
    for (const char* nom : kFichiersModeles) {
        const QString source = DossierProgramme() + QLatin1Char('/') + QLatin1String(nom);
        if (QFileInfo(source).isFile())
            CopierFichierDurable(source, p.CheminModeles + QLatin1String(nom));
    }

    p.FichierParametres = p.CheminDonnees + QLatin1Char('/') + QLatin1String(kNomParametres);

    // Dossiers of an older installation lay beside the program.
    const QDir programme(DossierProgramme());
    for (const QString& nom : programme.entryList({QStringLiteral("MIRTO-PC.???")}, QDir::AllEntries | QDir::NoDotAndDotDot))
        DeplacerSansErreur(programme.filePath(nom), p.CheminDonnees + QLatin1Char('/') + nom);

    s.DrapeauxSaisie = QStringLiteral("NNNNNN");
    s.FichierAide = DossierProgramme() + QStringLiteral("/VADAVIRI.CHM");
    s.DateDuJour = FormaterDate(LHorloge().Maintenant().date());
    p.SymbolesMonnaie = Ajuster(LireMessage(25), 9);

    s.SMICHoraireDefaut = TexteEnDouble(LireMessage(1));
    s.PlafondSSDefaut = TexteEnDouble(LireMessage(2));
    s.HoraireMensuelDefaut = TexteEnDouble(LireMessage(3));
    s.PlafondSSJourDefaut = TexteEnDouble(LireMessage(4));
    for (int i = 0; i < 16; ++i)
        s.BaremeFormateursDefaut[i] = TexteEnDouble(LireMessage(i + 5));

    p.PoliceImpression = QStringLiteral("Arial");
    p.MotDePasseAcces.clear();
    p.OptionsAffichage = QStringLiteral("OO");
    p.EmplacementDossiers = racine;
    p.EtatFenetre = 2;

    if (!QFileInfo::exists(p.FichierParametres))
        RemplacerFichier(p.FichierParametres, QByteArray(), nullptr, true);
    LireFichierParametres(largeurEcran, hauteurEcran);
    if (p.SymbolesMonnaie.trimmed().isEmpty())
        p.SymbolesMonnaie = Ajuster(LireMessage(25), 9);

    VerifierDossierGestion();
    EcrireParametres();
}

bool EcrireParametres()
{
    const Parametres& p = LesParametres();
    const QString symboles = Ajuster(p.SymbolesMonnaie, 9);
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

void FermerTousLesFichiers()
{
    FermerFichiersDossier();
}

void VerifierDossierGestion()
{
    Parametres& p = LesParametres();
    // A documents root chosen as the "Gestion" folder itself stands for its parent.
    QString racine = p.EmplacementExportations;
    while (racine.size() > 1 && racine.endsWith(QLatin1Char('/')))
        racine.chop(1);
    if (QFileInfo(racine).fileName().compare(QStringLiteral("Gestion"), Qt::CaseInsensitive) == 0)
        p.EmplacementExportations = AvecSeparateur(QFileInfo(racine).path());

    const auto creer = [&p]() {
        const QString gestion = p.EmplacementExportations + QStringLiteral("Gestion");
        return !p.EmplacementExportations.isEmpty() && QDir().mkpath(gestion) &&
               QDir().mkpath(gestion + QStringLiteral("/Corbeille"));
    };
    if (creer())
        return;
    const QString documents = CheminDossierSpecial(kDossierDocuments);
    LesDialogues().Message(QStringLiteral("Dossier des exportations"),
                           LireMessage(192, p.EmplacementExportations, documents), IconeMessage::Critique);
    p.EmplacementExportations = AvecSeparateur(documents);
    creer();
}
