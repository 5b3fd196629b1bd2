// Writes the sample dossier's archive ("MIRTO-PC.<suffix>.zip" beside the
// program) from its readable sources in data/exemple/: the dossier is
// created, completed from the installed model files, given its employer and
// employees, and a year of payslips is computed and stored, all through the
// program's own code, on a temporary data root; then it is backed up as the
// chooser backs a dossier up. The payslips are made as the help tells a
// clerk to make them: the general reduction forced to the law's amounts,
// the CAVIMAC's flat bases at the SMIC of the month.
//
// The clock and the user are fixed and every file of the archive carries the
// same time, so that the archive changes only with its sources and the code
// that computes it.
#include "LectureSources.h"
#include "ReductionLegale.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrModele.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/ForcageLigne.h"
#include "noyau/payslips/StockageBulletin.h"
#include "noyau/payslips/VieBulletin.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/Horloge.h"
#include "noyau/reference/Salaries.h"
#include "noyau/reference/ValidationCotisation.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/ParametresEmployeur.h"
#include "noyau/shell/Sauvegarde.h"
#include "noyau/shell/VerrouDossier.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>

namespace {

// The moment the sample was made: the evening of its last payslip.
const QDateTime kMoment(QDate(2026, 12, 31), QTime(18, 0));

// Nobody answers: the creation question is agreed to, every box is read by
// no one, and a failure told in a box stops the build.
class DialoguesGeneration final : public Dialogues {
public:
    void Message(const QString&, const QString& texte, IconeMessage icone) override
    {
        if (icone == IconeMessage::Critique || icone == IconeMessage::Exclamation)
            throw Faute(texte.toStdString());
    }
    bool Question(const QString&, const QString&, IconeMessage, bool) override { return true; }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse) override
    {
        return Reponse::Oui;
    }
    QString FichierEnregistrer(const DemandeFichier&) override { return QString(); }
    QString FichierOuvrir(const DemandeFichier&) override { return QString(); }
    QString ChoisirDossier(const QString&, const QString&) override { return QString(); }
};

struct Salarie {
    LigneSource source;
    EnrPersonne enregistrement;
    QString modele;
    double heures = 0;
    double salaireBase = 0;
};

struct Periode {
    int mois = 0;
    double smic = 0;
    double jours = 0;
    QString versement;
    double baseSmic = 0;
};

// The line types whose base is the monthly SMIC: the CAVIMAC's flat bases.
const char* const kLignesBaseSmic[] = {"CAVMAL", "CAVVIEIL"};
// The two lines of the general reduction, URSSAF's and AGIRC-ARRCO's.
const QString kReductionUrssaf = QStringLiteral("RGDU");
const QString kReductionRetraite = QStringLiteral("RGDURC");
// The year whose law ReductionLegale.h holds.
constexpr int kAnneeReduction = 2026;

struct Variation {
    QString code;
    int premier = 0, dernier = 0;
    QString ligne;
    double montant = 0;
};

void Verifier(bool ok, const QString& quoi)
{
    if (!ok)
        throw Faute(quoi.toStdString());
}

SaisieEmployeur LireEmployeurSource(const QString& chemin)
{
    QMap<QString, QString> v;
    for (const LigneSource& l : LireSource(chemin, 2))
        v.insert(l.cellules[0], l.cellules[1]);
    SaisieEmployeur s;
    s.Nom = v.value(QStringLiteral("nom"));
    s.Adresse1 = v.value(QStringLiteral("adresse1"));
    s.Adresse2 = v.value(QStringLiteral("adresse2"));
    s.CodePostal = v.value(QStringLiteral("code postal"));
    s.Ville = v.value(QStringLiteral("ville"));
    s.SIRET = v.value(QStringLiteral("siret"));
    s.CodeAPE = v.value(QStringLiteral("ape"));
    s.CaisseSS = v.value(QStringLiteral("caisse"));
    // The settings window takes decimal commas.
    const auto nombre = [&v](const char* cle) { return v.value(QLatin1String(cle)).replace(QLatin1Char('.'), QLatin1Char(',')); };
    s.HoraireMensuel = nombre("horaire");
    s.PlafondSS = nombre("plafond");
    s.PlafondSSJour = nombre("plafond jour");
    s.SMICHoraire = nombre("smic");
    return s;
}

