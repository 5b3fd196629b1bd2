// CPU time of CalculerBulletin on a 42-row payslip whose regularised lines
// read eleven earlier payslips of the year: as typed (its figures settle
// over several passes) and once computed (two passes change nothing).
#include "BulletinExemple.h"
#include "noyau/payslips/CalculBulletin.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double TempsProcesseur()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Mesure {
    double mediane = 0;
    double moyenne = 0;
    double maximum = 0;
};

// Takes the durations by value and sorts that copy. The median is the element at size/2, which is
// the upper middle for an even count: four durations give index 2. It needs at least one duration,
// which main ensures by never letting the repetitions drop below 1.
Mesure Resumer(std::vector<double> durees)
{
    std::sort(durees.begin(), durees.end());
    Mesure m;
    m.mediane = durees[durees.size() / 2];
    m.maximum = durees.back();
    for (double d : durees)
        m.moyenne += d;
    m.moyenne /= static_cast<double>(durees.size());
    return m;
}

void Afficher(const char* quoi, const Mesure& m, int passes)
{
    std::printf("%-34s median %7.1f us   mean %7.1f us   max %7.1f us   (%d passes)\n", quoi, m.mediane * 1e6,
                m.moyenne * 1e6, m.maximum * 1e6, passes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // A first argument that atoi reads as 0 or less still gives one repetition.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    DossierCalculMemoire dossier;
    BulletinEnCours saisi;
    FabriquerBulletinExemple(dossier, saisi);

    // What the computation gives, so that two builds can be seen to agree.
    {
        // A copy, so the typed payslip stays as typed for the timed loop below.
        BulletinEnCours b = saisi;
        CalculBulletin calcul(b, dossier);
        calcul.CalculerBulletin();
        QStringList grille;
        for (const LigneBulletin& l : b.Lignes)
            grille << TexteLigne(l);
        const QByteArray texte = grille.join(QLatin1Char('\n')).toUtf8();
        std::printf("net to pay %.2f, grid checksum %04x\n", b.Remuneration,
                    qChecksum(QByteArrayView(texte)));
    }

    std::vector<double> premiers, suivants;
    int passesPremier = 0, passesSuivant = 0;
    for (int i = 0; i < repetitions; ++i) {
        // Each repetition starts from a fresh copy, so the first call always has typed rows to
        // settle. The second call, on the same calcul, measures the already-computed case. Only
        // the last repetition's pass counts are printed.
        BulletinEnCours b = saisi;
        CalculBulletin calcul(b, dossier);
        double debut = TempsProcesseur();
        calcul.CalculerBulletin();
        premiers.push_back(TempsProcesseur() - debut);
        passesPremier = calcul.PassesFaites();
        debut = TempsProcesseur();
        calcul.CalculerBulletin();
        suivants.push_back(TempsProcesseur() - debut);
        passesSuivant = calcul.PassesFaites();
    }
    std::printf("payslip of %d rows, %d earlier payslips of the employee, %d repetitions\n",
                static_cast<int>(saisi.Lignes.size()), 11, repetitions);
    Afficher("CalculerBulletin, rows as typed", Resumer(premiers), passesPremier);
    Afficher("CalculerBulletin, already computed", Resumer(suivants), passesSuivant);
    return 0;
}
