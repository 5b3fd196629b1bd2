/*
 * Builds the payslip window's contents from a const dossier, storing nothing: a blank header, a
 * stored payslip read with its lines, a stored payslip reopened for revalidation, next month's
 * continuation of a payslip, and a template's rows. The loading paths share AfficherBulletin,
 * which rebuilds the BulletinEnCours from a record, then sorts and sums its rows. The continuation
 * and template paths recompute lines through a CalculBulletin held inside a Portee for the whole
 * computation. BulletinPrecedentSalarie, a downward scan of the payslips file, yields both the
 * period floor and the earlier payment dates.
 */
#include "noyau/payslips/VieBulletin.h"

#include "noyau/common/Catalogue.h"
#include "noyau/payslips/CongesPayes.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/TotauxBulletin.h"
#include "noyau/payslips/ValidationBulletin.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/platform/Nombres.h"

EnteteBulletin EnteteNouveauBulletin(const EnrAssociation& employeur, int annee, int mois, double abattementCSG)
{
    EnteteBulletin e;
    e.Annee = annee;
    e.Mois = mois;
    e.LibelleFeuille = QStringLiteral("BULLETIN DE PAYE");
    e.TxAbattementCSG = ArrondirDecimal(abattementCSG, 3);
    e.TxAbattementFraisProfessionnels = 0.0;
    e.BaseForfaitaire = 0.0;
    e.HeuresTravailleesNormales = ArrondirDecimal(employeur.HoraireMensuel, 2);
    e.JoursTravailles = 0.0;
    e.SMICHoraire = ArrondirDecimal(employeur.SMICHoraire, 3);
    e.ModeVersement = 0;
    // An empty previous date makes the proposal rest on the period alone.
    e.DateProposee = DateVersementProposee(QString(), annee, mois);
    e.DateVersement = e.DateProposee.Proposer(annee, mois);
    e.CaisseSS = employeur.CaisseSS;
    e.Conges = CongesParDefaut();
    return e;
}

bool NouveauBulletinPossible(int nbBulletins)
{
    // With 32766 payslips one more can be numbered; with 32767, none.
    return nbBulletins < MaxBulletins;
}

int BulletinPrecedentSalarie(const DossierCalcul& dossier, int salarie, int avant)
{
    if (salarie < 1)
        return 0;
    // The scan never starts above the last stored payslip, so `avant` may be a number not stored
    // yet: avant 10 with 7 payslips starts at 7. Unreadable records are passed over.
    for (int i = qMin(avant - 1, dossier.NbBulletins()); i >= 1; --i) {
        EnrBulletin b;
        if (dossier.LireBulletin(i, b) && b.NumeroSalarie == salarie)
            return i;
    }
    return 0;
}

QString PeriodePlancher(const DossierCalcul& dossier, int numeroBulletin, int salarie)
{
    const int precedent = BulletinPrecedentSalarie(dossier, salarie, numeroBulletin);
    EnrBulletin b;
    if (precedent > 0 && dossier.LireBulletin(precedent, b))
        return b.Periode;
    return PeriodePlancherInitiale;
}

QString ModeleParDefaut(const QString& codeCaisse)
{
    if (codeCaisse == QLatin1String("URSSAF"))
        return QStringLiteral("NONCADRE");
    if (codeCaisse == QLatin1String("CAVIMAC"))
        return QStringLiteral("CULTE");
    return QString();
}

void PeriodeSuivante(int& annee, int& mois)
{
    // December rolls over to January of the next year: 2024/12 gives 2025/1.
    if (++mois > 12) {
        mois = 1;
        ++annee;
    }
}

