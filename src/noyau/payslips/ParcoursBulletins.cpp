/*
 * Walks the stored payslip records from a given number, up or down, reading up to kBloc records at
 * a time. Each visit receives the record's number, a pointer into the block and its employee
 * number and period. The visitor returns false to stop the walk. BulletinSuivantSalarie uses the
 * walk to find an employee's next payslip.
 */
#include "noyau/payslips/ParcoursBulletins.h"

#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"

#include <QByteArray>
#include <algorithm>

namespace {
// 256 records: 256 KB a read, a few reads for most walks.
constexpr int kBloc = 256;
} // namespace

bool ParcourirBulletins(int depuis, SensParcours sens, const std::function<bool(const ApercuBulletin&)>& visiter)
{
    const int nombre = LeDossier().NbBulletins;
    const int pas = sens == SensParcours::Montant ? 1 : -1;
    // The start is clamped to the file. If the range is empty, the function returns true without
    // reading.
    const int debut = pas > 0 ? std::max(depuis, 1) : std::min(depuis, nombre);
    const int fin = pas > 0 ? nombre : 1;
    if (pas > 0 ? debut > fin : debut < fin)
        return true;
    const int longueur = EnrBulletin::Longueur;
    QByteArray octets;
    for (int n = debut; pas > 0 ? n <= fin : n >= fin;) {
        const int reste = pas > 0 ? fin - n + 1 : n - fin + 1;
        const int taille = std::min(kBloc, reste);
        // With 600 payslips walked down from 600, the blocks are 345 to 600, then 89 to 344, then
        // 1 to 88.
        const int premier = pas > 0 ? n : n - taille + 1;
        if (!LireEnregistrements(kFichierBulletins, premier, taille, &octets))
            return false;
        for (int i = 0; i < taille; ++i, n += pas) {
            ApercuBulletin b;
            b.Numero = n;
            // Points into the block buffer rather than into a copy.
            b.Octets = octets.constData() + qint64(n - premier) * longueur;
            b.NumeroSalarie = ChampsEnr::Entier16(b.Octets, EnrBulletin::PositionNumeroSalarie);
            b.Periode = ChampsEnr::Texte(b.Octets, EnrBulletin::PositionPeriode, 6);
            if (!visiter(b))
                return true;
        }
    }
    return true;
}

int BulletinSuivantSalarie(int numero, int numeroSalarie, QString* periode)
{
    // 0 means no later payslip of that employee, since record numbers start at 1; the period is
    // then left unchanged.
    int trouve = 0;
    ParcourirBulletins(numero + 1, SensParcours::Montant, [&](const ApercuBulletin& b) {
        if (b.NumeroSalarie != numeroSalarie)
            return true;
        trouve = b.Numero;
        if (periode)
            *periode = b.Periode;
        return false;
    });
    return trouve;
}
