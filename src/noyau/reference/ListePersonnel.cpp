/*
 * Builds the rows of the staff list. DernieresPeriodes reads the payslips file once, from the last
 * record down, and finds each employee's latest period. LignesListePersonnel then reads every
 * employee record in order and builds one row from each. A row holds the formatted name, the month
 * of the last payslip, and a sort key made of that period followed by the code. The period vector
 * is indexed by employee record number, so both steps read the same LeDossier().NbSalaries.
 */
#include "noyau/reference/ListePersonnel.h"

#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/Saisie.h"

using ChampsEnr::SansBlancsFinals;

namespace {
constexpr int kLongueurPeriode = 6;
// Eight blanks fill the period part of the sort key for an employee without a payslip. Blanks sort
// before digits, so these employees come ahead of the dated ones.
const QString kSansPeriode(8, QLatin1Char(' '));
}

QStringList LignePersonnel::Cellules() const
{
    return {Code, Nom, Emploi, Entree, Sortie, DernierBulletin, CleMois};
}

QVector<QString> DernieresPeriodes()
{
    const int nbSalaries = LeDossier().NbSalaries;
    // One slot more than the count, so that record numbers 1 to nbSalaries index the vector
    // directly; slot 0 is never filled.
    QVector<QString> periodes(nbSalaries + 1);
    int trouves = 0;
    QByteArray octets;
    // The loop stops once every employee has a period, or at the first payslip that cannot be
    // read, keeping what was found so far. With 3 employees whose last payslips are records 100,
    // 99 and 98, only those three records are read.
    for (int n = LeDossier().NbBulletins; n >= 1 && trouves < nbSalaries; --n) {
        if (!LireEnregistrement(kFichierBulletins, n, &octets))
            break;
        const int salarie = ChampsEnr::Entier16(octets.constData(), EnrBulletin::PositionNumeroSalarie);
        // A slot that is already filled is passed over, so only the highest-numbered payslip gives
        // the period. Numbers outside the file are not counted in `trouves`.
        if (salarie < 1 || salarie > nbSalaries || !periodes[salarie].isEmpty())
            continue;
        periodes[salarie] = ChampsEnr::Texte(octets.constData(), EnrBulletin::PositionPeriode, kLongueurPeriode);
        ++trouves;
    }
    return periodes;
}

QString NomCompletSalarie(const EnrPersonne& salarie)
{
    QString nom = SansBlancsFinals(salarie.Nom_de_naissance) + QLatin1Char(' ') + SansBlancsFinals(salarie.Prenom);
    const QString epouse = SansBlancsFinals(salarie.Nom_d_epouse);
    if (!epouse.isEmpty())
        nom = SansBlancsFinals(nom) + QString::fromUtf8(" ép. ") + epouse;
    return nom;
}

QString TexteDernierBulletin(const QString& periode)
{
    // Anything but exactly 6 characters, the empty string included, gives "", which the caller
    // reads as no payslip.
    if (periode.size() != kLongueurPeriode)
        return QString();
    // "200503" gives month 3 from its last two characters and year "2005" from its first four.
    return NomMois(periode.right(2).toInt()) + QLatin1Char(' ') + periode.left(4);
}

bool LignesListePersonnel(bool seulementPresents, QVector<LignePersonnel>* lignes)
{
    lignes->clear();
    QVector<QString> periodes = DernieresPeriodes();
    const int nombre = LeDossier().NbSalaries;
    for (int n = 1; n <= nombre; ++n) {
        EnrPersonne salarie;
        // A failed read ends the whole list with false; `lignes` then keeps the rows built so far.
        if (!LireEnr(kFichierPersonnes, n, &salarie))
            return false;
        const QString sortie = SansBlancsFinals(salarie.Date_sortie);
        if (seulementPresents && !sortie.isEmpty())
            continue;
        LignePersonnel l;
        l.Code = SansBlancsFinals(salarie.CodeSalarie);
        l.Nom = NomCompletSalarie(salarie);
        l.Emploi = SansBlancsFinals(salarie.Nature_emploi);
        l.Entree = salarie.Date_entree;
        l.Sortie = sortie;
        l.DernierBulletin = TexteDernierBulletin(periodes[n]);
        // A period that does not format is replaced by blanks in the local copy, so that the key
        // starts the same way as for an employee without payslips.
        if (l.DernierBulletin.isEmpty())
            periodes[n] = kSansPeriode;
        // For example, "200503" followed by the code "A12" gives "200503A12".
        l.CleMois = periodes[n] + l.Code;
        lignes->append(l);
    }
    return true;
}
