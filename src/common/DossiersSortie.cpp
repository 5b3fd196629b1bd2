/*
 * Builds the output folder name from the open dossier's name, suffix and postal code, and creates
 * that folder and its "Duvu" subfolder under the export location's "Gestion/" folder; the
 * overloads without arguments read the current dossier through LeDossier().
 */
#include "common/DossiersSortie.h"

#include "common/EnrChamps.h"
#include "common/Etat.h"
#include "common/EtatDossier.h"

#include <QDir>

void NettoyerNomFichier(QString& texte)
{
    static const QString interdits = QStringLiteral("/:*?\"<>|\\");
    // Listed characters and control characters (below 32, or 127) become '-', so the name stays
    // one path component.
    for (QChar& c : texte)
        if (interdits.contains(c) || c.unicode() < 32 || c.unicode() == 127)
            c = '-';
}

QString NomDossierSortie(const QString& nom, const QString& codePostal, const QString& suffixe)
{
    QString resultat = ChampsEnr::SansBlancsFinals(nom) + '-' + suffixe;
    const QString cp = ChampsEnr::SansBlancsFinals(codePostal);
    // An empty postal code leaves no trailing '-': name, '-', suffix only.
    if (!cp.isEmpty())
        resultat += '-' + cp;
    NettoyerNomFichier(resultat);
    return resultat;
}

QString NomDossierSortie()
{
    const EtatDossier& d = LeDossier();
    return NomDossierSortie(d.DossierCourant.Nom, d.DossierCourant.CodePostal, d.SuffixeDossier);
}

QString CheminDossierSortie(const QString& nomDossier)
{
    // No separator is added after EmplacementExportations.
    return LesParametres().EmplacementExportations + QStringLiteral("Gestion/") + nomDossier;
}

bool CreerDossiersSortie(const QString& nomDossier)
{
    const QString dossier = CheminDossierSortie(nomDossier);
    // The subfolder is only tried once the first mkpath succeeds.
    return QDir().mkpath(dossier) && QDir().mkpath(dossier + QStringLiteral("/Duvu"));
}

bool CreerDossiersSortie()
{
    return CreerDossiersSortie(NomDossierSortie());
}
