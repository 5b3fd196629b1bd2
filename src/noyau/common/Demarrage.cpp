/*
 * Prepares the program's folders and session values at start-up and keeps the documents' output
 * root usable. InitialiserApplication fixes the data and model folders, then moves what older
 * installations left behind. It fills defaults from the text catalogue and fixed values, and only
 * then reads the settings file. Last, it checks the output root and writes the settings back. The
 * smaller functions are helpers that this sequence and other modules call.
 */
#include "noyau/common/Demarrage.h"

#include "Version.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichierParametres.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Nombres.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Moves a folder or file, errors ignored: start-up goes on whatever happens.
void DeplacerSansErreur(const QString& source, const QString& cible)
{
    // An existing target is never overwritten: the move is skipped, and a failed rename leaves the
    // source where it was.
    if (QFileInfo::exists(cible))
        return;
    QDir().rename(source, cible);
}

} // namespace

// Any identifier other than kDossierDocuments gives an empty path.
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
    // Every path below the data root is built from this value, so it is set first.
    p.CheminDonnees = racine + QLatin1String(kNomDonnees);

    const QString documents = CheminDossierSpecial(kDossierDocuments);
    p.EmplacementExportations = AvecSeparateur(documents);

    // Older installations kept their documents in "Ma gestion".
    if (!documents.isEmpty() && QFileInfo(documents + QStringLiteral("/Ma gestion")).isDir())
        DeplacerSansErreur(documents + QStringLiteral("/Ma gestion"), p.EmplacementExportations + QStringLiteral("Gestion"));

    // mkpath creates the data root and the models folder with any missing parents; failures are
    // not checked here.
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
    // Each entry, file or folder, named MIRTO-PC. with a three-character extension moves into the
    // data root, unless one of that name is already there.
    for (const QString& nom : programme.entryList({QStringLiteral("MIRTO-PC.???")}, QDir::AllEntries | QDir::NoDotAndDotDot))
        DeplacerSansErreur(programme.filePath(nom), p.CheminDonnees + QLatin1Char('/') + nom);

    s.DrapeauxSaisie = QStringLiteral("NNNNNN");
    s.FichierAide = DossierProgramme() + QLatin1Char('/') + QLatin1String(kFichierAide);
    s.DateDuJour = FormaterDate(LHorloge().Maintenant().date());
    // Nine characters, three labels of three each; filled again below if the settings leave it
    // blank.
    p.SymbolesMonnaie = TexteAjuste(LireMessage(TextesDemarrage::SymbolesMonnaie), 9);

    s.SMICHoraireDefaut = TexteEnDouble(LireMessage(TextesDemarrage::SMICHoraire));
    s.PlafondSSDefaut = TexteEnDouble(LireMessage(TextesDemarrage::PlafondSS));
    s.HoraireMensuelDefaut = TexteEnDouble(LireMessage(TextesDemarrage::HoraireMensuel));
    s.PlafondSSJourDefaut = TexteEnDouble(LireMessage(TextesDemarrage::PlafondSSJour));
    // Texts BaremeFormateurs to BaremeFormateurs + 15 fill the sixteen default scale values in
    // order.
    for (int i = 0; i < TextesDemarrage::NombreBaremeFormateurs; ++i)
        s.BaremeFormateursDefaut[i] = TexteEnDouble(LireMessage(TextesDemarrage::BaremeFormateurs + i));

    p.PoliceImpression = QStringLiteral("Arial");
    p.MotDePasseAcces.clear();
    p.OptionsAffichage = QStringLiteral("OO");
    p.EmplacementDossiers = racine;
    p.EtatFenetre = 2;

    // A missing settings file is first created empty, so the reading below always has a file to
    // open.
    if (!QFileInfo::exists(p.FichierParametres))
        RemplacerFichier(p.FichierParametres, QByteArray(), nullptr, true);
    LireFichierParametres(largeurEcran, hauteurEcran);
    if (p.SymbolesMonnaie.trimmed().isEmpty())
        p.SymbolesMonnaie = TexteAjuste(LireMessage(TextesDemarrage::SymbolesMonnaie), 9);

    // The output root checked here is the one left after the settings are read, and the settings
    // are then written back with whatever the check changed.
    VerifierDossierGestion();
    EcrireParametres();
}

void FermerTousLesFichiers()
{
    FermerFichiersDossier();
}

void VerifierDossierGestion()
{
    Parametres& p = LesParametres();
    // A documents root chosen as the "Gestion" folder itself stands for its parent.
    const QString racine = SansSeparateurFinal(p.EmplacementExportations);
    // Example: a root ending in "Docs/Gestion/" is trimmed to "Docs/Gestion", whose name is
    // Gestion, and becomes "Docs/", so Gestion is not nested inside Gestion.
    if (QFileInfo(racine).fileName().compare(QStringLiteral("Gestion"), Qt::CaseInsensitive) == 0)
        p.EmplacementExportations = AvecSeparateur(QFileInfo(racine).path());

    // An empty root counts as a failure; otherwise a single call asks for Gestion/Corbeille under
    // the root.
    const auto creer = [&p]() {
        const QString gestion = p.EmplacementExportations + QStringLiteral("Gestion");
        return !p.EmplacementExportations.isEmpty() && CreerDossierPrive(gestion + QStringLiteral("/Corbeille"));
    };
    if (creer())
        return;
    const QString documents = CheminDossierSpecial(kDossierDocuments);
    // The message names the chosen root and the documents folder. The root then falls back to the
    // documents folder, and creation is tried once more with its result unchecked.
    LesDialogues().Message(QStringLiteral("Dossier des exportations"),
                           LireMessage(TextesDemarrage::DossierExportationsImpossible, p.EmplacementExportations, documents), IconeMessage::Critique);
    p.EmplacementExportations = AvecSeparateur(documents);
    creer();
}
