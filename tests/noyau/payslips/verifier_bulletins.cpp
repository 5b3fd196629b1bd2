// verifier_bulletins <folder>...: computes every payslip case ("*.cas") of
// the folders and reports each difference with its row and column. Exits
// with 1 when a case fails or when no case was found.
#include "CasBulletin.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTextStream sortie(stdout);
    const QStringList dossiers = application.arguments().mid(1);
    if (dossiers.isEmpty()) {
        sortie << "usage : verifier_bulletins <dossier de cas>...\n";
        return 2;
    }
    int echecs = 0, total = 0;
    for (const QString& dossier : dossiers) {
        QStringList rapport;
        int nombre = 0;
        echecs += VerifierDossierCas(dossier, rapport, &nombre);
        total += nombre;
        for (const QString& ligne : rapport)
            sortie << ligne << '\n';
    }
    sortie << total << " cas, " << echecs << " en échec\n";
    return echecs == 0 && total > 0 ? 0 : 1;
}
