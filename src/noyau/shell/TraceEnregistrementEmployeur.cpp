#include "noyau/shell/TraceEnregistrementEmployeur.h"

#include "noyau/common/DossiersSortie.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/ParametresEmployeur.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

const QByteArray kEnteteTrace = QByteArrayLiteral("MIRTO Duvu - enregistrement des parametres de l'employeur - 1");

QString NomFichier(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

// ---- The trace as bytes: one line a field, records in hex, and a digest
// of all that comes before it as its last line, so that a trace cut short
// or damaged is never taken for a whole one.

QByteArray Empreinte(const QByteArray& octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex();
}

QByteArray Nombres(const ValeursLegales& v)
{
    QByteArray ligne;
    for (double x : {v.PlafondSS, v.SMICHoraire, v.HoraireMensuel})
        ligne += ' ' + QByteArray::number(x, 'g', 17);
    return ligne;
}

bool LireHex(const QByteArray& hex, QByteArray* octets)
{
    if (hex.size() % 2 != 0)
        return false;
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    *octets = QByteArray::fromHex(hex);
    return true;
}

bool LireValeur(const QByteArray& texte, double* v)
{
    bool ok = false;
    *v = texte.toDouble(&ok);
    return ok && std::isfinite(*v);
}

bool LireEntier(const QByteArray& texte, qint64 minimum, qint64 maximum, qint64* n)
{
    bool ok = false;
    *n = texte.toLongLong(&ok);
    return ok && *n >= minimum && *n <= maximum;
}

// One record line: "enregistrement <file> <record> <before or -> <after>".
bool LireChangement(const QByteArray& ligne, bool premier, ChangementEnregistrement* c)
{
    const QList<QByteArray> champs = ligne.split(' ');
    qint64 fichier = 0;
    if (champs.size() != 5 || champs[0] != "enregistrement" || !LireEntier(champs[1], 1, 49, &fichier)
        || !LireEntier(champs[2], 1, kMaxEnregistrements16, &c->numero))
        return false;
    c->fichier = static_cast<int>(fichier);
    // The employer's record comes first and alone; funds and line types
    // follow, each as it stood.
    const bool employeur = c->fichier == kFichierAssociation;
    if (employeur != premier || (employeur && c->numero != 1)
        || (!employeur && c->fichier != kFichierCaisses && c->fichier != kFichierCotisations))
        return false;
    const int longueur = LongueurEnregistrement(c->fichier);
    if (champs[3] == "-")
        c->avant.clear();
    else if (!LireHex(champs[3], &c->avant) || c->avant.size() != longueur)
        return false;
    if (c->avant.isEmpty() && !employeur)
        return false;
    return LireHex(champs[4], &c->apres) && c->apres.size() == longueur;
}

// ---- Bringing the records to what the save makes them.

// What this pass or an earlier one wrote to file `numero`, made sure of on
// disk. The employer file is closed once its record is sure, as always.
bool Confirmer(int numero, IncidentTrace* incident)
{
    FichierEnregistrements* f = FichierDossierOuvert(numero);
    if (!f)
        return false;
    if (!f->Synchroniser()) {
        *incident = {TextesFichiers::EcritureNonConfirmee, NomFichier(f->Chemin()), f->Erreur(),
                     IconeMessage::Exclamation};
        return false;
    }
    return numero != kFichierAssociation || FermerFichier(numero);
}

enum class EtatEmployeur { AEcrire, Fait, Modifie };

QByteArray Saisie(const QByteArray& employeur)
{
    EnrAssociation saisie;
    CopierChampsSaisis(EnrAssociation::Decoder(employeur), saisie);
    return saisie.Encoder();
}

// The employer's record is compared on the fields the window writes: the
// others (the user stamp of each opening, the trainers' table) may have
// changed since without touching the save.
EtatEmployeur Comparer(const ChangementEnregistrement& c, const QByteArray& actuel)
{
    if (actuel.isEmpty())
        return c.avant.isEmpty() ? EtatEmployeur::AEcrire : EtatEmployeur::Modifie;
    if (Saisie(actuel) == Saisie(c.apres))
        return EtatEmployeur::Fait;
    if (!c.avant.isEmpty() && Saisie(actuel) == Saisie(c.avant))
        return EtatEmployeur::AEcrire;
    return EtatEmployeur::Modifie;
}

// The employer's record brought to the save's fields and made sure of.
// `modifie`: it holds values that are neither those the save started from
// nor its own, and nothing of the save may be carried over.
bool AppliquerEmployeur(const ChangementEnregistrement& c, bool* modifie, IncidentTrace* incident)
{
    QByteArray actuel;
    if (!LireEnregistrementActuel(kFichierAssociation, 1, &actuel)) {
        FermerFichier(kFichierAssociation);
        return false;
    }
    const EtatEmployeur etat = Comparer(c, actuel);
    *modifie = etat == EtatEmployeur::Modifie;
    if (*modifie)
        return FermerFichier(kFichierAssociation);
    const EnrAssociation apres = EnrAssociation::Decoder(c.apres);
    if (etat == EtatEmployeur::AEcrire) {
        QByteArray nouveau = c.apres;
        if (!actuel.isEmpty()) {
            EnrAssociation e = EnrAssociation::Decoder(actuel);
            CopierChampsSaisis(apres, e);
            nouveau = e.Encoder();
        }
        if (!EcrireEnregistrements(kFichierAssociation, 1, nouveau))
            return false;
    }
    CopierChampsSaisis(apres, LeDossier().DossierCourant);
    return Confirmer(kFichierAssociation, incident);
}

// The output folder's name as the save found it: after the record it
// started from, or after the blank record a new dossier starts with.
QString NomDossierSortieAvant(const ChangementEnregistrement& employeur, const QString& suffixe)
{
    if (employeur.avant.isEmpty())
        return NomDossierSortie(QString::fromLatin1(kNomNouveauDossier), QString(), suffixe);
    const EnrAssociation avant = EnrAssociation::Decoder(employeur.avant);
    return NomDossierSortie(avant.Nom, avant.CodePostal, suffixe);
}

// The output folder follows the employer's new name; a folder of that name
// that exists already keeps both as they are. A trace can come with a
// duplicate or a restore under another suffix: the folder it names is then
// another dossier's, which keeps its name, and this dossier only gets its
// own.
bool RenommerDossierSortie(const TraceEnregistrement& t)
{
    const QString& suffixe = LeDossier().SuffixeDossier;
    const ChangementEnregistrement& employeur = t.changements.first();
    const EnrAssociation apres = EnrAssociation::Decoder(employeur.apres);
    const QString nom = NomDossierSortie(apres.Nom, apres.CodePostal, suffixe);
    const QString nouveau = CheminDossierSortie(nom);
    const QFileInfo ancien(t.ancienDossierSortie);
    if (!t.ancienDossierSortie.isEmpty() && t.ancienDossierSortie != nouveau
        && ancien.fileName() == NomDossierSortieAvant(employeur, suffixe) && ancien.isDir()) {
        // A run stopped by the fault injection renames nothing more.
        if (!InjectionPannes::AutoriserEcriture())
            return false;
        QDir().rename(t.ancienDossierSortie, nouveau);
    }
    CreerDossiersSortie(nom);
    return true;
}

bool SupprimerTrace(IncidentTrace* incident)
{
    const QString chemin = CheminTraceEnregistrement();
    const auto echec = [&](const QString& cause) {
        *incident = {TextesFichiers::EcritureImpossible, NomFichier(chemin), cause, IconeMessage::Critique};
        return false;
    };
    if (!InjectionPannes::AutoriserEcriture())
        return echec(QStringLiteral("écriture interrompue"));
    if (::unlink(QFile::encodeName(chemin).constData()) != 0 && errno != ENOENT)
        return echec(TexteErreurSysteme(errno));
    // Not confirmed, the trace may come back after a power cut: it then
    // finds every record done and goes again.
    SynchroniserDossier(QFileInfo(chemin).absolutePath());
    return true;
}

enum class Lecture { Absente, Lue, Illisible, Endommagee };

Lecture LireTrace(TraceEnregistrement* t, QString* raison)
{
    if (LeDossier().CheminDossier.isEmpty())
        return Lecture::Absente;
    QFile f(CheminTraceEnregistrement());
    if (!f.exists())
        return Lecture::Absente;
    if (!f.open(QIODevice::ReadOnly)) {
        *raison = f.errorString();
        return Lecture::Illisible;
    }
    if (f.size() > kTailleMaxTraceEnregistrement) {
        *raison = QStringLiteral("fichier trop long");
        return Lecture::Endommagee;
    }
    const QByteArray octets = f.read(kTailleMaxTraceEnregistrement + 1);
    if (f.error() != QFileDevice::NoError) {
        *raison = f.errorString();
        return Lecture::Illisible;
    }
    return DecoderTrace(octets, t, raison) ? Lecture::Lue : Lecture::Endommagee;
}

} // namespace

