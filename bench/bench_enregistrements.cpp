// Times the whole-file passes over a dossier of 32,767 payslips and
// 1,000,000 payslip lines, and the lookups over 32,767 line types, against
// the time it takes merely to read (and copy) the same files once.
// Usage: bench_enregistrements [folder]   (a temporary folder by default)
#include "noyau/common/Compaction.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/platform/FichiersDurables.h"
#include "DossierLimites.h"
#include "OutilsBanc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

using namespace DossierLimites;
using namespace Banc;

QTextStream& sortie = Banc::Sortie();

// Reads a file once and writes it once more beside itself, durably.
double CopierUneFois(const QString& chemin)
{
    QElapsedTimer t;
    t.start();
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    EcritureRemplacement copie(chemin + QStringLiteral(".copie"));
    copie.Ouvrir();
    QByteArray bloc;
    while (!(bloc = f.read(4 << 20)).isEmpty())
        copie.Ecrire(bloc);
    copie.Valider();
    const double s = Secondes(t);
    QFile::remove(chemin + QStringLiteral(".copie"));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaire;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaire.path();
    OuvrirDossierVide(dossier);

    QElapsedTimer t;
    t.start();
    GenererDossier();
    sortie << QString::asprintf("Dossier of %d payslips, %lld payslip lines, %d line types generated in %.1f s (%s)\n",
                                kBulletins, kLignes, kTypes, Secondes(t), qPrintable(dossier));
    OuvrirFichiersDossier();

    const QString lignes = Chemin("LigneCotisations 2004-0-1.");
    const QString bulletins = Chemin("Bulletins 2003-0-3.");
    LireUneFois(lignes);   // warms the cache the same way for every figure
    const double lecture = LireUneFois(lignes) + LireUneFois(bulletins);
    const double copie = CopierUneFois(lignes) + CopierUneFois(bulletins);
    sortie << "Payslip lines and payslips (" << QFile(lignes).size() / 1000000 << " MB + "
           << QFile(bulletins).size() / 1000000 << " MB); factor against one plain read:\n";
    Ligne("read both files once", lecture, lecture);
    Ligne("read and durably copy both files once", copie, lecture);

    t.restart();
    const bool compacte = CompacterLignesCotisations();
    Ligne(compacte ? "CompacterLignesCotisations" : "CompacterLignesCotisations (FAILED)", Secondes(t), lecture);
    sortie << "    lines kept: " << LeDossier().NbLignesCotisations << " of " << kLignes << "\n";

    const double lectureBulletins = LireUneFois(bulletins);
    sortie << "Payslips alone (" << QFile(bulletins).size() / 1000000 << " MB):\n";
    Ligne("read the payslips once", lectureBulletins, lectureBulletins);
    t.restart();
    const bool cumule = RecalculerCumuls();
    Ligne(cumule ? "RecalculerCumuls (every cumul changes)" : "RecalculerCumuls (FAILED)", Secondes(t), lectureBulletins);
    // The best of a few runs: the machine may be shared, and what is
    // measured here is the pass itself, once the file is in the cache.
    double meilleur = 0;
    for (int essai = 0; essai < 7; ++essai) {
        t.restart();
        RecalculerCumuls();
        const double s = Secondes(t);
        meilleur = essai == 0 ? s : std::min(meilleur, s);
    }
    Ligne("RecalculerCumuls (nothing to change, best of 7)", meilleur, lectureBulletins);
    // Employee 1's December 2000: no later payslip of that year, so every
    // later payslip is read.
    t.restart();
    const bool dernier = EstDernierBulletinAnnee(5501);
    Ligne(dernier ? "EstDernierBulletinAnnee, rest of the file" : "EstDernierBulletinAnnee (WRONG ANSWER)",
          Secondes(t), lectureBulletins);

    const QString types = Chemin("Cotisations 2004-0-1.");
    const double lectureTypes = LireUneFois(types);
    sortie << "Line types (" << QFile(types).size() / 1000000 << " MB), per lookup:\n";
    Ligne("read the line types once", lectureTypes, lectureTypes);
    const int repetitions = 200;
    t.restart();
    int trouve = 0;
    for (int i = 0; i < repetitions; ++i)
        trouve = IndexCotisation(QStringLiteral("C32766"));
    Ligne("IndexCotisation, last code", Secondes(t) / repetitions, lectureTypes);
    t.restart();
    for (int i = 0; i < repetitions; ++i)
        IndexCotisation(QStringLiteral("ABSENT"));
    Ligne("IndexCotisation, code absent", Secondes(t) / repetitions, lectureTypes);
    t.restart();
    for (int i = 0; i < repetitions; ++i)
        IndexCotisation(QStringLiteral("C%1").arg(i * 163, 5, 10, QLatin1Char('0')));
    Ligne("IndexCotisation, codes spread over the file", Secondes(t) / repetitions, lectureTypes);
    t.restart();
    const int codes = static_cast<int>(CodesCotisations().size());
    Ligne("CodesCotisations (the combo's list)", Secondes(t), lectureTypes);
    sortie << "    last code found at " << trouve << ", " << codes << " codes listed\n";
    FermerFichiersDossier();
    return compacte && cumule ? 0 : 1;
}
