#include "noyau/reports/Exportations.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/DossiersSortie.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

namespace {

const QByteArray kFinLigne = QByteArrayLiteral("\r\n");
constexpr char kTabulation = '\t';
// Written to the file each time this much is ready: the export holds a
// block of records and a block of lines, whatever the size of the file.
constexpr qint64 kOctetsAEcrire = 256 * 1024;

// How a field is written: its stored text without trailing blanks, its
// stored text at full width, an amount, or "O"/"N" for a yes/no.
enum class Forme { Texte, Brut, Montant, OuiNon };

// One field of an exported line, at its place in the stored record.
struct Champ {
    Forme forme;
    int position = -1;
    int largeur = 0;
};

// Where a record's field lies, found from the record's own layout: the
// export reads the stored bytes with no second list of offsets.
template <class Enr, class T>
Champ Localiser(Forme forme, T Enr::*membre, int element = 0)
{
    Enr e;
    Champ champ{forme};
    const void* cible = &(e.*membre);
    Enr::Disposition(e, [&](auto& valeur, int position, int largeur = 0) {
        if (static_cast<const void*>(&valeur) == cible)
            champ.position = position, champ.largeur = largeur;
    });
    champ.position += element * static_cast<int>(sizeof(double));
    return champ;
}

QVector<Champ> ChampsSalarie()
{
    using P = EnrPersonne;
    const Forme T = Forme::Texte, B = Forme::Brut;
    return {Localiser(T, &P::CodeSalarie),       Localiser(B, &P::Sexe),
            Localiser(T, &P::Civilite),          Localiser(T, &P::Nom_de_naissance),
            Localiser(T, &P::Nom_d_epouse),      Localiser(T, &P::Prenom),
            Localiser(B, &P::Date_de_naissance), Localiser(T, &P::Lieu_de_naissance),
            Localiser(T, &P::Adresse1),          Localiser(T, &P::Adresse2),
            Localiser(T, &P::CodePostal),        Localiser(T, &P::Adresse3),
            Localiser(Forme::OuiNon, &P::Etranger), Localiser(T, &P::Nationalite),
            Localiser(T, &P::Numero_de_SS),      Localiser(T, &P::Nature_emploi),
            Localiser(B, &P::TypeContrat),       Localiser(B, &P::Date_entree),
            Localiser(B, &P::Date_sortie)};
}

QVector<Champ> ChampsBulletin()
{
    using E = EnrBulletin;
    const Forme T = Forme::Texte, B = Forme::Brut, M = Forme::Montant;
    QVector<Champ> champs = {
        Localiser(T, &E::CodeSalarie),    Localiser(T, &E::Civilite),      Localiser(T, &E::Nom_de_naissance),
        Localiser(T, &E::Nom_d_epouse),   Localiser(T, &E::Prenom),        Localiser(T, &E::Adresse1),
        Localiser(T, &E::Adresse2),       Localiser(T, &E::CodePostal),    Localiser(T, &E::Adresse3),
        Localiser(T, &E::Numero_de_SS),   Localiser(T, &E::Nature_emploi), Localiser(B, &E::Date_entree),
        Localiser(T, &E::LibelleFeuille), Localiser(B, &E::Periode),       Localiser(B, &E::DateVersement),
        Localiser(M, &E::HeuresTravaillees), Localiser(M, &E::JoursTravailles)};
    for (int i = 0; i <= ElementsTotaux::Imposable; ++i)
        champs.append(Localiser(M, &E::Totaux, i));
    return champs;
}

// A field may not break the file's layout: Tab, CR, LF and NUL become
// blanks, and a text loses them all at its end.
bool Blanc(char octet)
{
    return octet == ' ' || octet == '\t' || octet == '\r' || octet == '\n' || octet == '\0';
}

// One record's line, from its stored bytes.
void AjouterLigne(const char* enr, const QVector<Champ>& champs, const QByteArray& separateur, QByteArray* sortie)
{
    for (int i = 0; i < champs.size(); ++i) {
        if (i > 0)
            sortie->append(kTabulation);
        const Champ& c = champs[i];
        const char* o = enr + c.position;
        switch (c.forme) {
        case Forme::Montant:
            AjouterNombreDeuxDecimales(ChampsEnr::Reel(enr, c.position), separateur, sortie);
            break;
        case Forme::OuiNon:
            sortie->append(ChampsEnr::Booleen(enr, c.position) ? 'O' : 'N');
            break;
        case Forme::Texte:
        case Forme::Brut: {
            int n = c.largeur;
            if (c.forme == Forme::Texte)
                while (n > 0 && Blanc(o[n - 1]))
                    --n;
            const qsizetype debut = sortie->size();
            sortie->append(o, n);
            char* copie = sortie->data() + debut;
            for (int k = 0; k < n; ++k)
                if (copie[k] != ' ' && Blanc(copie[k]))
                    copie[k] = ' ';
            break;
        }
        }
    }
    sortie->append(kFinLigne);
}

void SignalerEchec(const QString& chemin, const QString& cause)
{
    AfficherTexteCatalogue(TextesExportations::Impossible, QDir::toNativeSeparators(chemin), cause,
                           IconeMessage::Critique);
}

enum class Issue {
    Ecrite,
    Illisible,   // a record could not be read: the record layer has said why
    Refusee,     // the file could not be written: the cause is the writer's
};

// Writes the header and every record's line, a block at a time.
Issue EcrireExportation(GenreExportation genre, EcritureRemplacement& fichier)
{
    const bool salaries = genre == GenreExportation::Salaries;
    static const QVector<Champ> kChampsSalarie = ChampsSalarie();
    static const QVector<Champ> kChampsBulletin = ChampsBulletin();
    const QVector<Champ>& champs = salaries ? kChampsSalarie : kChampsBulletin;
    const int numeroFichier = salaries ? kFichierPersonnes : kFichierBulletins;
    const QByteArray separateur = VersWindows1252(SeparateurDecimal());
    QByteArray sortie = VersWindows1252(
        LireMessage(salaries ? TextesExportations::EnteteSalaries : TextesExportations::EnteteBulletins));
    sortie.append(kFinLigne);
    sortie.reserve(2 * kOctetsAEcrire);
    bool ecrite = true;
    const bool lue = ParcourirEnregistrements(
        numeroFichier, 1, NombreEnregistrementsDossier(numeroFichier), [&](qint64, const char* enr) {
            if (!ecrite)
                return;
            AjouterLigne(enr, champs, separateur, &sortie);
            if (sortie.size() >= kOctetsAEcrire) {
                ecrite = fichier.Ecrire(sortie);
                sortie.truncate(0);
            }
        });
    if (!lue)
        return Issue::Illisible;
    return ecrite && fichier.Ecrire(sortie) ? Issue::Ecrite : Issue::Refusee;
}

} // namespace

