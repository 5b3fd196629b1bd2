#include "noyau/reports/Exportations.h"

#include "noyau/common/Catalogue.h"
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
#include <QStringList>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

// A field may not break the file's layout: Tab, CR, LF and NUL become blanks.
QString Brut(QString texte)
{
    for (QChar& c : texte)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    return texte;
}

QString SansBlancs(const QString& texte)
{
    return ChampsEnr::SansBlancsFinals(Brut(texte));
}

QString Montant(double v)
{
    return FormaterNombre(v, QStringLiteral("0.00"));
}

QString LigneSalarie(const EnrPersonne& p)
{
    const QStringList champs = {
        SansBlancs(p.CodeSalarie), Brut(p.Sexe), SansBlancs(p.Civilite), SansBlancs(p.Nom_de_naissance),
        SansBlancs(p.Nom_d_epouse), SansBlancs(p.Prenom), Brut(p.Date_de_naissance),
        SansBlancs(p.Lieu_de_naissance), SansBlancs(p.Adresse1), SansBlancs(p.Adresse2),
        SansBlancs(p.CodePostal), SansBlancs(p.Adresse3), p.Etranger ? QStringLiteral("O") : QStringLiteral("N"),
        SansBlancs(p.Nationalite), SansBlancs(p.Numero_de_SS), SansBlancs(p.Nature_emploi), Brut(p.TypeContrat),
        Brut(p.Date_entree), Brut(p.Date_sortie)};
    return champs.join(QLatin1Char('\t')) + kFinLigne;
}

QString LigneBulletin(const EnrBulletin& b)
{
    QStringList champs = {
        SansBlancs(b.CodeSalarie), SansBlancs(b.Civilite), SansBlancs(b.Nom_de_naissance),
        SansBlancs(b.Nom_d_epouse), SansBlancs(b.Prenom), SansBlancs(b.Adresse1), SansBlancs(b.Adresse2),
        SansBlancs(b.CodePostal), SansBlancs(b.Adresse3), SansBlancs(b.Numero_de_SS), SansBlancs(b.Nature_emploi),
        Brut(b.Date_entree), SansBlancs(b.LibelleFeuille), Brut(b.Periode), Brut(b.DateVersement),
        Montant(b.HeuresTravaillees), Montant(b.JoursTravailles)};
    for (int i = 0; i <= 4; ++i)
        champs.append(Montant(b.Totaux[static_cast<std::size_t>(i)]));
    return champs.join(QLatin1Char('\t')) + kFinLigne;
}

template <class Enr, class Ecrire>
bool AjouterEnregistrements(int numeroFichier, QByteArray* contenu, Ecrire ecrire)
{
    QVector<Enr> enrs;
    if (!LireTousEnr(numeroFichier, &enrs))
        return false;
    for (const Enr& e : enrs)
        contenu->append(VersWindows1252(ecrire(e)));
    return true;
}

void SignalerEchec(const QString& chemin, const QString& cause)
{
    AfficherTexteCatalogue(TextesExportations::Impossible, QDir::toNativeSeparators(chemin), cause,
                           IconeMessage::Critique);
}

} // namespace

QString NomBaseExportation(GenreExportation genre)
{
    return genre == GenreExportation::Salaries ? QStringLiteral("salaries") : QStringLiteral("feuilles_remunerations");
}

bool ContenuExportation(GenreExportation genre, QByteArray* contenu)
{
    contenu->clear();
    if (genre == GenreExportation::Salaries) {
        contenu->append(VersWindows1252(LireMessage(TextesExportations::EnteteSalaries) + kFinLigne));
        return AjouterEnregistrements<EnrPersonne>(kFichierPersonnes, contenu, LigneSalarie);
    }
    contenu->append(VersWindows1252(LireMessage(TextesExportations::EnteteBulletins) + kFinLigne));
    return AjouterEnregistrements<EnrBulletin>(kFichierBulletins, contenu, LigneBulletin);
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
    QByteArray contenu;
    if (!ContenuExportation(genre, &contenu))
        return resultat;
    QString erreur;
    if (!RemplacerFichier(resultat.Chemin, contenu, &erreur)) {
        SignalerEchec(resultat.Chemin, erreur);
        return resultat;
    }
    resultat.Reussi = true;
    return resultat;
}
