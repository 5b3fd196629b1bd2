/*
 * Builds the names and paths of each dossier's output folder under the Gestion folder of the
 * documents root, and creates those folders.
 */
#include "noyau/common/DossiersSortie.h"

#include "noyau/common/EnrChamps.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"

#include <QDir>

void NettoyerNomFichier(QString& texte)
{
    // These nine characters, the control characters below 32 and DEL each become one "-", so the
    // text keeps its length.
    static const QString interdits = QStringLiteral("/:*?\"<>|\\");
    for (QChar& c : texte)
        if (interdits.contains(c) || c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('-');
}

// Example: name "Club nautique   ", suffix "A" and postcode "75001" give "Club nautique-A-75001".
// A blank postcode drops the last part, and because cleaning comes after assembly it covers the
// suffix too.
QString NomDossierSortie(const QString& nom, const QString& codePostal, const QString& suffixe)
{
    QString resultat = ChampsEnr::SansBlancsFinals(nom) + QLatin1Char('-') + suffixe;
    const QString cp = ChampsEnr::SansBlancsFinals(codePostal);
    if (!cp.isEmpty())
        resultat += QLatin1Char('-') + cp;
    NettoyerNomFichier(resultat);
    return resultat;
}

QString NomDossierSortie()
{
    const EtatDossier& d = LeDossier();
    return NomDossierSortie(d.DossierCourant.Nom, d.DossierCourant.CodePostal, d.SuffixeDossier);
}

QString DossierGestion()
{
    return LesParametres().EmplacementExportations + QStringLiteral("Gestion/");
}

QString CheminDossierSortie(const QString& nomDossier)
{
    return DossierGestion() + nomDossier;
}

bool CreerDossiersSortie(const QString& nomDossier)
{
    const QString dossier = CheminDossierSortie(nomDossier);
    // A single call asks for the Duvu path, and its result is the whole answer.
    return CreerDossierPrive(dossier + QStringLiteral("/Duvu"));
}

bool CreerDossiersSortie()
{
    return CreerDossiersSortie(NomDossierSortie());
}
