// Times the summary of a whole year, general view and by-contribution view,
// on a dossier of 32,767 payslips and 1,000,000 payslip lines all in that
// year, against the time it takes merely to read the two files once.
// Usage: bench_recapitulatif [folder]   (a temporary folder by default)
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reports/Recapitulatif.h"

#include "DossierLimites.h"
#include "OutilsBanc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace Banc;
using DossierLimites::Ecrire;

// The same limits as DossierLimites, written out again: 32,767 payslips and 1,000,000 lines.
constexpr int kBulletins = 32767;
constexpr qint64 kLignes = 1000000;
constexpr int kCaisses = 12;
// 120 types over 12 funds: type i gets fund i % 13, from 0 to 12.
constexpr int kTypes = 120;

QTextStream& sortie = Banc::Sortie();


// Line types of every section spread over the funds; each payslip takes 30
// or 31 of them in turn, every line with a base and both amounts.
void GenererDossier()
{
    // Every type is written with the base RemunerationHeuresNormales, the one argument that
    // differs from the window benchmark's call.
    const QVector<EnrCotisation> types = DossierLimites::EcrireCaissesEtTypes(kCaisses, kTypes, BasesCotisation::RemunerationHeuresNormales);

    QByteArray lignes;
    lignes.reserve(kLignes * 250);
    QByteArray bulletins;
    bulletins.reserve(qint64(kBulletins) * 1000);
    // 30 lines each with 16,990 left over: the first 16,990 payslips take 31 lines, the rest take
    // 30.
    const qint64 parBulletin = kLignes / kBulletins;
    const qint64 restes = kLignes % kBulletins;
    qint64 n = 0;
    EnrBulletin b;
    for (int i = 0; i < kBulletins; ++i) {
        const qint64 nombre = parBulletin + (i < restes ? 1 : 0);
        // Each employee gets twelve consecutive payslips, January to December: i = 25 gives
        // employee 3, month 02. The last, i = 32,766, gives employee 2,731 in July, so that
        // employee has only seven payslips.
        b.NumeroSalarie = static_cast<qint16>(1 + i / 12);
        b.CodeSalarie = QStringLiteral("S%1").arg(1 + i / 12, 5, 10, QLatin1Char('0'));
        b.Nom_de_naissance = QStringLiteral("NOM");
        b.Prenom = QStringLiteral("Prénom");
        b.Periode = QStringLiteral("2025%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        b.HeuresTravaillees = 151.67;
        b.Totaux = {2000, -400, -800, 0, 1600, 0};
        b.PremiereLigne = static_cast<qint32>(n + 1);
        for (qint64 k = 0; k < nombre; ++k)
            lignes += DossierLimites::LigneBanc(types[(i + k) % kTypes]);
        n += nombre;
        b.DerniereLigne = static_cast<qint32>(n);
        bulletins += b.Encoder();
    }
    Ecrire(DossierLimites::Chemin(QStringLiteral("LigneCotisations 2004-0-1.")), lignes);
    Ecrire(DossierLimites::Chemin(QStringLiteral("Bulletins 2003-0-3.")), bulletins);
    // 2,731 blank records of 343 bytes, one for each employee number from 1 to 2,731.
    Ecrire(DossierLimites::Chemin(QStringLiteral("Personne.")), QByteArray(qint64(kBulletins / 12 + 1) * 343, ' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaire;
    const QString dossier = PreparerDossier(argc, argv, temporaire);

    QElapsedTimer t;
    t.start();
    GenererDossier();
    sortie << QString::asprintf("Dossier of %d payslips, %lld payslip lines, all in 2025, generated in %.1f s (%s)\n",
                                kBulletins, kLignes, Secondes(t), qPrintable(dossier));
    // The files are opened by number, 4 to 8, before any report reads them.
    for (int numero : {4, 5, 6, 7, 8})
        OuvrirFichier(numero);

    const QString lignes = DossierLimites::Chemin(QStringLiteral("LigneCotisations 2004-0-1."));
    const QString bulletins = DossierLimites::Chemin(QStringLiteral("Bulletins 2003-0-3."));
    // The warm-up read makes the timed read that follows hit the cache, as the summaries will.
    LireUneFois(lignes);   // warms the cache the same way for every figure
    const double lecture = LireUneFois(lignes) + LireUneFois(bulletins);
    sortie << "Payslip lines and payslips (" << QFile(lignes).size() / 1000000 << " MB + "
           << QFile(bulletins).size() / 1000000 << " MB); factor against one plain read:\n";
    Ligne("read both files once", lecture, lecture);

    SelectionRecapitulatif selection;
    selection.Periode = {1, QStringLiteral("2025"), 12, QStringLiteral("2025")};
    t.restart();
    // General view: CodeCotisation is left empty and VueParCotisation is not yet set.
    const Recapitulatif general = CalculerRecapitulatif(selection);
    Ligne("summary of the year, general view", Secondes(t), lecture);
    sortie << "    " << general.General.size() << " rows\n";

    // T001 is the second type, TauxTranche in fund 1. The same selection is reused with its period
    // unchanged.
    selection.CodeCotisation = QStringLiteral("T001");
    selection.VueParCotisation = true;
    t.restart();
    const Recapitulatif parCotisation = CalculerRecapitulatif(selection);
    Ligne("summary of the year, by contribution (T001)", Secondes(t), lecture);
    sortie << "    " << parCotisation.ParCotisation.size() << " rows\n";
    FermerFichiersDossier();
    // Exit code 0 only if both summaries reached the Calcule state.
    return general.etat == Recapitulatif::Etat::Calcule && parCotisation.etat == Recapitulatif::Etat::Calcule ? 0 : 1;
}
