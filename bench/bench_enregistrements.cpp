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

#include "OutilsBanc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

using namespace Banc;

constexpr int kBulletins = 32767;
constexpr qint64 kLignes = 1000000;
constexpr int kSalaries = 500;
constexpr int kTypes = 32767;

QTextStream& sortie = Banc::Sortie();

QString Chemin(const QString& table)
{
    return LeDossier().CheminDossier + table + LeDossier().SuffixeDossier;
}

// Payslips of 27 or 28 lines; one in ten was saved twice, its first run
// left behind, so that about a tenth of the file belongs to no payslip.
void GenererDossier()
{
    EnrCotisation type;
    type.Libelle = QStringLiteral("Ligne de banc d'essai");
    type.OptionImpression = QStringLiteral("S");
    QByteArray types;
    types.reserve(qint64(kTypes) * 250);
    for (int i = 0; i < kTypes; ++i) {
        type.Code = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        types += type.Encoder();
    }
    Ecrire(Chemin("Cotisations 2004-0-1."), types);

    QByteArray personnes(qint64(kSalaries) * 343, ' ');
    Ecrire(Chemin("Personne."), personnes);

    const QByteArray ligne = type.Encoder();
    QByteArray lignes;
    lignes.reserve(kLignes * 250);
    QByteArray bulletins;
    bulletins.reserve(qint64(kBulletins) * 1000);
    qint64 n = 0;
    const qint64 parBulletin = (kLignes * 9 / 10) / kBulletins;   // 27
    const qint64 restes = (kLignes * 9 / 10) % kBulletins;
    EnrBulletin b;
    for (int i = 0; i < kBulletins; ++i) {
        const qint64 nombre = parBulletin + (i < restes ? 1 : 0);
        if (i % 10 == 0 && n + nombre + parBulletin * 4 < kLignes) {
            for (qint64 k = 0; k < nombre; ++k)
                lignes += ligne;   // the run left behind
            n += nombre;
        }
        b.NumeroSalarie = static_cast<qint16>(1 + i % kSalaries);
        b.Periode = QStringLiteral("%1%2").arg(2000 + i / (kSalaries * 12)).arg(1 + (i / kSalaries) % 12, 2, 10, QLatin1Char('0'));
        b.Totaux = {2000, -400, -800, 0, 1600, 0};
        b.PremiereLigne = static_cast<qint32>(n + 1);
        for (qint64 k = 0; k < nombre; ++k)
            lignes += ligne;
        n += nombre;
        b.DerniereLigne = static_cast<qint32>(n);
        bulletins += b.Encoder();
    }
    while (n < kLignes) {
        lignes += ligne;
        ++n;
    }
    Ecrire(Chemin("LigneCotisations 2004-0-1."), lignes);
    Ecrire(Chemin("Bulletins 2003-0-3."), bulletins);
}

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
    const QString dossier = PreparerDossier(argc, argv, temporaire);

    QElapsedTimer t;
    t.start();
    GenererDossier();
    sortie << QString::asprintf("Dossier of %d payslips, %lld payslip lines, %d line types generated in %.1f s (%s)\n",
                                kBulletins, kLignes, kTypes, Secondes(t), qPrintable(dossier));
    for (int numero : {4, 6, 7, 8})
        OuvrirFichier(numero);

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
    t.restart();
    RecalculerCumuls();
    Ligne("RecalculerCumuls (nothing to change)", Secondes(t), lectureBulletins);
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
