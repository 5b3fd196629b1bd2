// Times the text export of payslips on a dossier at the files' limits
// (1,000,000 payslip lines, up to 32,767 payslips), at three sizes of the
// payslips file, against one plain read of the payslip-lines and payslips
// files, and gives the process's peak resident memory after each export
// (getrusage): the export must stay linear in time and flat in memory.
// The export is timed whole, as the user waits for it: the file written
// and flushed to disk.
// Usage: bench_exportation [folder]   (a temporary folder by default)
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reports/Exportations.h"

#include "DossierLimites.h"
#include "OutilsBanc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace Banc;
using DossierLimites::Chemin;

constexpr int kBulletins = DossierLimites::kBulletins;
constexpr qint64 kLignes = DossierLimites::kLignes;
constexpr int kSalaries = 500;
constexpr int kBloc = 4096;   // records written at a time: the generation holds no whole file

// Peak resident memory of the process so far, in MB.
double PicMemoire()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void Ajouter(QFile& f, const QByteArray& octets)
{
    if (f.write(octets) != octets.size())
        qFatal("écriture de %s impossible", qPrintable(f.fileName()));
}

void Creer(QFile& f, const QString& table)
{
    f.setFileName(Chemin(table));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("création de %s impossible", qPrintable(f.fileName()));
}

// Payslips with every exported field filled, names and amounts varying from
// one to the next as a real year's do.
void EcrireBulletins(int nombre)
{
    QFile f;
    Creer(f, QStringLiteral("Bulletins 2003-0-3."));
    QByteArray bloc;
    EnrBulletin b;
    const qint64 parBulletin = kLignes / kBulletins;
    for (int i = 0; i < nombre; ++i) {
        const int salarie = 1 + i % kSalaries;
        b.NumeroSalarie = static_cast<qint16>(salarie);
        b.CodeSalarie = QStringLiteral("S%1").arg(salarie, 5, 10, QLatin1Char('0'));
        b.Civilite = salarie % 2 ? QStringLiteral("M.") : QStringLiteral("Mme");
        b.Nom_de_naissance = QStringLiteral("NOM DE NAISSANCE %1").arg(salarie);
        b.Nom_d_epouse = salarie % 3 ? QString() : QStringLiteral("ÉPOUSE %1").arg(salarie);
        b.Prenom = QStringLiteral("Prénom %1").arg(salarie);
        b.Adresse1 = QStringLiteral("%1 rue de l'Église").arg(salarie);
        b.Adresse2 = salarie % 4 ? QString() : QStringLiteral("Bâtiment B");
        b.CodePostal = QStringLiteral("75%1").arg(salarie % 100, 3, 10, QLatin1Char('0'));
        b.Adresse3 = QStringLiteral("PARIS");
        b.Numero_de_SS = QStringLiteral("1800275001%1").arg(salarie, 5, 10, QLatin1Char('0'));
        b.Nature_emploi = QStringLiteral("Animateur");
        b.Date_entree = QStringLiteral("01/09/2020");
        const int mois = 1 + (i / kSalaries) % 12;
        b.Periode = QStringLiteral("%1%2").arg(2000 + i / (kSalaries * 12)).arg(mois, 2, 10, QLatin1Char('0'));
        b.LibelleFeuille = QStringLiteral("Bulletin du mois %1").arg(mois);
        b.DateVersement = QStringLiteral("28/%1/2025").arg(mois, 2, 10, QLatin1Char('0'));
        b.HeuresTravaillees = 151.67 - (i % 7) * 3.5;
        b.JoursTravailles = 21 - i % 3;
        const double brut = 1800 + (i % 977) * 1.37;
        b.Totaux = {brut, -brut * 0.2231, -brut * 0.4117, (i % 5) * 12.5, brut * 0.79, brut * 0.79 * mois};
        b.PremiereLigne = static_cast<qint32>(qint64(i) * parBulletin + 1);
        b.DerniereLigne = static_cast<qint32>(qint64(i + 1) * parBulletin);
        bloc += b.Encoder();
        if (bloc.size() >= qint64(kBloc) * EnrBulletin::Longueur) {
            Ajouter(f, bloc);
            bloc.clear();
        }
    }
    Ajouter(f, bloc);
}