namespace {

// The leave counters as the record holds them.
CompteursConges CongesStockes(const EnrBulletin& b)
{
    CompteursConges c;
    c.AcquisN = b.CongesAcquisN;
    c.Restant = b.CongesRestant;
    c.AcquisMois = b.CongesAcquisMois;
    c.PrisMois = b.CongesPrisMois;
    c.Cloture = b.CheckClotureConges == QLatin1String("O");
    return c;
}

// The header and the stored lines of a payslip record, as loaded.
// `numeroLu` is the stored payslip whose lines these are.
bool AfficherBulletin(const DossierCalcul& dossier, const EnrBulletin& b, int numero, int numeroLu,
                      BulletinEnCours& bulletin)
{
    // The bulletin is reset so nothing of a previous payslip survives. The header takes number
    // `numero` even when the lines come from `numeroLu`.
    bulletin = BulletinEnCours();
    bulletin.Entete = EnteteDepuisBulletin(b, numero);
    AjouterLignesTotaux(bulletin);
    QVector<EnrCotisation> lignes;
    const bool lu = LireLignesBulletin(dossier, numeroLu, b, lignes);
    for (const EnrCotisation& e : lignes)
        bulletin.Lignes.append(LigneDepuisEnregistrement(e));
    // The rows are sorted after the lines are appended, so the total rows added first move to
    // their section places; the totals are summed from the sorted rows.
    RangerLignes(bulletin);
    CalculerTotaux(bulletin);
    return lu;
}

} // namespace

bool ChargerBulletin(const DossierCalcul& dossier, int numero, EnrBulletin& enregistrement,
                     BulletinEnCours& bulletin)
{
    // When only the lines fail to read, both outputs are filled all the same and false is
    // returned.
    if (numero < 1 || numero > dossier.NbBulletins() || !dossier.LireBulletin(numero, enregistrement))
        return false;
    return AfficherBulletin(dossier, enregistrement, numero, numero, bulletin);
}

bool ChargerBulletinEntier(const DossierCalcul& dossier, int numero, EnrBulletin& enregistrement,
                           BulletinEnCours& bulletin)
{
    // Works on locals and copies them out only at the end, so the outputs are untouched on every
    // false return.
    EnrBulletin b;
    if (numero < 1 || numero > dossier.NbBulletins() || !dossier.LireBulletin(numero, b))
        return false;
    if (!PlageLignesCorrecte(b.PremiereLigne, b.DerniereLigne, dossier.NbLignesCotisations())) {
        AfficherTexteCatalogue(TextesLignesBulletin::HorsFichier, QString::number(numero));
        return false;
    }
    BulletinEnCours charge;
    if (!AfficherBulletin(dossier, b, numero, numero, charge))
        return false;
    enregistrement = b;
    bulletin = charge;
    return true;
}

std::optional<CompteursConges> CongesAvantValidation(const DossierCalcul& dossier, int numero)
{
    EnrBulletin b;
    if (numero < 1 || numero > dossier.NbBulletins() || !dossier.LireBulletin(numero, b))
        return std::nullopt;
    return CongesStockes(b);
}

bool ChargerBulletinARevalider(const DossierCalcul& dossier, int numero,
                               const std::optional<CompteursConges>& precedentAvant, EnrBulletin& enregistrement,
                               BulletinEnCours& bulletin)
{
    if (!ChargerBulletinEntier(dossier, numero, enregistrement, bulletin))
        return false;
    EnrBulletin p;
    // The previous payslip's counters as stored now are set against those it had before
    // (`precedentAvant`); without those, both arguments are the same counters.
    const int precedent = BulletinPrecedentSalarie(dossier, enregistrement.NumeroSalarie, numero);
    if (precedent > 0 && dossier.LireBulletin(precedent, p)) {
        const CompteursConges maintenant = CongesStockes(p);
        bulletin.Entete.Conges =
            ReporterCongesSurBulletin(maintenant, precedentAvant.value_or(maintenant), bulletin.Entete.Conges);
    }
    return true;
}

