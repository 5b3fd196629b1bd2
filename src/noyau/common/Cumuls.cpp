/*
 * Recomputes the stored yearly cumul of every payslip in one pass over the whole payslips file
 * held in memory. It also answers whether a payslip is its employee's last of the year by scanning
 * the later records in blocks. Both work on raw record bytes at the EnrBulletin positions instead
 * of decoding whole records.
 */
#include "noyau/common/Cumuls.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Nombres.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace ChampsEnr;

namespace {

// Each total is an 8-byte double, so element n starts n x 8 bytes after PositionTotaux.
constexpr int kPositionElement4 = EnrBulletin::PositionTotaux + ElementsTotaux::Imposable * 8;
constexpr int kPositionElement5 = EnrBulletin::PositionTotaux + ElementsTotaux::ImposableCumule * 8;
constexpr qint64 kBlocLecture = 4096;

// Compares only the first four characters of the two periods, the part that stands for the year.
bool MemeAnnee(const char* a, const char* b)
{
    return std::memcmp(a + EnrBulletin::PositionPeriode, b + EnrBulletin::PositionPeriode, 4) == 0;
}

bool Echouer(const QString& cause)
{
    AfficherTexteCatalogue(TextesCumuls::Echec, cause, QString(), IconeMessage::Critique);
    return false;
}

} // namespace

// Example: 1234.567 is rounded to 1234.57, times 100 lies within a hair of 123457, and std::round
// makes it exactly 123457 cents.
void CumulAuCentime::Ajouter(double imposableDuMois)
{
    // The rounded amount times 100 lies within far less than half a cent
    // of its whole number of cents, for any amount below 2^51 cents.
    centimes_ += std::round(ArrondirDecimal(imposableDuMois, 2) * 100);
}

// Turns whole cents back into an amount: 123457 gives the double nearest 1234.57.
double CumulAuCentime::Montant() const
{
    return centimes_ / 100;
}

bool RecalculerCumuls()
{
    if (!OuvrirFichier(kFichierBulletins))
        return false;
    FichierEnregistrements& f = LeDossier().Fichiers[kFichierBulletins];
    QByteArray contenu;
    if (!f.LireTout(&contenu))
        return Echouer(f.Erreur());

    // Both vectors are indexed by the employee number itself, from 0 to NbSalaries inclusive.
    const qint64 nbSalaries = LeDossier().NbSalaries;
    // The employee's latest payslip seen so far (0 for none) and its cumul.
    std::vector<qint64> dernier(static_cast<std::size_t>(nbSalaries) + 1, 0);
    std::vector<CumulAuCentime> cumuls(static_cast<std::size_t>(nbSalaries) + 1);
    bool modifie = false;
    // Example: employee 2 has records 3 and 7 of one year with element 4 of 1000.00 and 1200.50.
    // They get element 5 of 1000.00 and 2200.50; a record 9 of the next year starts again from its
    // own element 4.
    for (qint64 i = 1; i <= f.Nombre(); ++i) {
        char* b = contenu.data() + (i - 1) * EnrBulletin::Longueur;
        const qint16 salarie = Entier16(b, EnrBulletin::PositionNumeroSalarie);
        CumulAuCentime seul;
        CumulAuCentime* cumul = &seul;
        if (salarie >= 0 && salarie <= nbSalaries) {
            const auto k = static_cast<std::size_t>(salarie);
            const qint64 p = dernier[k];
            // The earlier payslip is read back from the buffer, where only its element 5 can have
            // changed, so its period is still the stored one.
            if (p == 0 || !MemeAnnee(contenu.constData() + (p - 1) * EnrBulletin::Longueur, b))
                cumuls[k] = CumulAuCentime();
            dernier[k] = i;
            cumul = &cumuls[k];
        }
        cumul->Ajouter(Reel(b, kPositionElement4));
        const double montant = cumul->Montant();
        // Compares bytes: the file is rewritten only when the stored double differs in its bits
        // from the new one.
        if (std::memcmp(b + kPositionElement5, &montant, sizeof montant) != 0) {
            EcrireReel(b, kPositionElement5, montant);
            modifie = true;
        }
    }
    // Nothing differs, so the file on disk is left untouched.
    if (!modifie)
        return true;
    QString erreur;
    bool remplace = false;
    const bool ok = RemplacerFichier(f.Chemin(), contenu, &erreur, false, &remplace);
    // Replaced, the file is opened again whatever followed: nothing may go
    // on writing into the old one.
    const bool rouvert = remplace && OuvrirFichier(kFichierBulletins);
    // After a confirmed replacement the result is that of the reopening.
    if (ok)
        return rouvert;
    if (!remplace)
        return Echouer(erreur);
    // The file was replaced but the disk did not confirm it, so a warning replaces the failure
    // message.
    AfficherTexteCatalogue(TextesCumuls::NonConfirme, erreur, QString(), IconeMessage::Exclamation);
    return false;
}

bool EstDernierBulletinAnnee(int numeroBulletin)
{
    const qint64 nombre = LeDossier().NbBulletins;
    if (numeroBulletin < 1 || numeroBulletin > nombre)
        return false;
    QByteArray bulletin;
    if (!LireEnregistrement(kFichierBulletins, numeroBulletin, &bulletin))
        return false;
    const qint16 salarie = Entier16(bulletin.constData(), EnrBulletin::PositionNumeroSalarie);
    QByteArray bloc;
    // Example: with 10000 payslips and number 5, the loop reads 4096 records from 6, then 4096
    // from 4102, then the last 1803 from 8198.
    for (qint64 debut = numeroBulletin + 1; debut <= nombre; debut += kBlocLecture) {
        const qint64 n = std::min(kBlocLecture, nombre - debut + 1);
        // A read failure answers false, just as a later payslip of the same year does.
        if (!LireEnregistrements(kFichierBulletins, debut, n, &bloc))
            return false;
        for (qint64 k = 0; k < n; ++k) {
            const char* b = bloc.constData() + k * EnrBulletin::Longueur;
            if (Entier16(b, EnrBulletin::PositionNumeroSalarie) == salarie && MemeAnnee(b, bulletin.constData()))
                return false;
        }
    }
    return true;
}