void GenererDossier()
{
    QFile personnes;
    Creer(personnes, QStringLiteral("Personne."));
    for (int i = 1; i <= kSalaries; ++i) {
        EnrPersonne p;
        p.CodeSalarie = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        p.Nom_de_naissance = QStringLiteral("NOM DE NAISSANCE %1").arg(i);
        p.Prenom = QStringLiteral("Prénom %1").arg(i);
        p.Adresse1 = QStringLiteral("%1 rue de l'Église").arg(i);
        Ajouter(personnes, p.Encoder());
    }
    QFile lignes;
    Creer(lignes, QStringLiteral("LigneCotisations 2004-0-1."));
    const QByteArray ligne = DossierLimites::LigneBanc(EnrCotisation());
    QByteArray bloc;
    for (int k = 0; k < kBloc; ++k)
        bloc += ligne;
    for (qint64 n = 0; n < kLignes; n += kBloc)
        Ajouter(lignes, n + kBloc <= kLignes ? bloc : bloc.left((kLignes - n) * EnrCotisation::Longueur));
    EcrireBulletins(kBulletins);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaire;
    const QString dossier = PreparerDossier(argc, argv, temporaire);
    LeDossier().DossierCourant.Nom = QStringLiteral("Banc d'essai");
    LesParametres().EmplacementExportations = dossier + QStringLiteral("/documents/");

    QElapsedTimer t;
    t.start();
    GenererDossier();
    Sortie() << QString::asprintf("Dossier of %d payslips, %lld payslip lines, generated in %.1f s (%s)\n", kBulletins,
                                  kLignes, Secondes(t), qPrintable(dossier));
    DossierLimites::OuvrirFichiersDossier();

    const QString lignes = Chemin(QStringLiteral("LigneCotisations 2004-0-1."));
    const QString bulletins = Chemin(QStringLiteral("Bulletins 2003-0-3."));
    LireUneFois(lignes);   // warms the cache the same way for every figure
    double lecture = 1e9;
    for (int fois = 0; fois < 3; ++fois)
        lecture = qMin(lecture, LireUneFois(lignes) + LireUneFois(bulletins));
    Sortie() << "Payslip lines and payslips (" << QFile(lignes).size() / 1000000 << " MB + "
             << QFile(bulletins).size() / 1000000 << " MB); factor against one plain read:\n";
    Ligne("read both files once", lecture, lecture);
    Sortie() << QString::asprintf("  peak resident memory before any export: %.1f MB\n", PicMemoire());

    bool reussi = true;
    // From the smallest file to the largest: the peak only grows when a
    // larger file needs more memory.
    for (int nombre : {kBulletins / 4, kBulletins / 2, kBulletins}) {
        EcrireBulletins(nombre);
        OuvrirFichier(kFichierBulletins);
        LireUneFois(bulletins);
        double meilleur = 1e9;
        QString fichier;
        for (int fois = 0; fois < 3; ++fois) {
            t.restart();
            const ResultatExportation r = Exporter(GenreExportation::Bulletins);
            meilleur = qMin(meilleur, Secondes(t));
            reussi = reussi && r.Reussi;
            fichier = r.Chemin;
        }
        const QByteArray quoi = QStringLiteral("export of %1 payslips").arg(nombre).toUtf8();
        Ligne(quoi.constData(), meilleur, lecture);
        Sortie() << QString::asprintf("    %.2f ms per 1,000 payslips, %.1f MB written, peak resident memory %.1f MB\n",
                                      meilleur * 1000 / nombre * 1000, QFileInfo(fichier).size() / 1e6, PicMemoire());
    }
    t.restart();
    reussi = Exporter(GenreExportation::Salaries).Reussi && reussi;
    Ligne("export of the employees (500)", Secondes(t), lecture);

    QDir(dossier + QStringLiteral("/documents")).removeRecursively();
    FermerFichiersDossier();
    return reussi ? 0 : 1;
}