QString CheminTraceEnregistrement()
{
    return CheminTableDossier(QString::fromLatin1(kTableTraceEnregistrement));
}

QByteArray EncoderTrace(const TraceEnregistrement& t)
{
    QByteArray corps = kEnteteTrace + '\n';
    corps += "valeurs" + Nombres(t.avant) + Nombres(t.apres) + '\n';
    corps += "sortie " + (t.ancienDossierSortie.isEmpty() ? QByteArray("-") : t.ancienDossierSortie.toUtf8().toHex())
        + '\n';
    for (const ChangementEnregistrement& c : t.changements)
        corps += "enregistrement " + QByteArray::number(c.fichier) + ' ' + QByteArray::number(c.numero) + ' '
            + (c.avant.isEmpty() ? QByteArray("-") : c.avant.toHex()) + ' ' + c.apres.toHex() + '\n';
    return corps + "controle " + Empreinte(corps) + '\n';
}

bool DecoderTrace(const QByteArray& octets, TraceEnregistrement* trace, QString* raison)
{
    const auto refus = [raison](const char* cause) {
        *raison = QString::fromLatin1(cause);
        return false;
    };
    if (!octets.endsWith('\n'))
        return refus("fichier incomplet");
    const qsizetype debutControle = octets.lastIndexOf('\n', octets.size() - 2) + 1;
    const QByteArray corps = octets.left(debutControle);
    if (octets.mid(debutControle) != "controle " + Empreinte(corps) + '\n')
        return refus("fichier incomplet ou endommagé");
    QList<QByteArray> lignes = corps.split('\n');
    lignes.removeLast();   // after the last line break
    if (lignes.size() < 4 || lignes[0] != kEnteteTrace)
        return refus("format inconnu");
    TraceEnregistrement t;
    const QList<QByteArray> valeurs = lignes[1].split(' ');
    if (valeurs.size() != 7 || valeurs[0] != "valeurs")
        return refus("valeurs légales illisibles");
    double* const cibles[] = {&t.avant.PlafondSS, &t.avant.SMICHoraire, &t.avant.HoraireMensuel,
                              &t.apres.PlafondSS, &t.apres.SMICHoraire, &t.apres.HoraireMensuel};
    for (int i = 0; i < 6; ++i)
        if (!LireValeur(valeurs[i + 1], cibles[i]))
            return refus("valeurs légales illisibles");
    const QList<QByteArray> sortie = lignes[2].split(' ');
    QByteArray dossierSortie;
    if (sortie.size() != 2 || sortie[0] != "sortie" || (sortie[1] != "-" && !LireHex(sortie[1], &dossierSortie)))
        return refus("dossier de sortie illisible");
    t.ancienDossierSortie = QString::fromUtf8(dossierSortie);
    QSet<QPair<int, qint64>> vus;
    for (qsizetype i = 3; i < lignes.size(); ++i) {
        ChangementEnregistrement c;
        if (!LireChangement(lignes[i], i == 3, &c) || vus.contains({c.fichier, c.numero}))
            return refus("enregistrement illisible");
        vus.insert({c.fichier, c.numero});
        t.changements.append(c);
    }
    *trace = t;
    return true;
}

