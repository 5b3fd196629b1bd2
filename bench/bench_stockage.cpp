// Times the storage of a validated payslip on a dossier of the largest size
// the files allow (32,767 payslips, 1,000,000 payslip lines), flushes
// included, beside one durable write of a payslip record.
// Usage: bench_stockage [folder]   (a temporary folder by default)
#include "DossierLimites.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/StockageBulletin.h"
#include "noyau/payslips/TotauxBulletin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace DossierLimites;

QTextStream sortie(stdout);

double Millisecondes(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void Ligne(const char* quoi, double ms)
{
    sortie << QString::asprintf("  %-58s %9.3f ms\n", quoi, ms);
    sortie.flush();
}

// The payslip `numero` as the window holds it once loaded, with `nombre` rows.
BulletinEnCours Saisi(const EnrBulletin& stocke, int nombre)
{
    BulletinEnCours b;
    b.Entete.NumeroSalarie = stocke.NumeroSalarie;
    b.Entete.Annee = stocke.Periode.left(4).toInt();
    b.Entete.Mois = stocke.Periode.mid(4, 2).toInt();
    b.Entete.HeuresTravailleesNormales = 151.67;
    b.Entete.SMICHoraire = 12.31;
    b.Entete.TxAbattementCSG = 1.75;
    b.Entete.DateVersement = QStringLiteral("28/02/2026");
    for (int i = 0; i < nombre; ++i) {
        LigneBulletin l;
        l.Code = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        l.TypeCalcul = 50;
        l.MontantBase = l.MontantSalarial = 100 + i;
        l.FiscalDeductible = true;
        b.Lignes.append(l);
    }
    for (StatutLigne s : {StatutLigne::TotalRSC, StatutLigne::TotalCOT, StatutLigne::TotalRHC, StatutLigne::TotalNAP,
                          StatutLigne::TotalRIM})
        b.Lignes.append(LigneTotal(s));
    CalculerTotaux(b);
    return b;
}

// Validates payslip `numero` again with `nombre` lines: the yearly cumul,
// the writes and their flushes, and the search for the payslip to revalidate
// next. Milliseconds per validation over `fois` validations.
double Valider(int numero, int nombre, int fois)
{
    EnrBulletin courant;
    LireEnr(kFichierBulletins, numero, &courant);
    const BulletinEnCours saisi = Saisi(courant, nombre);
    const EnrPersonne salarie;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < fois; ++i) {
        const BulletinAEnregistrer a = PreparerBulletin(numero, courant, saisi, salarie, 151.67);
        if (!EcrireBulletin(a, courant))
            qFatal("stockage du bulletin %d impossible", numero);
        BulletinARevalider(numero, courant.NumeroSalarie, courant.Periode);
    }
    return Millisecondes(t) / fois;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaire;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaire.path();
    OuvrirDossierVide(dossier);
    GenererDossier();
    OuvrirFichiersDossier();
    sortie << "Dossier of " << LeDossier().NbBulletins << " payslips and " << LeDossier().NbLignesCotisations
           << " payslip lines (" << dossier << "):\n";

    const int fois = 50;
    EnrBulletin b;
    LireEnr(kFichierBulletins, kBulletins, &b);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < fois; ++i) {
        EcrireEnr(kFichierBulletins, kBulletins, b);
        FichierDossierOuvert(kFichierBulletins)->Synchroniser();
    }
    Ligne("one durable write of a payslip record", Millisecondes(t) / fois);

    // The file's last payslip: its employee's year runs back over about
    // 6,000 payslips; the search for the next one ends at the file's end.
    const int dernier = kBulletins;
    EnrBulletin d;
    LireEnr(kFichierBulletins, dernier, &d);
    const int nombre = d.DerniereLigne - d.PremiereLigne + 1;
    Ligne("store the last payslip, same lines, in place (5 writes)", Valider(dernier, nombre, fois));
    Ligne("store the last payslip, fewer lines, in place", Valider(dernier, nombre - 1, fois));
    // Each time one line more than its run holds: the lines go past the end.
    double total = 0;
    const int ajouts = 10;
    for (int i = 1; i <= ajouts; ++i) {
        EnrBulletin c;
        LireEnr(kFichierBulletins, dernier, &c);
        total += Valider(dernier, c.DerniereLigne - c.PremiereLigne + 2, 1);
    }
    Ligne("store the last payslip, one line more, appended (2 writes)", total / ajouts);
    // Payslip 1: no earlier payslip, the next one of its employee is 500 on.
    Ligne("store payslip 1, same lines, in place", Valider(1, 27, fois));
    sortie << "Lines file after the runs: " << LeDossier().NbLignesCotisations << " records\n";
    return 0;
}
