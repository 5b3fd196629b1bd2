#include "noyau/common/Compaction.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace ChampsEnr;

namespace {

const QString kTemporaireLignes = QStringLiteral("TEMP_COT.");
const QString kTemporaireBulletins = QStringLiteral("TEMP_BCO.");

// Output goes to disk in blocks of this size.
constexpr int kBlocEcriture = 4 << 20;
// Lines are read by windows of this many records, so that runs stored in
// file order cost one read per window rather than one per payslip.
constexpr qint64 kFenetreLecture = 16384;

// Reads runs of line records through a window over the file.
class LecteurPlages {
public:
    explicit LecteurPlages(FichierEnregistrements& f) : f_(f) {}

    const char* Plage(qint64 premier, qint64 nombre)
    {
        if (premier >= debut_ && premier + nombre <= debut_ + charges_)
            return tampon_.constData() + (premier - debut_) * f_.Longueur();
        const qint64 aCharger = std::min(std::max(nombre, kFenetreLecture), f_.Nombre() - premier + 1);
        tampon_.resize(aCharger * f_.Longueur());
        if (aCharger < nombre || !f_.Lire(premier, aCharger, tampon_.data())) {
            charges_ = 0;
            return nullptr;
        }
        debut_ = premier;
        charges_ = aCharger;
        return tampon_.constData();
    }

private:
    FichierEnregistrements& f_;
    QByteArray tampon_;
    qint64 debut_ = 0;
    qint64 charges_ = 0;
};

bool Supprimer(const QString& chemin, QString* erreur)
{
    QFile f(chemin);
    if (!f.exists() || f.remove())
        return true;
    *erreur = f.errorString();
    return false;
}

// A stale "TEMP_COT." of an earlier run, and whatever stopped replacements
// left, must not be taken for this run's files.
bool SupprimerTemporairesPerimes(QString* erreur)
{
    const QString lignes = CheminTableDossier(kTemporaireLignes);
    const QString bulletins = CheminTableDossier(kTemporaireBulletins);
    return Supprimer(lignes, erreur) && SupprimerRestesEcriture(lignes, erreur)
           && SupprimerRestesEcriture(bulletins, erreur);
}

// First greater than last is a payslip without lines, wherever the two
// point; a run of lines must lie whole in the file.
bool PlageCorrecte(qint32 premiere, qint32 derniere, qint64 nbLignes)
{
    return premiere > derniere || (premiere >= 1 && derniere <= nbLignes);
}

bool Echouer(const QString& cause)
{
    AfficherTexteCatalogue(TextesCompaction::Echec, cause, QString(), IconeMessage::Critique);
    return false;
}

} // namespace

bool ReprendreCompactionInterrompue()
{
    if (LeDossier().CheminDossier.isEmpty())
        return true;
    const QString bulletins = CheminTableDossier(kTemporaireBulletins);
    if (!QFileInfo::exists(bulletins))
        return true;
    const QString lignes = CheminTableDossier(kTemporaireLignes);
    QString erreur;
    if (QFileInfo::exists(lignes)
        && !RenommerDurable(lignes, CheminFichierDossier(kFichierLignesCotisations), &erreur)) {
        AfficherTexteCatalogue(TextesCompaction::RepriseImpossible, erreur, QString(), IconeMessage::Critique);
        return false;
    }
    if (!RenommerDurable(bulletins, CheminFichierDossier(kFichierBulletins), &erreur)) {
        AfficherTexteCatalogue(TextesCompaction::RepriseImpossible, erreur, QString(), IconeMessage::Critique);
        return false;
    }
    // Files still open on the replaced contents are opened again.
    for (int numero : {kFichierBulletins, kFichierLignesCotisations})
        if (LeDossier().Fichiers[numero].EstOuvert() && !OuvrirFichierSansReprise(numero))
            return false;
    return true;
}