QVector<Salarie> LireSalaries(const QString& chemin)
{
    QVector<Salarie> salaries;
    for (const LigneSource& l : LireSource(chemin, 17)) {
        const QStringList& c = l.cellules;
        Salarie s;
        s.source = l;
        EnrPersonne& p = s.enregistrement;
        // The first cells, in the order of the employee window's fields.
        static QString EnrPersonne::*const kChamps[] = {
            &EnrPersonne::CodeSalarie, &EnrPersonne::Civilite, &EnrPersonne::Sexe, &EnrPersonne::Prenom,
            &EnrPersonne::Nom_de_naissance, &EnrPersonne::Date_de_naissance, &EnrPersonne::Lieu_de_naissance,
            &EnrPersonne::Adresse1, &EnrPersonne::CodePostal, &EnrPersonne::Adresse3, &EnrPersonne::Numero_de_SS,
            &EnrPersonne::Nature_emploi, &EnrPersonne::TypeContrat, &EnrPersonne::Date_entree};
        for (int i = 0; i < int(std::size(kChamps)); ++i)
            p.*kChamps[i] = c[i];
        p.Nom_d_epouse = p.Adresse2 = p.Date_sortie = QString();
        p.Nationalite = QStringLiteral("Française");
        s.modele = c[14];
        s.heures = Nombre(l, c[15]);
        s.salaireBase = Nombre(l, c[16]);
        if (!CodeSalarieAccepte(p.CodeSalarie, 0) || IndexSexe(p.Sexe) < 0 || IndexTypeContrat(p.TypeContrat) < 0)
            Echouer(l.ou, QStringLiteral("an employee the employee window would refuse"));
        salaries << s;
    }
    return salaries;
}

QVector<Periode> LirePeriodes(const QString& chemin)
{
    QVector<Periode> periodes;
    for (const LigneSource& l : LireSource(chemin, 5)) {
        Periode p{Entier(l, l.cellules[0]), Nombre(l, l.cellules[1]), Nombre(l, l.cellules[2]), l.cellules[3],
                  Nombre(l, l.cellules[4])};
        if (p.mois != periodes.size() + 1)
            Echouer(l.ou, QStringLiteral("months go from 1 to 12 in order"));
        periodes << p;
    }
    if (periodes.size() != 12)
        Echouer(chemin, QStringLiteral("twelve months expected"));
    return periodes;
}

QVector<Variation> LireVariations(const QString& chemin)
{
    QVector<Variation> variations;
    for (const LigneSource& l : LireSource(chemin, 5))
        variations << Variation{l.cellules[0], Entier(l, l.cellules[1]), Entier(l, l.cellules[2]), l.cellules[3],
                                Nombre(l, l.cellules[4])};
    return variations;
}

// The dossier's fund of code `code`, 0 when it has none.
int CaisseDeCode(const QString& code)
{
    for (int n = 1; n <= LeDossier().NbCaisses; ++n) {
        EnrCaisse c;
        if (LireEnr(kFichierCaisses, n, &c) && c.Code.trimmed() == code)
            return n;
    }
    return 0;
}

EnrModele ModeleDuDossier(const Salarie& s)
{
    for (int n = 1; n <= LeDossier().NbModeles; ++n) {
        EnrModele m;
        if (LireEnr(kFichierModeles, n, &m) && m.Code.trimmed() == s.modele)
            return m;
    }
    Echouer(s.source.ou, QStringLiteral("no template \"%1\" in the dossier").arg(s.modele));
}

// The employee's first payslip, as the payslip window starts one: a blank
// payslip of the dossier and the rows of the employee's template.
void PremierBulletin(const Salarie& s, int numeroSalarie, int numero, const DossierCalcul& dossier,
                     EnrBulletin& courant, BulletinEnCours& b)
{
    const double abattement = TexteEnDouble(LireMessage(TextesBulletins::AbattementCSGDefaut));
    b.Entete = EnteteNouveauBulletin(dossier.Association(), 2026, 1, abattement);
    b.Entete.NumeroBulletin = numero;
    b.Entete.NumeroSalarie = numeroSalarie;
    b.Entete.CaisseSS = s.enregistrement.CaisseSS;
    AjouterLignesTotaux(b);
    CalculBulletin calcul(b, dossier);
    AppliquerModele(calcul, ModeleDuDossier(s));
    courant.NumeroSalarie = numeroSalarie;
    courant.PremiereLigne = dossier.NbLignesCotisations() + 1;
    courant.DerniereLigne = dossier.NbLignesCotisations();
}

// The month's figures typed over what the payslip starts with: hours, days,
// SMIC, payment date, and the amounts of the base pay and of the lines
// variations.txt names for the employee (0 outside their months).
void SaisirMois(const Salarie& s, const Periode& p, const QVector<Variation>& variations, BulletinEnCours& b)
{
    EnteteBulletin& e = b.Entete;
    e.HeuresTravailleesNormales = s.heures;
    e.SMICHoraire = p.smic;
    e.JoursTravailles = p.jours;
    e.DateVersement = p.versement;
    const QString code = s.enregistrement.CodeSalarie.trimmed();
    for (LigneBulletin& l : b.Lignes) {
        const QString ligne = l.Code.trimmed();
        bool saisie = ligne == QLatin1String("SALBASE");
        double montant = saisie ? s.salaireBase : 0;
        for (const Variation& v : variations)
            if (v.code == code && v.ligne == ligne) {
                saisie = true;
                if (p.mois >= v.premier && p.mois <= v.dernier)
                    montant = v.montant;
            }
        if (saisie)
            l.MontantSalarial = montant;
    }
}

