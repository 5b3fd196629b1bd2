// Reads back the trace of an employer save at the largest size the record
// files allow (the employer, 32,767 funds and 32,767 line types, each with
// its bytes before and after), and gives the time taken beside one plain
// read of the file, and the process's peak resident memory before and
// after (getrusage): reading a trace must take little more memory than its
// records. The trace is written line by line, so that the writing holds no
// whole trace in memory.
// Usage: bench_trace [folder]   (a temporary folder by default)
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/TraceEnregistrementEmployeur.h"

#include "OutilsBanc.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace Banc;

// Peak resident memory of the process so far, in MB.
double PicMemoire()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One record line of the trace, its bytes varying from one record to the next.
QByteArray LigneEnregistrement(int fichier, int numero, int longueur)
{
    QByteArray avant(longueur, '\0');
    for (int i = 0; i < longueur; ++i)
        avant[i] = static_cast<char>((numero * 31 + i * 7) % 251);
    QByteArray apres = avant;
    apres[0] = static_cast<char>(apres[0] + 1);
    return "enregistrement " + QByteArray::number(fichier) + ' ' + QByteArray::number(numero) + ' '
        + avant.toHex() + ' ' + apres.toHex() + '\n';
}

void Ecrire(QFile& f, QCryptographicHash& empreinte, const QByteArray& ligne)
{
    empreinte.addData(ligne);
    if (f.write(ligne) != ligne.size())
        qFatal("écriture de %s impossible", qPrintable(f.fileName()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaire;
    PreparerDossier(argc, argv, temporaire);
    const QString chemin = CheminTraceEnregistrement();
    {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("création de %s impossible", qPrintable(chemin));
        QCryptographicHash empreinte(QCryptographicHash::Sha256);
        Ecrire(f, empreinte, "MIRTO Duvu - enregistrement des parametres de l'employeur - 1\n");
        Ecrire(f, empreinte, "valeurs 4005 12.02 151.67 4100 12.31 151.67\n");
        Ecrire(f, empreinte, "sortie -\n");
        Ecrire(f, empreinte, LigneEnregistrement(kFichierAssociation, 1, EnrAssociation::Longueur));
        for (int fichier : {kFichierCaisses, kFichierCotisations})
            for (int n = 1; n <= kMaxEnregistrements16; ++n)
                Ecrire(f, empreinte, LigneEnregistrement(fichier, n, LongueurEnregistrement(fichier)));
        const QByteArray controle = "controle " + empreinte.result().toHex() + '\n';
        if (f.write(controle) != controle.size())
            qFatal("écriture de %s impossible", qPrintable(chemin));
    }
    const double taille = QFileInfo(chemin).size() / 1e6;
    const double lecture = LireUneFois(chemin);
    const double avant = PicMemoire();

    QElapsedTimer t;
    t.start();
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    TraceEnregistrement trace;
    QString raison;
    const DecodageTrace decodage = DecoderTrace(f, &trace, &raison);
    const double secondes = Secondes(t);
    if (decodage != DecodageTrace::Lue)
        qFatal("trace non lue : %s", qPrintable(raison));

    Sortie() << QString::asprintf("Trace of %lld records, %.1f MB\n", static_cast<long long>(trace.changements.size()),
                                  taille);
    Ligne("one plain read of the trace", lecture, lecture);
    Ligne("trace read, digest checked, records decoded", secondes, lecture);
    Sortie() << QString::asprintf("  peak resident memory before reading: %.1f MB, after: %.1f MB\n", avant,
                                  PicMemoire());
    return 0;
}
