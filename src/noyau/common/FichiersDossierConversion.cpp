#include "noyau/common/FichiersDossierConversion.h"

#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

bool Echec(QString* erreur, const QString& cause)
{
    if (erreur)
        *erreur = cause;
    return false;
}

} // namespace

bool ConvertirFichierEnregistrements(const QString& ancien, qint32 ancienneLongueur, const QString& nouveau,
                                     qint32 nouvelleLongueur, qint16 position, qint32 remplissage,
                                     QString* erreur)
{
    const QString cheminAncien = ResoudreCasse(ancien);
    const QString cheminNouveau = ResoudreCasse(nouveau);
    if (QFileInfo(cheminNouveau).size() >= nouvelleLongueur || !QFileInfo::exists(cheminAncien))
        return true;
    if (ancienneLongueur <= 0 || nouvelleLongueur < ancienneLongueur || position < 1
        || position > ancienneLongueur + 1)
        return Echec(erreur, QStringLiteral("longueurs d'enregistrement incohérentes"));

    QFile source(cheminAncien);
    if (!source.open(QIODevice::ReadOnly))
        return Echec(erreur, source.errorString());
    QString cause;
    if (!SupprimerRestesEcriture(cheminNouveau, &cause))
        return Echec(erreur, cause);
    // The new file replaces the old one: it takes its mode.
    EcritureRemplacement cible(cheminNouveau, cheminAncien);
    if (!cible.Ouvrir())
        return Echec(erreur, cible.Erreur());

    const qint64 avant = position - 1;
    const qint64 ajout = nouvelleLongueur - ancienneLongueur;
    const qint64 parBloc = std::max<qint64>(1, (1 << 20) / ancienneLongueur);
    const qint64 nombre = source.size() / ancienneLongueur;
    const char octetRemplissage = static_cast<char>(remplissage & 0xFF);
    QByteArray sortie;
    for (qint64 debut = 0; debut < nombre; debut += parBloc) {
        const qint64 n = std::min(parBloc, nombre - debut);
        const QByteArray entree = source.read(n * ancienneLongueur);
        if (entree.size() != n * ancienneLongueur)
            return Echec(erreur, source.errorString());
        sortie.resize(n * nouvelleLongueur);
        for (qint64 k = 0; k < n; ++k) {
            const char* a = entree.constData() + k * ancienneLongueur;
            char* b = sortie.data() + k * nouvelleLongueur;
            std::memcpy(b, a, static_cast<size_t>(avant));
            std::memset(b + avant, octetRemplissage, static_cast<size_t>(ajout));
            std::memcpy(b + avant + ajout, a + avant, static_cast<size_t>(ancienneLongueur - avant));
        }
        if (!cible.Ecrire(sortie))
            return Echec(erreur, cible.Erreur());
    }
    if (!cible.Valider())
        return Echec(erreur, cible.Erreur());
    source.close();
    // The new file is complete: an old file that stays behind is never
    // converted again, so failing to remove it harms nothing.
    QFile::remove(cheminAncien);
    return true;
}
