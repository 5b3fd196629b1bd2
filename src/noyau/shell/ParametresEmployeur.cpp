#include "noyau/common/Catalogue.h"
#include "noyau/shell/ParametresEmployeur.h"

#include "noyau/common/DossiersSortie.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"
#include "noyau/shell/Completion.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/Propagation.h"

#include "noyau/platform/FichiersDurables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

struct Borne {
    ChampEmployeur champ;
    const QString* texte;
    double minimum;       // accepted from
    bool minimumExclu;
    double maximum;       // refused from
    int message;
};

} // namespace

bool ImporterModelesDossierVide()
{
    bool caisses = false;
    if (OuvrirFichier(kFichierCaisses) && LeDossier().NbCaisses == 0) {
        const QByteArray modele = FichiersModeles::Lire(FichiersModeles::Caisses(), EnrCaisse::Longueur);
        if (!modele.isEmpty() && EcrireEnregistrements(kFichierCaisses, 1, modele))
            caisses = true;
        OuvrirFichier(kFichierCaisses);
    }
    if (OuvrirFichier(kFichierCotisations) && LeDossier().NbCotisations == 0) {
        // Linked by the fund's code: a dossier that already had funds holds
        // them at other numbers than the model.
        const QList<EnrCaisse> caissesModeles = LireCaissesModeles();
        const QByteArray modele = FichiersModeles::Lire(FichiersModeles::Cotisations(), EnrCotisation::Longueur);
        QByteArray retenues;
        for (qsizetype n = 0; n < modele.size(); n += EnrCotisation::Longueur) {
            EnrCotisation c = EnrCotisation::Decoder(modele.constData() + n);
            const int caisse = CaisseDuDossier(caissesModeles, c.Caisse);
            if (ChampsEnr::SansBlancsFinals(c.Code).isEmpty() || caisse < 0)
                continue;
            c.Caisse = static_cast<qint16>(caisse);
            retenues.append(c.Encoder());
        }
        if (!retenues.isEmpty())
            EcrireEnregistrements(kFichierCotisations, 1, retenues);
        OuvrirFichier(kFichierCotisations);
    }
    return caisses;
}

RefusParametresEmployeur VerifierSaisieEmployeur(const SaisieEmployeur& s)
{
    using namespace TextesParametresEmployeur;
    const Borne bornes[] = {
        {ChampEmployeur::HoraireMensuel, &s.HoraireMensuel, 26, true, 208, HeuresRefusees},
        {ChampEmployeur::PlafondSS, &s.PlafondSS, 10, false, 100000, PlafondRefuse},
        {ChampEmployeur::PlafondSSJour, &s.PlafondSSJour, 10, false, 10000, PlafondJourRefuse},
        {ChampEmployeur::SMICHoraire, &s.SMICHoraire, 1, false, 1000, SMICRefuse},
    };
    for (const Borne& b : bornes) {
        double v = 0;
        if (!LireNombre(*b.texte, &v))
            return {b.champ, TextesCatalogue::BoiteValeurInvalide};
        if ((b.minimumExclu ? v <= b.minimum : v < b.minimum) || v >= b.maximum)
            return {b.champ, b.message};
    }
    return {};
}

QString DossierSortieExistant()
{
    const QString chemin = CheminDossierSortie(NomDossierSortie());
    return QFileInfo(chemin).isDir() ? chemin : QString();
}

ValeursLegales ValeursLegalesDossier()
{
    const EnrAssociation& d = LeDossier().DossierCourant;
    return {d.PlafondSS, d.SMICHoraire, d.HoraireMensuel};
}

