// Times the payslip list window and the summary window filled for a year of
// 12,000 payslips, in a dossier at the files' limits (32,767 payslips,
// 1,000,000 payslip lines), against one plain read of the two files: from
// the command that opens the window to the window drawn with its rows.
// Usage: bench_fenetres_rapports [folder]   (a temporary folder by default)
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reports/ListeBulletinsDonnees.h"
#include "noyau/reports/Recapitulatif.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reports/FenetresRapports.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/Recapitulatif1.h"

#include "DossierLimites.h"
#include "OutilsBanc.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>

namespace {

using namespace Banc;
using DossierLimites::Chemin;
using DossierLimites::Ecrire;

constexpr int kBulletins = DossierLimites::kBulletins;
constexpr qint64 kLignes = DossierLimites::kLignes;
constexpr int kBulletinsAnnee = 12000;   // the year listed: 1,000 employees, 12 months
// 1,000 employees, so each month of the year holds 1,000 payslips.
constexpr int kSalaries = kBulletinsAnnee / 12;
constexpr int kCaisses = 12;
// Through EcrireCaissesEtTypes, type i gets fund i % 13 (0 to 12) and the calculation types in
// turn. None of them has a base, since 0 is passed below.
constexpr int kTypes = 120;

// The payslips before the year listed belong to 2024; in 2025 they were
// entered month after month, every employee each month. Every payslip has
// a salary line "T000" and 29 or 30 other line types in turn.
void GenererDossier()
{
    const QVector<EnrCotisation> types = DossierLimites::EcrireCaissesEtTypes(kCaisses, kTypes, 0);

    QByteArray personnes;
    for (int i = 1; i <= kSalaries; ++i) {
        EnrPersonne p;
        p.CodeSalarie = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        p.Nom_de_naissance = QStringLiteral("NOM%1").arg(i);
        p.Prenom = QStringLiteral("Prénom");
        personnes += p.Encoder();
    }
    Ecrire(Chemin(QStringLiteral("Personne.")), personnes);

    QByteArray lignes;
    lignes.reserve(kLignes * 250);
    QByteArray bulletins;
    bulletins.reserve(qint64(kBulletins) * 1000);
    // 1,000,000 / 32,767 gives 30 lines with 16,990 left over. So the first 16,990 payslips take
    // 31 lines and the other 15,777 take 30: 526,690 + 473,310 = 1,000,000.
    const qint64 parBulletin = kLignes / kBulletins;
    const qint64 restes = kLignes % kBulletins;
    // 20,767 payslips come before the year, and the last 12,000 fill it.
    const int avant = kBulletins - kBulletinsAnnee;
    qint64 n = 0;
    EnrBulletin b;
    for (int i = 0; i < kBulletins; ++i) {
        const qint64 nombre = parBulletin + (i < restes ? 1 : 0);
        const int dansAnnee = i - avant;
        // Inside the year the index runs employee first, then month: dansAnnee 2,345 gives
        // employee 346 in month 3. Earlier payslips cycle employees by i and months by i / 1,000.
        const int salarie = 1 + (dansAnnee >= 0 ? dansAnnee % kSalaries : i % kSalaries);
        const int mois = 1 + (dansAnnee >= 0 ? dansAnnee / kSalaries : (i / kSalaries) % 12);
        b.NumeroSalarie = static_cast<qint16>(salarie);
        b.CodeSalarie = QStringLiteral("S%1").arg(salarie, 5, 10, QLatin1Char('0'));
        b.Nom_de_naissance = QStringLiteral("NOM%1").arg(salarie);
        b.Prenom = QStringLiteral("Prénom");
        b.Periode = QStringLiteral("%1%2").arg(dansAnnee >= 0 ? 2025 : 2024).arg(mois, 2, 10, QLatin1Char('0'));
        b.HeuresTravaillees = 151.67;
        b.Totaux = {2000, -400, -800, 0, 1600, 0};
        // Line numbers are 1-based and inclusive, with n counting the lines written so far, so
        // each payslip's range starts right after the previous one ends.
        b.PremiereLigne = static_cast<qint32>(n + 1);
        for (qint64 k = 0; k < nombre; ++k)
            lignes += DossierLimites::LigneBanc(types[k == 0 ? 0 : (i + k) % kTypes]);
        n += nombre;
        b.DerniereLigne = static_cast<qint32>(n);
        bulletins += b.Encoder();
    }
    Ecrire(Chemin(QStringLiteral("LigneCotisations 2004-0-1.")), lignes);
    Ecrire(Chemin(QStringLiteral("Bulletins 2003-0-3.")), bulletins);
}

void ToutAfficher()
{
    // Runs the pending events, showing and painting included, so a timing taken after it covers
    // the window drawn.
    QCoreApplication::processEvents();
}

// The best of three runs: the machine may be busy with other work.
template <class Action>
double Meilleur(Action action)
{
    // Starts above any real time, so the first run always sets it.
    double meilleur = 1e9;
    for (int fois = 0; fois < 3; ++fois) {
        QElapsedTimer t;
        t.start();
        action();
        meilleur = qMin(meilleur, Secondes(t));
    }
    return meilleur;
}

void AnneeEntiere(QComboBox* const mois[2], QComboBox* const annees[2])
{
    // January to December, with both years set to the entry "2025", which must be present in the
    // combos.
    mois[0]->setCurrentIndex(0);
    mois[1]->setCurrentIndex(11);
    for (int i : {0, 1})
        annees[i]->setCurrentIndex(annees[i]->findText(QStringLiteral("2025")));
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir temporaire;
    const QString dossier = PreparerDossier(argc, argv, temporaire);
    // A fixed day for the session, so each run sees the same one.
    LaSession().DateDuJour = QStringLiteral("15/06/2025");

    QElapsedTimer t;
    t.start();
    GenererDossier();
    Sortie() << QString::asprintf("Dossier of %d payslips (%d in 2025), %lld payslip lines, generated in %.1f s (%s)\n",
                                  kBulletins, kBulletinsAnnee, kLignes, Secondes(t), qPrintable(dossier));
    // The funds file is opened too, beside the four files that DossierLimites opens.
    for (int numero : {kFichierPersonnes, kFichierCaisses, kFichierCotisations, kFichierBulletins,
                       kFichierLignesCotisations})
        OuvrirFichier(numero);

    const QString lignes = Chemin(QStringLiteral("LigneCotisations 2004-0-1."));
    const QString bulletins = Chemin(QStringLiteral("Bulletins 2003-0-3."));
    LireUneFois(lignes);   // warms the cache the same way for every figure
    const double lecture = Meilleur([&] {
        LireUneFois(lignes);
        LireUneFois(bulletins);
    });
    Sortie() << "Payslip lines and payslips (" << QFile(lignes).size() / 1000000 << " MB + "
             << QFile(bulletins).size() / 1000000 << " MB); factor against one plain read:\n";
    Ligne("read both files once", lecture, lecture);

    QMdiArea zone;
    zone.resize(1600, 1000);
    zone.show();
    // The area is handed over before any window opens, and taken back with nullptr before it goes
    // out of scope at the end.
    DefinirFenetrePrincipale(nullptr, &zone);
    // The area's first drawing is done here, so it is not counted in the first timing.
    ToutAfficher();

    const PeriodeRapport annee{1, QStringLiteral("2025"), 12, QStringLiteral("2025")};
    ListeBulletinsDonnees donnees;
    // The list's data alone, best of three. The result is kept to report how many payslips were
    // listed.
    Ligne("payslip list of the year, rows only", Meilleur([&] { donnees = ListerBulletins(annee, 0); }), lecture);

    // Timed once, not best of three, as the window is only opened once.
    t.restart();
    OuvrirListeBulletins();
    ToutAfficher();
    const double liste = Secondes(t);
    Ligne("payslip list window, opened and filled", liste, lecture);
    Sortie() << "    " << ListeBulletins::Instance().ListBulletins->RowCount() << " rows ("
             << donnees.Lignes.size() << " payslips and the totals)\n";
    Ligne("payslip list window, listed again", Meilleur([] {
              ListeBulletins::Instance().Lister_Click();
              ToutAfficher();
          }),
          lecture);

    // T000 is on every payslip, so this selection reads lines of all 12,000 payslips of the year.
    SelectionRecapitulatif selection;
    selection.Periode = annee;
    selection.CodeCotisation = QStringLiteral("T000");
    // Holds the last computation, whose state decides the exit code.
    Recapitulatif calcul;
    Ligne("summary of the year, computation only", Meilleur([&] { calcul = CalculerRecapitulatif(selection); }),
          lecture);

    // Opening the window and setting the period and code are not timed; only OK_Click and the
    // drawing after it are.
    OuvrirRecapitulatif();
    Recapitulatif1& recapitulatif = Recapitulatif1::Instance();
    AnneeEntiere(recapitulatif.MoisFeuille, recapitulatif.AnneeFeuille);
    recapitulatif.ComboCodesCotisations->setCurrentText(QStringLiteral("T000"));
    ToutAfficher();
    Ligne("summary window, computed and filled (both views)", Meilleur([&] {
              recapitulatif.OK_Click();
              ToutAfficher();
          }),
          lecture);
    Sortie() << "    " << recapitulatif.ListCotisations->RowCount() << " rows in the general view, "
             << recapitulatif.TList_Cotisations->RowCount() << " by contribution (T000)\n";

    FermerListeBulletins();
    FermerRecapitulatif();
    // The event loop never runs again, so pending deferred deletions are carried out here, before
    // the main area is taken back and the files closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DefinirFenetrePrincipale(nullptr, nullptr);
    FermerFichiersDossier();
    return calcul.etat == Recapitulatif::Etat::Calcule ? 0 : 1;
}