bool CompacterLignesCotisations()
{
    if (!ReprendreCompactionInterrompue())
        return false;
    // Counted afresh: payslips beyond a stale count would keep ranges into
    // the old numbering.
    if (!OuvrirFichierSansReprise(kFichierBulletins) || !OuvrirFichierSansReprise(kFichierLignesCotisations))
        return false;
    FichierEnregistrements& fb = LeDossier().Fichiers[kFichierBulletins];
    FichierEnregistrements& fl = LeDossier().Fichiers[kFichierLignesCotisations];

    QByteArray bulletins;
    if (!fb.LireTout(&bulletins))
        return Echouer(fb.Erreur());
    const qint64 nbBulletins = fb.Nombre();
    const qint64 nbLignes = fl.Nombre();
    for (qint64 i = 0; i < nbBulletins; ++i) {
        const char* b = bulletins.constData() + i * EnrBulletin::Longueur;
        const qint32 premiere = Entier32(b, EnrBulletin::PositionPremiereLigne);
        const qint32 derniere = Entier32(b, EnrBulletin::PositionDerniereLigne);
        if (!PlageCorrecte(premiere, derniere, nbLignes)) {
            AfficherTexteCatalogue(TextesCompaction::PlageIncorrecte, QString::number(i + 1),
                                   QStringLiteral("%1 à %2").arg(premiere).arg(derniere));
            return false;
        }
    }

    QString erreur;
    if (!SupprimerTemporairesPerimes(&erreur))
        return Echouer(erreur);

    const QString cheminLignes = CheminTableDossier(kTemporaireLignes);
    const QString cheminBulletins = CheminTableDossier(kTemporaireBulletins);
    {
        EcritureRemplacement nouvellesLignes(cheminLignes);
        if (!nouvellesLignes.Ouvrir())
            return Echouer(nouvellesLignes.Erreur());
        LecteurPlages lecteur(fl);
        const int longueur = EnrCotisation::Longueur;
        QByteArray sortie;
        sortie.reserve(kBlocEcriture + 64 * longueur);
        qint64 n = 0;
        for (qint64 i = 0; i < nbBulletins; ++i) {
            char* b = bulletins.data() + i * EnrBulletin::Longueur;
            const qint32 premiere = Entier32(b, EnrBulletin::PositionPremiereLigne);
            const qint32 derniere = Entier32(b, EnrBulletin::PositionDerniereLigne);
            const qint64 nombre = premiere <= derniere ? qint64(derniere) - premiere + 1 : 0;
            if (n + nombre > 0x7FFFFFFF - 1)
                return Echouer(QStringLiteral("trop de lignes de bulletins"));
            if (nombre > 0) {
                const char* source = lecteur.Plage(premiere, nombre);
                if (!source)
                    return Echouer(fl.Erreur());
                const qint64 debut = sortie.size();
                sortie.append(source, nombre * longueur);
                for (qint64 k = 0; k < nombre; ++k)
                    NettoyerLigneCotisation(sortie.data() + debut + k * longueur);
            }
            EcrireEntier32(b, EnrBulletin::PositionPremiereLigne, static_cast<qint32>(n + 1));
            n += nombre;
            EcrireEntier32(b, EnrBulletin::PositionDerniereLigne, static_cast<qint32>(n));
            if (sortie.size() >= kBlocEcriture) {
                if (!nouvellesLignes.Ecrire(sortie))
                    return Echouer(nouvellesLignes.Erreur());
                sortie.clear();
            }
        }
        if (!sortie.isEmpty() && !nouvellesLignes.Ecrire(sortie))
            return Echouer(nouvellesLignes.Erreur());
        if (!nouvellesLignes.Valider())
            return Echouer(nouvellesLignes.Erreur());
    }
    {
        // Once this file has its name, the new state is decided.
        EcritureRemplacement nouveauxBulletins(cheminBulletins);
        if (!nouveauxBulletins.Ouvrir() || !nouveauxBulletins.Ecrire(bulletins) || !nouveauxBulletins.Valider()) {
            const QString cause = nouveauxBulletins.Erreur();
            if (!InjectionPannes::Declenchee())
                QFile::remove(cheminLignes);
            return Echouer(cause);
        }
    }
    if (!ReprendreCompactionInterrompue())
        return false;
    return OuvrirFichierSansReprise(kFichierLignesCotisations) && OuvrirFichierSansReprise(kFichierBulletins);
}