void ContinuerBulletin(const DossierCalcul& dossier, const EnrBulletin& precedent, int numeroPrecedent,
                       int numero, EnrBulletin& enregistrement, BulletinEnCours& bulletin)
{
    EnrBulletin copie = precedent;
    if (copie.SMICHoraire == 0)
        copie.SMICHoraire = dossier.Association().SMICHoraire;
    // The leave counters are rolled forward, the month's leave taken restarts at 0, and the
    // closure flag is cleared.
    const CompteursConges c = ReporterConges(CongesStockes(precedent));
    copie.CongesAcquisN = c.AcquisN;
    copie.CongesRestant = c.Restant;
    copie.CongesAcquisMois = c.AcquisMois;
    copie.CongesPrisMois = 0;
    copie.CheckClotureConges = QStringLiteral("N");
    // The lines are computed in the new payslip's own place and period: the
    // yearly regularisation cumulates the payslips before it, the previous
    // one included, and a January starts a new year.
    const int annee = precedent.Periode.left(4).toInt();
    const int mois = precedent.Periode.mid(4, 2).toInt();
    int anneeSuivante = annee, moisSuivant = mois;
    PeriodeSuivante(anneeSuivante, moisSuivant);
    copie.Periode = TextePeriode(anneeSuivante, moisSuivant);
    // The result is not checked: lines that fail to read are simply absent from the continuation.
    AfficherBulletin(dossier, copie, numero, numeroPrecedent, bulletin);
    EnteteBulletin& e = bulletin.Entete;
    e.NumeroSalarie = precedent.NumeroSalarie;
    // The day the employee is paid on, when the previous date cannot tell
    // it, is read from his payslips before it.
    int avant = numeroPrecedent;
    const int jour = JourDeVersement(precedent.DateVersement, [&]() -> std::optional<QString> {
        avant = BulletinPrecedentSalarie(dossier, precedent.NumeroSalarie, avant);
        EnrBulletin b;
        if (avant < 1 || !dossier.LireBulletin(avant, b))
            return std::nullopt;
        return b.DateVersement;
    });
    e.DateProposee = DateVersementProposee(precedent.DateVersement, annee, mois, jour);
    e.DateVersement = e.DateProposee.Proposer(anneeSuivante, moisSuivant);

    CalculBulletin calcul(bulletin, dossier);
    {
        // The Portee ends with this block, before the record is rebuilt.
        CalculBulletin::Portee portee(calcul);
        for (int i = 0; i < bulletin.Lignes.size(); ++i) {
            // Only locked lines become Normale, so forced lines keep their status. Lines are
            // computed in grid order after sorting.
            if (bulletin.Lignes[i].Statut == StatutLigne::Verrouillee)
                bulletin.Lignes[i].Statut = StatutLigne::Normale;
            calcul.CalculerLigne(i);
        }
        calcul.CalculerTotaux();
    }

    // The new payslip is not the previous one: its lines will be written
    // after every stored line, never over the previous payslip's.
    enregistrement = EnrBulletin();
    enregistrement.NumeroSalarie = precedent.NumeroSalarie;
    // A first line above the last marks an empty range: with 120 stored lines it is 121 to 120.
    enregistrement.PremiereLigne = dossier.NbLignesCotisations() + 1;
    enregistrement.DerniereLigne = dossier.NbLignesCotisations();
}

int AppliquerModele(CalculBulletin& calcul, const EnrModele& modele)
{
    BulletinEnCours& bulletin = calcul.Bulletin();
    CalculBulletin::Portee portee(calcul);
    int ajoutees = 0;
    for (const QString& code : CodesLignesModele(modele)) {
        // The limit counts the rows already present, total rows included; a skipped code takes no
        // place.
        if (bulletin.Lignes.size() >= MaxLignesGrille)
            break;
        const EnrCotisation* type = calcul.TypeLigne(code);
        if (!type)
            continue;
        LigneBulletin l;
        l.Code = code;
        l.Libelle = ChampsEnr::SansBlancsFinals(type->Libelle).trimmed();
        bulletin.Lignes.append(l);
        // Each row is computed at its append position, before sorting moves it, and while the
        // Portee opened above is alive.
        calcul.CalculerLigne(bulletin.Lignes.size() - 1);
        ++ajoutees;
    }
    calcul.RangerLignes();
    calcul.CalculerTotaux();
    return ajoutees;
}