QString NomBaseExportation(GenreExportation genre)
{
    return genre == GenreExportation::Salaries ? QStringLiteral("salaries") : QStringLiteral("feuilles_remunerations");
}

QString CheminExportationLibre(const QString& dossier, GenreExportation genre)
{
    const QString base = AvecSeparateur(dossier) + NomBaseExportation(genre) + QLatin1Char('_');
    for (int n = 0; n <= kDernierNumeroExportation; ++n) {
        const QString chemin = base + QString::number(n) + QStringLiteral(".txt");
        if (!QFileInfo::exists(chemin))
            return chemin;
    }
    return QString();
}

ResultatExportation Exporter(GenreExportation genre)
{
    ResultatExportation resultat;
    const QString dossier = CheminDossierSortie(NomDossierSortie()) + QStringLiteral("/Duvu");
    if (!CreerDossiersSortie()) {
        resultat.Chemin = dossier;
        SignalerEchec(dossier, QStringLiteral("le dossier ne peut pas être créé"));
        return resultat;
    }
    resultat.Chemin = CheminExportationLibre(dossier, genre);
    if (resultat.Chemin.isEmpty()) {
        resultat.Chemin = dossier + QLatin1Char('/') + NomBaseExportation(genre) + QStringLiteral("_*.txt");
        SignalerEchec(resultat.Chemin, QStringLiteral("tous les numéros de fichier sont déjà pris"));
        return resultat;
    }
    // Written under a temporary name, given its own once complete: a failed
    // export leaves nothing behind.
    EcritureRemplacement fichier(resultat.Chemin);
    const Issue issue = fichier.Ouvrir() ? EcrireExportation(genre, fichier) : Issue::Refusee;
    if (issue == Issue::Illisible)
        return resultat;
    if (issue == Issue::Refusee || !fichier.Valider()) {
        SignalerEchec(resultat.Chemin, fichier.Erreur());
        return resultat;
    }
    resultat.Reussi = true;
    return resultat;
}