// The month's SMIC reaches the flat bases as a clerk types it into the
// line types when the SMIC changes; the payslips already stored keep the
// base they were computed with.
void FixerBasesSmic(double base)
{
    for (const char* code : kLignesBaseSmic) {
        const int numero = IndexCotisation(QLatin1String(code));
        EnrCotisation type;
        Verifier(numero > 0 && LireEnr(kFichierCotisations, numero, &type),
                 QStringLiteral("no line type %1 in the dossier").arg(QLatin1String(code)));
        if (type.MontantBase == base)
            continue;
        type.MontantBase = base;
        Verifier(EnregistrerCotisation(type, numero) == numero, QStringLiteral("line type not written"));
    }
}

int LigneDeCode(const BulletinEnCours& b, const QString& code)
{
    for (int i = 0; i < b.Lignes.size(); ++i)
        if (b.Lignes.at(i).Code.trimmed() == code)
            return i;
    return -1;
}

// The amount typed in the forcing dialog's employer box, with the sign the
// program showed there, and the rate its "Calculer" button deduces.
void ForcerReduction(LigneBulletin& ligne, double reduction)
{
    SaisieForcage saisie = SaisieDepuisLigne(ligne);
    saisie.MontantPatronal = FormaterNombre(-reduction, QStringLiteral("0.00"));
    Verifier(CalculerTauxForcage(saisie, ligne.TypeCalcul).Ok, QStringLiteral("reduction refused by the forcing"));
    EcrireForcage(saisie, ligne);
}

// The two reduction lines given the law's amounts, as the help has the
// clerk do on every payslip: back to the computation so that they show
// this month's pay as their base, then forced once the payslip is computed.
// A payslip without the lines (a minister of religion's) is left alone.
void ForcerReductionGenerale(BulletinEnCours& b, const DossierCalcul& dossier, CumulReductionLegale& cumul)
{
    if (LigneDeCode(b, kReductionUrssaf) < 0 && LigneDeCode(b, kReductionRetraite) < 0)
        return;
    Verifier(LigneDeCode(b, kReductionUrssaf) >= 0 && LigneDeCode(b, kReductionRetraite) >= 0,
             QStringLiteral("one reduction line without the other"));
    Verifier(b.Entete.Annee == kAnneeReduction, QStringLiteral("a reduction of another year than 2026"));
    for (const QString& code : {kReductionUrssaf, kReductionRetraite})
        b.Lignes[LigneDeCode(b, code)].Statut = StatutLigne::Normale;
    CalculBulletin(b, dossier).CalculerBulletin();
    const EnteteBulletin& e = b.Entete;
    const double heures = e.HeuresTravailleesNormales.value_or(0) + b.Totaux.HeuresAllegement;
    const ReductionDuMois r =
        cumul.Mois(b.Totaux.Sommes.RemunerationSoumise, heures * e.SMICHoraire.value_or(0));
    ForcerReduction(b.Lignes[LigneDeCode(b, kReductionUrssaf)], r.Urssaf);
    ForcerReduction(b.Lignes[LigneDeCode(b, kReductionRetraite)], r.Retraite);
}

void CreerDossier(const QString& suffixe, const SaisieEmployeur& employeur)
{
    DesignerDossier(suffixe);
    Verifier(OuvrirDossier(false) == ResultatOuverture::Ouvert, QStringLiteral("the dossier could not be created"));
    Verifier(!VerifierSaisieEmployeur(employeur).message, QStringLiteral("employer settings refused"));
    QString dossierSortie;
    ValeursLegales ouverture = ValeursLegalesDossier();
    Verifier(EnregistrerParametresEmployeur(employeur, &dossierSortie, &ouverture), QStringLiteral("employer not written"));
}

void AjouterSalaries(QVector<Salarie>& salaries)
{
    for (int n = 0; n < salaries.size(); ++n) {
        Salarie& s = salaries[n];
        const QString caisse = s.modele == QLatin1String("CULTE") ? QStringLiteral("CAVIMAC") : QStringLiteral("URSSAF");
        s.enregistrement.CaisseSS = static_cast<qint16>(CaisseDeCode(caisse));
        Verifier(EnregistrerSalarie(n + 1, s.enregistrement), QStringLiteral("employee not written"));
    }
}

