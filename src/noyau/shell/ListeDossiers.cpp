#include "noyau/shell/ListeDossiers.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/Nombres.h"
#include "noyau/shell/RestesInterrompus.h"
#include "noyau/shell/Sauvegarde.h"
#include "noyau/shell/VerrouDossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <iterator>

namespace {

const QRegularExpression& MotifDossier()
{
    static const QRegularExpression motif(QStringLiteral("^MIRTO-PC\\.([A-Za-z0-9]{3})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return motif;
}

// The sample archive goes through the checks and the extraction of a
// restore: it sits beside the program, where anyone may have replaced it.
bool DeballerParArchive(const QString& archive, const QString&)
{
    const QString suffixe = QFileInfo(archive).completeBaseName().mid(int(std::size(kPrefixeDossier)) - 1);
    return DeballerArchiveDossier(archive, suffixe);
}

DeballageExemple& Deballage()
{
    static DeballageExemple deballage = DeballerParArchive;
    return deballage;
}

// An employer file left empty by a creation that never finished: removed,
// under the dossier's lock so that a copy creating it now keeps it.
void RetirerDossierVide(const QString& dossier, const QString& employeur)
{
    VerrouDossier verrou;
    if (verrou.Prendre(dossier) != VerrouDossier::Etat::Pris)
        return;
    if (QFileInfo(employeur).size() != 0)
        return;
    QFile::remove(employeur);
    QFile::remove(ResoudreCasse(dossier + QLatin1String(kNomVerrou)));
    verrou.Liberer();
    QDir().rmdir(dossier);   // only when nothing else is left in it
}

} // namespace

bool LireEmployeur(const QString& chemin, EnrAssociation* employeur)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() == 0)
        return false;
    *employeur = EnrAssociation::Decoder(fichier.read(EnrAssociation::Longueur));
    return true;
}

bool EstSuffixeValide(const QString& suffixe)
{
    if (suffixe.size() != 3)
        return false;
    for (const QChar c : suffixe)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

QString CheminDossierSuffixe(const QString& cheminDonnees, const QString& suffixe)
{
    return AvecSeparateur(ResoudreCasse(SansSeparateurFinal(cheminDonnees) + QLatin1Char('/') +
                                        QLatin1String(kPrefixeDossier) + suffixe));
}

void DesignerDossier(const QString& suffixe)
{
    EtatDossier& d = LeDossier();
    if (!EstSuffixeValide(suffixe)) {
        d.SuffixeDossier.clear();
        d.CheminDossier.clear();
        return;
    }
    d.SuffixeDossier = suffixe.toUpper();
    d.CheminDossier = CheminDossierSuffixe(LesParametres().CheminDonnees, d.SuffixeDossier);
}

QString TexteAcces(double dateDernierAcces, const QDateTime& maintenant)
{
    if (dateDernierAcces == 0)
        return QString();
    const QDateTime acces = DepuisDateOle(dateDernierAcces);
    if (!acces.isValid())
        return QString();
    if (acces.date() == maintenant.date())
        return acces.toString(QStringLiteral("H:mm")).replace(QLatin1Char(':'), QLatin1Char('h'));
    const QLocale francais(QLocale::French, QLocale::France);
    if (acces.date().year() == maintenant.date().year())
        return francais.toString(acces.date(), QStringLiteral("d MMM"));
    return francais.toString(acces.date(), QStringLiteral("d MMM yyyy"));
}

QList<DossierListe> ListerDossiers(const QString& cheminDonnees, const QDateTime& maintenant)
{
    QList<DossierListe> liste;
    const QDir donnees(cheminDonnees);
    if (!donnees.exists())
        return liste;
    // A run stopped by a crash is mended before the dossiers are counted.
    RangerRestesDossiers(cheminDonnees, DebutExecutionProgramme());
    RangerRestesSorties(DebutExecutionProgramme());
    QStringList noms = donnees.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& nom : noms) {
        const QRegularExpressionMatch m = MotifDossier().match(nom);
        if (!m.hasMatch())
            continue;
        const QString suffixe = m.captured(1).toUpper();
        bool present = false;
        for (const DossierListe& d : liste)
            present = present || d.Suffixe == suffixe;
        if (present)
            continue;
        const QString dossier = AvecSeparateur(donnees.filePath(nom));
        const QString employeur = ResoudreCasse(dossier + NomTableFichier(kFichierAssociation) + suffixe);
        QFile fichier(employeur);
        if (!fichier.exists())
            continue;
        if (fichier.size() == 0) {
            RetirerDossierVide(dossier, employeur);
            continue;
        }
        EnrAssociation e;
        if (!LireEmployeur(employeur, &e))
            continue;
        DossierListe d;
        d.Suffixe = suffixe;
        d.Nom = ChampsEnr::SansBlancsFinals(e.Nom);
        d.CodePostal = ChampsEnr::SansBlancsFinals(e.CodePostal);
        d.Ville = d.CodePostal + QLatin1Char(' ') + ChampsEnr::SansBlancsFinals(e.Ville);
        d.Acces = TexteAcces(e.DateDernierAcces, maintenant);
        d.Dossier = dossier;
        liste.append(d);
    }
    return liste;
}

QString CheminDonneesDe(const QString& emplacement)
{
    return AvecSeparateur(emplacement) + QLatin1String(kNomDonnees);
}

QString EmplacementDepuisChoix(const QString& choisi)
{
    QString chemin = AvecSeparateur(choisi);
    const int position = chemin.indexOf(QLatin1String(kNomDonnees), 0, Qt::CaseInsensitive);
    if (position >= 0)
        chemin = chemin.left(position);
    return chemin;
}

bool VerifierDossierDonnees()
{
    Parametres& p = LesParametres();
    const QString ancien = p.EmplacementDossiers;
    if (!QDir().mkpath(p.CheminDonnees)) {
        p.EmplacementDossiers = RacineProgramme();
        p.CheminDonnees = CheminDonneesDe(p.EmplacementDossiers);
        QDir().mkpath(p.CheminDonnees);
    }
    if (p.EmplacementDossiers == ancien)
        return true;
    LesDialogues().Message(LaSession().TitreApplication,
                           LireMessage(TextesListe::EmplacementImpossible, ancien, p.EmplacementDossiers),
                           IconeMessage::Critique);
    return false;
}

bool PremierLancement(const QString& cheminDonnees, int nombreDossiers)
{
    return nombreDossiers == 0 &&
           SansSeparateurFinal(cheminDonnees) == SansSeparateurFinal(CheminDonneesDe(RacineProgramme()));
}

QString ArchiveDossierExemple(const QString& suffixeExemple)
{
    return DossierProgramme() + QLatin1Char('/') + QLatin1String(kPrefixeDossier) + suffixeExemple +
           QStringLiteral(".zip");
}

bool DeballerDossierExemple(const QString& suffixeExemple)
{
    const QString archive = ArchiveDossierExemple(suffixeExemple);
    if (!EstSuffixeValide(suffixeExemple) || !QFileInfo(archive).isFile() || !Deballage())
        return false;
    const QString donnees = LesParametres().CheminDonnees;
    return Deballage()(archive, donnees) &&
           QFileInfo(CheminDossierSuffixe(donnees, suffixeExemple.toUpper())).isDir();
}

DeballageExemple InstallerDeballageExemple(DeballageExemple deballage)
{
    auto ancien = std::move(Deballage());
    Deballage() = std::move(deballage);
    return ancien;
}