EcritureTrace EcrireTrace(const TraceEnregistrement& t, QString* erreur)
{
    bool remplace = false;
    if (RemplacerFichier(CheminTraceEnregistrement(), EncoderTrace(t), erreur, true, &remplace))
        return EcritureTrace::Ecrite;
    return remplace ? EcritureTrace::NonConfirmee : EcritureTrace::NonEcrite;
}

bool LireEnregistrementActuel(int fichier, qint64 numero, QByteArray* octets)
{
    octets->clear();
    if (!FichierDossierOuvert(fichier))
        return false;
    if (numero > NombreEnregistrementsDossier(fichier))
        return true;
    return LireEnregistrement(fichier, numero, octets);
}

bool AppliquerTrace(const TraceEnregistrement& t, bool avecFichier, QList<ChangementEnregistrement>* nonReportes,
                    IncidentTrace* incident)
{
    nonReportes->clear();
    bool employeurModifie = false;
    if (!AppliquerEmployeur(t.changements.first(), &employeurModifie, incident))
        return false;
    if (employeurModifie) {
        *nonReportes = t.changements;
        return !avecFichier || SupprimerTrace(incident);
    }
    if (!RenommerDossierSortie(t))
        return false;
    QSet<int> fichiers;
    for (qsizetype i = 1; i < t.changements.size(); ++i) {
        const ChangementEnregistrement& c = t.changements[i];
        QByteArray actuel;
        if (!LireEnregistrementActuel(c.fichier, c.numero, &actuel))
            return false;
        fichiers.insert(c.fichier);
        if (actuel == c.apres)
            continue;
        if (actuel != c.avant) {
            nonReportes->append(c);
            continue;
        }
        if (!EcrireEnregistrements(c.fichier, c.numero, c.apres))
            return false;
    }
    for (int numero : {kFichierCaisses, kFichierCotisations})
        if (fichiers.contains(numero) && !Confirmer(numero, incident))
            return false;
    return !avecFichier || SupprimerTrace(incident);
}

TerminaisonTrace TerminerTrace()
{
    TerminaisonTrace r;
    const Lecture lecture = LireTrace(&r.trace, &r.raison);
    if (lecture == Lecture::Absente)
        return r;
    if (lecture != Lecture::Lue) {
        r.fin = FinTrace::Illisible;
        r.endommagee = lecture == Lecture::Endommagee;
        if (r.endommagee)
            SupprimerTrace(&r.incident);
        return r;
    }
    r.fin = AppliquerTrace(r.trace, true, &r.nonReportes, &r.incident) ? FinTrace::Terminee : FinTrace::NonTerminee;
    return r;
}