// Each month, the flat bases at the month's SMIC, then each employee:
// January from the template, the other months continuing the employee's
// previous payslip, the reduction forced to the law's amount, validated in
// turn.
void EtablirBulletins(const QVector<Salarie>& salaries, const QVector<Periode>& periodes,
                      const QVector<Variation>& variations)
{
    const DossierCalculFichiers dossier;
    QVector<int> precedents(salaries.size(), 0);
    QVector<CumulReductionLegale> reductions(salaries.size());
    for (const Periode& p : periodes) {
        FixerBasesSmic(p.baseSmic);
        for (int n = 0; n < salaries.size(); ++n) {
            const int numero = LeDossier().NbBulletins + 1;
            EnrBulletin courant;
            BulletinEnCours b;
            if (precedents[n] == 0) {
                PremierBulletin(salaries[n], n + 1, numero, dossier, courant, b);
            } else {
                EnrBulletin precedent;
                Verifier(dossier.LireBulletin(precedents[n], precedent), QStringLiteral("payslip not read back"));
                ContinuerBulletin(dossier, precedent, precedents[n], numero, courant, b);
            }
            Verifier(b.Entete.Mois == p.mois, QStringLiteral("payslip %1 is not of month %2").arg(numero).arg(p.mois));
            SaisirMois(salaries[n], p, variations, b);
            ForcerReductionGenerale(b, dossier, reductions[n]);
            Verifier(CalculerEtEnregistrerBulletin(numero, courant, b, salaries[n].enregistrement, dossier),
                     QStringLiteral("payslip %1 not stored").arg(numero));
            precedents[n] = numero;
        }
    }
}

// The sample reaches its user as a dossier nobody has opened yet: without
// the build's stamp, the first opening tells of no earlier user.
void EffacerDernierUtilisateur()
{
    EnrAssociation e;
    Verifier(LireEnr(kFichierAssociation, 1, &e), QStringLiteral("employer not read back"));
    e.DernierUtilisateur = QString();
    e.DateDernierAcces = 0;
    Verifier(EcrireEnr(kFichierAssociation, 1, e), QStringLiteral("employer not written"));
}

void Archiver(const QString& suffixe, const QString& archive)
{
    EffacerDernierUtilisateur();
    FermerFichiersDossier();
    VerrouDossierOuvert().Liberer();
    QDirIterator fichiers(CheminDossierDonnees(suffixe), QDir::Files | QDir::Hidden);
    while (fichiers.hasNext()) {
        QFile f(fichiers.next());
        Verifier(f.open(QIODevice::ReadWrite) && f.setFileTime(kMoment, QFileDevice::FileModificationTime),
                 f.fileName());
    }
    DossierChoisi choisi;
    choisi.suffixe = suffixe;
    choisi.existe = true;
    Verifier(!SauvegarderDossierZip(choisi, QString(), archive, QString()).isEmpty(),
             QStringLiteral("archive not written: ") + archive);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: generer_exemple <program folder> <data/exemple folder> <archive>\n");
        return 2;
    }
    const QString programme = QString::fromLocal8Bit(argv[1]);
    const QString sources = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    const QString archive = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir racine, documents;
    qputenv("MIRTO_DUVU_RACINE", racine.path().toUtf8());
    qputenv("MIRTO_DUVU_DOCUMENTS", documents.path().toUtf8());
    DefinirDossierProgramme(programme);
    InstallerHorloge(std::make_shared<HorlogeFixe>(kMoment, QStringLiteral("mirto"), QStringLiteral("exemple")));
    InstallerDialogues(std::make_shared<DialoguesGeneration>());
    try {
        const SaisieEmployeur employeur = LireEmployeurSource(sources + QStringLiteral("employeur.txt"));
        QVector<Salarie> salaries = LireSalaries(sources + QStringLiteral("salaries.txt"));
        const QVector<Periode> periodes = LirePeriodes(sources + QStringLiteral("periodes.txt"));
        const QVector<Variation> variations = LireVariations(sources + QStringLiteral("variations.txt"));
        InitialiserApplication(0, 0);
        const QString suffixe = LireMessage(TextesListe::SuffixeExemple).trimmed().toUpper();
        Verifier(EstSuffixeValide(suffixe), QStringLiteral("text 40 names no dossier"));
        CreerDossier(suffixe, employeur);
        AjouterSalaries(salaries);
        EtablirBulletins(salaries, periodes, variations);
        Archiver(suffixe, archive);
    } catch (const Faute& f) {
        std::fprintf(stderr, "generer_exemple: %s\n", f.what());
        return 1;
    }
    return 0;
}