namespace {

const QByteArray kEnteteTrace = QByteArrayLiteral("MIRTO Duvu - enregistrement des parametres de l'employeur - 1");
// Records named one by one to the clerk; the others are counted.
constexpr int kEnregistrementsNommes = 20;

const QString kFinLigne = QStringLiteral("\r\n");

// The fields the settings window writes, from Nom to SMICHoraire; the
// trainers' table, the data version and the user stamp belong to others.
void CopierSaisie(const EnrAssociation& de, EnrAssociation& vers)
{
    vers.Nom = de.Nom;
    vers.Adresse1 = de.Adresse1;
    vers.Adresse2 = de.Adresse2;
    vers.CodePostal = de.CodePostal;
    vers.Ville = de.Ville;
    vers.SIRET = de.SIRET;
    vers.CodeAPE = de.CodeAPE;
    vers.CaisseSS = de.CaisseSS;
    vers.HoraireMensuel = de.HoraireMensuel;
    vers.PlafondSS = de.PlafondSS;
    vers.PlafondSSJour = de.PlafondSSJour;
    vers.SMICHoraire = de.SMICHoraire;
}

QByteArray Saisie(const QByteArray& employeur)
{
    EnrAssociation saisie;
    CopierSaisie(EnrAssociation::Decoder(employeur), saisie);
    return saisie.Encoder();
}

void RemplirSaisie(const SaisieEmployeur& s, EnrAssociation& d)
{
    d.Nom = s.Nom;
    d.Adresse1 = s.Adresse1;
    d.Adresse2 = s.Adresse2;
    d.CodePostal = s.CodePostal;
    d.Ville = s.Ville;
    d.SIRET = s.SIRET;
    d.CodeAPE = s.CodeAPE;
    QString code = s.CaisseSS;
    d.CaisseSS = static_cast<qint16>(IndexCaisse(code));
    d.HoraireMensuel = NombreOuZero(s.HoraireMensuel);
    d.PlafondSS = NombreOuZero(s.PlafondSS);
    d.PlafondSSJour = NombreOuZero(s.PlafondSSJour);
    d.SMICHoraire = NombreOuZero(s.SMICHoraire);
}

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

// The record as its file holds it now; "" when it lies beyond the file's
// end. False when the file cannot be read (the record layer told why).
bool LireActuel(int fichier, qint64 numero, QByteArray* octets)
{
    octets->clear();
    if (!FichierDossierOuvert(fichier))
        return false;
    if (numero > NombreEnregistrementsDossier(fichier))
        return true;
    return LireEnregistrement(fichier, numero, octets);
}

// What this pass or an earlier one wrote to file `numero`, made sure of on
// disk; told as the record layer tells it when the disk does not confirm
// it. The employer file is closed once its record is sure, as always.
bool Confirmer(int numero)
{
    FichierEnregistrements* f = FichierDossierOuvert(numero);
    if (!f)
        return false;
    if (!f->Synchroniser()) {
        AfficherTexteCatalogue(TextesFichiers::EcritureNonConfirmee, NomFichier(f->Chemin()), f->Erreur(),
                               IconeMessage::Exclamation);
        return false;
    }
    return numero != kFichierAssociation || FermerFichier(numero);
}

QString Designation(const ChangementEnregistrement& c)
{
    switch (c.fichier) {
    case kFichierAssociation:
        return QStringLiteral("les paramètres de l'employeur");
    case kFichierCaisses: {
        const QString code = ChampsEnr::SansBlancsFinals(EnrCaisse::Decoder(c.apres).Code);
        return code.isEmpty() ? QStringLiteral("la caisse n° %1").arg(c.numero) : QStringLiteral("la caisse ") + code;
    }
    default: {
        const QString code = ChampsEnr::SansBlancsFinals(EnrCotisation::Decoder(c.apres).Code);
        return code.isEmpty() ? QStringLiteral("la ligne de bulletins n° %1").arg(c.numero)
                              : QStringLiteral("la ligne de bulletins ") + code;
    }
    }
}

enum class EtatEmployeur { AEcrire, Fait, Modifie };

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
bool AppliquerEmployeur(const ChangementEnregistrement& c, bool* modifie)
{
    QByteArray actuel;
    if (!LireActuel(kFichierAssociation, 1, &actuel)) {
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
            CopierSaisie(apres, e);
            nouveau = e.Encoder();
        }
        if (!EcrireEnregistrements(kFichierAssociation, 1, nouveau))
            return false;
    }
    CopierSaisie(apres, LeDossier().DossierCourant);
    return Confirmer(kFichierAssociation);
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

bool SupprimerTrace()
{
    const QString chemin = CheminTraceEnregistrement();
    const auto echec = [&chemin](const QString& cause) {
        AfficherTexteCatalogue(TextesFichiers::EcritureImpossible, NomFichier(chemin), cause, IconeMessage::Critique);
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

// Brings every record of the save to its new bytes, skipping those that
// hold them already and leaving those changed since (named in
// `nonReportes`), renames the output folder, makes it all sure on disk and
// removes the trace (`trace`). False when stopped by a failure (told): the
// trace stays for the next attempt.
bool Appliquer(const TraceEnregistrement& t, bool trace, QStringList* nonReportes)
{
    nonReportes->clear();
    bool employeurModifie = false;
    if (!AppliquerEmployeur(t.changements.first(), &employeurModifie))
        return false;
    if (employeurModifie) {
        for (const ChangementEnregistrement& c : t.changements)
            nonReportes->append(Designation(c));
        return !trace || SupprimerTrace();
    }
    if (!RenommerDossierSortie(t))
        return false;
    QSet<int> fichiers;
    for (qsizetype i = 1; i < t.changements.size(); ++i) {
        const ChangementEnregistrement& c = t.changements[i];
        QByteArray actuel;
        if (!LireActuel(c.fichier, c.numero, &actuel))
            return false;
        fichiers.insert(c.fichier);
        if (actuel == c.apres)
            continue;
        if (actuel != c.avant) {
            nonReportes->append(Designation(c));
            continue;
        }
        if (!EcrireEnregistrements(c.fichier, c.numero, c.apres))
            return false;
    }
    for (int numero : {kFichierCaisses, kFichierCotisations})
        if (fichiers.contains(numero) && !Confirmer(numero))
            return false;
    return !trace || SupprimerTrace();
}

QString DescriptionValeurs(const TraceEnregistrement& t)
{
    QStringList valeurs;
    const auto ajouter = [&valeurs](const QString& nom, double avant, double apres, const QString& motif) {
        if (ValeurLegaleChangee(avant, apres))
            valeurs << nom + QStringLiteral(" de ") + FormaterNombre(avant, motif) + QStringLiteral(" à ")
                    + FormaterNombre(apres, motif);
    };
    ajouter(QStringLiteral("plafond mensuel de sécurité sociale"), t.avant.PlafondSS, t.apres.PlafondSS,
            QStringLiteral("#,##0.00"));
    ajouter(QStringLiteral("SMIC horaire"), t.avant.SMICHoraire, t.apres.SMICHoraire, QStringLiteral("#,##0.00#"));
    ajouter(QStringLiteral("heures normales travaillées par mois"), t.avant.HoraireMensuel, t.apres.HoraireMensuel,
            QStringLiteral("##0.00"));
    if (valeurs.isEmpty())
        return QString();
    return kFinLigne + LireMessage(TextesEnregistrementEmployeur::ValeursConcernees, valeurs.join(QStringLiteral(", ")));
}

void SignalerNonReportes(const TraceEnregistrement& t, const QStringList& nonReportes)
{
    QStringList lignes;
    for (const QString& n : nonReportes.mid(0, kEnregistrementsNommes))
        lignes << QStringLiteral("- ") + n;
    if (nonReportes.size() > kEnregistrementsNommes)
        lignes << QStringLiteral("- et %1 autres").arg(nonReportes.size() - kEnregistrementsNommes);
    AfficherTexteCatalogue(TextesEnregistrementEmployeur::NonReportes, lignes.join(kFinLigne), DescriptionValeurs(t),
                           IconeMessage::Exclamation);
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

enum class Fin {
    SansTrace,
    Termine,
    Illisible,    // told; nothing could be carried over
    NonTermine,   // stopped by a failure (told); the trace stays
};
struct FinEnregistrement {
    Fin fin = Fin::SansTrace;
    TraceEnregistrement trace;
    QStringList nonReportes;
};

// Finishes the save whose trace is found. A trace that cannot be read is
// told; a damaged one is removed once told, since nothing can be done with
// it but check the records by hand.
FinEnregistrement TerminerTrace()
{
    FinEnregistrement r;
    QString raison;
    const Lecture lecture = LireTrace(&r.trace, &raison);
    if (lecture == Lecture::Absente)
        return r;
    if (lecture != Lecture::Lue) {
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::TraceIllisible, NomFichier(CheminTraceEnregistrement()),
                               raison, IconeMessage::Exclamation);
        if (lecture == Lecture::Endommagee)
            SupprimerTrace();
        r.fin = Fin::Illisible;
        return r;
    }
    if (!Appliquer(r.trace, true, &r.nonReportes)) {
        r.fin = Fin::NonTermine;
        return r;
    }
    if (!r.nonReportes.isEmpty())
        SignalerNonReportes(r.trace, r.nonReportes);
    r.fin = Fin::Termine;
    return r;
}

enum class EcritureTrace { Ecrite, NonEcrite, NonConfirmee };

EcritureTrace EcrireTrace(const TraceEnregistrement& t)
{
    const QString chemin = CheminTraceEnregistrement();
    QString erreur;
    bool remplace = false;
    if (RemplacerFichier(chemin, EncoderTrace(t), &erreur, true, &remplace))
        return EcritureTrace::Ecrite;
    if (!remplace) {
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::TraceNonEcrite, NomFichier(chemin), erreur,
                               IconeMessage::Exclamation);
        return EcritureTrace::NonEcrite;
    }
    // In place but not confirmed: the save has begun, and stops there as
    // for any write the disk did not confirm.
    AfficherTexteCatalogue(TextesFichiers::EcritureNonConfirmee, NomFichier(chemin), erreur, IconeMessage::Exclamation);
    return EcritureTrace::NonConfirmee;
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

bool EnregistrementEmployeurEnAttente()
{
    return !LeDossier().CheminDossier.isEmpty() && QFileInfo::exists(CheminTraceEnregistrement());
}

bool EnregistrerParametresEmployeur(const SaisieEmployeur& s, QString* ancienDossierSortie, ValeursLegales* ouverture)
{
    // A save begun before is finished first, from what it left; this one
    // then starts from the values it stored.
    const Fin avant = TerminerTrace().fin;
    if (avant == Fin::NonTermine)
        return false;
    if (avant != Fin::SansTrace) {
        *ouverture = ValeursLegalesDossier();
        *ancienDossierSortie = DossierSortieExistant();
    }

    EtatDossier& dossier = LeDossier();
    EnrAssociation nouveau = dossier.DossierCourant;
    RemplirSaisie(s, nouveau);
    TraceEnregistrement trace;
    trace.avant = *ouverture;
    trace.apres = {nouveau.PlafondSS, nouveau.SMICHoraire, nouveau.HoraireMensuel};
    QByteArray employeur;
    const bool lu = LireActuel(kFichierAssociation, 1, &employeur);
    FermerFichier(kFichierAssociation);
    if (!lu)
        return false;
    trace.changements.append({kFichierAssociation, 1, employeur, nouveau.Encoder()});
    // Every question is answered before anything is written.
    QList<ChangementEnregistrement> propagation;
    if (!PreparerPropagationDossier(trace.avant, trace.apres, &propagation))
        return false;
    trace.changements += propagation;
    const QString dossierSortie =
        CheminDossierSortie(NomDossierSortie(nouveau.Nom, nouveau.CodePostal, dossier.SuffixeDossier));
    if (!ancienDossierSortie->isEmpty() && *ancienDossierSortie != dossierSortie)
        trace.ancienDossierSortie = *ancienDossierSortie;

    // The employer's record alone is one write: a trace is needed when the
    // save is more than that.
    const bool avecTrace = !propagation.isEmpty() || !trace.ancienDossierSortie.isEmpty();
    if (avecTrace) {
        const EcritureTrace ecriture = EcrireTrace(trace);
        if (ecriture == EcritureTrace::NonEcrite)
            return false;
        // Begun, the save is the dossier's from now on.
        CopierSaisie(nouveau, dossier.DossierCourant);
        if (ecriture == EcritureTrace::NonConfirmee)
            return false;
    }
    QStringList nonReportes;
    if (!Appliquer(trace, avecTrace, &nonReportes))
        return false;
    if (!nonReportes.isEmpty())
        SignalerNonReportes(trace, nonReportes);
    return true;
}

void TerminerEnregistrementEmployeurEnQuittant()
{
    const FinEnregistrement r = TerminerTrace();
    if (r.fin == Fin::NonTermine)
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::NonTermine, DescriptionValeurs(r.trace), QString(),
                               IconeMessage::Exclamation);
    else if (r.fin == Fin::Termine && r.nonReportes.isEmpty())
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::TermineEnQuittant, DescriptionValeurs(r.trace),
                               QString(), IconeMessage::Information);
}

bool ReprendreEnregistrementEmployeur()
{
    const FinEnregistrement r = TerminerTrace();
    if (r.fin == Fin::NonTermine) {
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::NonTermine, DescriptionValeurs(r.trace), QString(),
                               IconeMessage::Exclamation);
        return false;
    }
    if (r.fin == Fin::Termine && r.nonReportes.isEmpty())
        AfficherTexteCatalogue(TextesEnregistrementEmployeur::TermineALOuverture, DescriptionValeurs(r.trace),
                               QString(), IconeMessage::Information);
    return true;
}
