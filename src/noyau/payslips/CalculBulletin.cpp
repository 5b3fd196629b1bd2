#include "noyau/payslips/CalculBulletin.h"

#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/TotauxBulletin.h"

#include <cmath>

namespace {

bool TauxSaisiSurLeBulletin(int typeCalcul)
{
    switch (typeCalcul) {
    case 55: case 56: case 57: case 58: case 59: case 60:
        return true;
    default:
        return false;
    }
}

// The line's base between its floor and its ceiling (types 00 and 11), or
// what the pay lacks to reach the ceiling (type 12), on the year to date
// when earlier lines are cumulated.
double BaseLimitee(int typeCalcul, double base, double plancher, double plafond, const Cumuls& c)
{
    const double F = plancher + c.Plancher;
    const double C = plafond + c.Plafond;
    const double T = c.Reference + base;
    const double B = c.Base;
    if (typeCalcul == 12) {
        if (F > T)
            return C - F - B;
        if (C < T)
            return -B;
        return C - T - B;
    }
    if (C < T)
        return C - F - B;
    if (F < T)
        return T - F - B;
    return -B;
}

} // namespace

bool CalculerAssietteFormateur(double& montant, const std::optional<double>& joursTravailles, double plafondSSJour,
                               const std::array<double, 16>& bareme)
{
    if (!joursTravailles || *joursTravailles == 0)
        return false;
    const double jours = std::floor(*joursTravailles + 0.995);
    if (jours <= 0)
        return false;
    const double parJour = montant / jours;
    for (int i = 0; i < 8; ++i) {
        if (plafondSSJour * bareme[2 * i] > parJour) {
            montant = plafondSSJour * bareme[2 * i + 1] * jours;
            return true;
        }
    }
    return false;
}

CalculBulletin::Portee::Portee(CalculBulletin& calcul) : calcul_(calcul)
{
    if (calcul_.profondeur_++ == 0) {
        calcul_.types_.clear();
        calcul_.historique_.reset();
    }
}

CalculBulletin::Portee::~Portee()
{
    --calcul_.profondeur_;
}

CalculBulletin::CalculBulletin(BulletinEnCours& bulletin, const DossierCalcul& dossier)
    : bulletin_(bulletin), dossier_(dossier)
{
}

void CalculBulletin::CalculerTotaux()
{
    ::CalculerTotaux(bulletin_);
}

void CalculBulletin::RangerLignes()
{
    ::RangerLignes(bulletin_);
}

const EnrCotisation* CalculBulletin::TypeLigne(const QString& code)
{
    Portee portee(*this);
    auto trouve = types_.find(code);
    if (trouve == types_.end()) {
        std::optional<EnrCotisation> type;
        const int numero = dossier_.IndexCotisation(code);
        EnrCotisation lu;
        if (numero > 0 && dossier_.LireCotisation(numero, lu))
            type = lu;
        trouve = types_.emplace(code, type).first;
    }
    return trouve->second ? &*trouve->second : nullptr;
}

const QVector<BulletinAnterieur>& CalculBulletin::Historique()
{
    if (!historique_) {
        const EnteteBulletin& e = bulletin_.Entete;
        historique_ = BulletinsAnterieursAnnee(dossier_, e.NumeroBulletin, e.NumeroSalarie, e.Annee);
    }
    return *historique_;
}

void CalculBulletin::Actualiser(LigneBulletin& l, const EnrCotisation& type, double baseForfaitaire)
{
    CopierParametres(type, l);

    // A rate typed on the payslip stays unless the line type imposes one.
    if (!TauxSaisiSurLeBulletin(type.TypeCalcul) || type.TauxSalarial != 0)
        l.TauxSalarial = Taux3(type.TauxSalarial * 100);
    l.TauxPatronal = Taux3(type.TauxPatronal * 100);

    switch (type.TypeCalcul) {
    case 0:
        if (type.BaseCotisation == 0) {
            if (type.MontantBase != 0 || baseForfaitaire != 0)
                l.MontantBase = Montant2(type.MontantBase != 0 ? type.MontantBase : baseForfaitaire);
        } else if (type.BaseCotisation == 8) {
            l.MontantBase = Montant2(baseForfaitaire + bulletin_.Totaux.PartPatronaleCSG);
        }
        break;
    case 1:
        // A flat contribution is a deduction.
        if (type.MontantSalarial != 0 || type.MontantPatronal != 0) {
            l.MontantSalarial = Montant2(-type.MontantSalarial);
            l.MontantPatronal = Montant2(-type.MontantPatronal);
        }
        break;
    case 50:
    case 51:
        if (type.MontantSalarial != 0)
            l.MontantSalarial = Montant2(type.MontantSalarial);
        break;
    default:
        break;
    }
}

double CalculBulletin::BaseParCode(const LigneBulletin& l) const
{
    const TotauxBulletin& t = bulletin_.Totaux;
    const auto& T = t.Totaux;
    const double abattement = bulletin_.Entete.TxAbattementFraisProfessionnels.value_or(0) / 100;
    const double heures = bulletin_.Entete.HeuresTravailleesNormales.value_or(0) + t.HeuresAllegement;
    const double horaire = dossier_.Association().HoraireMensuel;
    switch (l.BaseCotisation) {
    case 0:
    case 8:
        return l.MontantBase;
    case 1: return T[0] * (1 - abattement);
    case 2: return t.AssietteCSG;
    case 3: return T[0];
    case 7: return T[5];
    case 4: return t.MontantAllegement * (1 - abattement);
    case 6: return (T[0] - t.MontantAllegement) * (1 - abattement);
    case 11: return T[0] + T[1];
    case 21: return T[0] + T[1] + T[3];
    case 30: return heures;
    case 31: return heures > horaire ? heures - horaire : 0;
    default: return 0;
    }
}

void CalculBulletin::CalculerLigne(int ligne)
{
    Portee portee(*this);
    if (ligne < 0 || ligne >= bulletin_.Lignes.size())
        return;
    {
        LigneBulletin& l = bulletin_.Lignes[ligne];
        if (l.EstTotal() || l.Statut == StatutLigne::Forcee)
            return;
        l.FondCode = l.HorsSection ? CouleurHorsSection : CouleurCodeLigne;
    }

    const EnrCotisation* type = TypeLigne(bulletin_.Lignes.at(ligne).Code);
    if (type) {
        LigneBulletin& l = bulletin_.Lignes[ligne];
        const double forfait = bulletin_.Entete.BaseForfaitaire.value_or(0);
        if (l.Statut == StatutLigne::Normale)
            Actualiser(l, *type, forfait);
        // The flat base reaches locked rows too.
        if (type->TypeCalcul == 0 && type->BaseCotisation == 0) {
            if (forfait != 0 && type->MontantBase == 0)
                l.MontantBase = Montant2(forfait);
        } else if (type->TypeCalcul == 0 && type->BaseCotisation == 8) {
            l.MontantBase = Montant2(forfait + bulletin_.Totaux.PartPatronaleCSG);
        }
    }

    ::CalculerTotaux(bulletin_);
    CalculerMontants(bulletin_.Lignes[ligne], type);
}

void CalculBulletin::CalculerMontants(LigneBulletin& l, const EnrCotisation* type)
{
    const TotauxBulletin& t = bulletin_.Totaux;
    const EnteteBulletin& e = bulletin_.Entete;
    const EnrAssociation& employeur = dossier_.Association();

    double base = BaseParCode(l);
    const double heuresNormales = e.HeuresTravailleesNormales.value_or(0);
    const double heures = l.BaseCotisation == 6 ? heuresNormales : heuresNormales + t.HeuresAllegement;
    const double smic = e.SMICHoraire.value_or(0);
    const double abattement = e.TxAbattementFraisProfessionnels.value_or(0) / 100;
    const double rs = l.TauxSalarial;
    const double rp = l.TauxPatronal;
    const double plancher = l.Plancher;
    const double plafond = l.Plafond;
    const double maxi = l.MontantMaxi;
    const double mini = l.MontantMini;
    const double pente = std::fabs(plafond - plancher) > 0.0001 ? (maxi - mini) / (plafond - plancher) : 0;
    // Only a line type still in the dossier can be cumulated over the year.
    const bool regularisee = type && type->Regularisation == QLatin1String("O");

    switch (l.TypeCalcul) {
    case 0:
    case 11:
    case 12: {
        const double horaire = employeur.HoraireMensuel;
        double coefficient = horaire > 0 ? (heuresNormales + t.HeuresAllegement) / horaire : 1;
        // A line whose code is no longer a line type keeps its own proration flag.
        const bool sansProrata = type ? type->AbattementTP == QLatin1String("N") : l.AbattementTP == QLatin1Char('N');
        if (coefficient <= 0 || coefficient > 1 || sansProrata)
            coefficient = 1;
        if (l.Tranche > 0 || (l.Tranche == 0 && plafond > 0)) {
            Cumuls cumuls;
            if (regularisee && ReferenceAnnuelleConnue(l.TypeCalcul, l.BaseCotisation))
                cumuls = CumulerLimites(Historique(), *type, l.BaseCotisation);
            base = BaseLimitee(l.TypeCalcul, base, plancher * coefficient, plafond * coefficient, cumuls);
        }
        if (l.BaseCotisation != 0)
            l.MontantBase = Montant2(base);
        l.MontantSalarial = Montant2(-base * rs / 100);
        l.MontantPatronal = Montant2(-base * rp / 100);
        break;
    }
    case 13: {
        const double smicHeures = heures * smic;
        Cumuls c;
        c.Plancher = plancher * smicHeures;
        c.Plafond = plafond * smicHeures;
        c.Maxi = maxi * base;
        c.Mini = mini * base;
        c.Base = base;
        if (regularisee)
            CumulerTauxVariable(Historique(), *type, c);
        double du;
        if (c.Base > c.Plafond) {
            du = c.Maxi;
        } else if (c.Base < c.Plancher) {
            du = c.Mini;
        } else {
            const double s = std::fabs(c.Plafond - c.Plancher) > 0.01 ? (c.Maxi - c.Mini) / (c.Plafond - c.Plancher) : 0;
            du = c.Mini + (c.Base - c.Plancher) * s;
        }
        const double total = du + c.Anterieur;
        const double taux = std::fabs(base) > 0.01 ? total / base : 0;
        l.MontantBase = Montant2(base);
        l.TauxPatronal = Taux3(taux * 100);
        l.MontantPatronal = Montant2(-total);
        break;
    }
    case 15:
        l.MontantBase = Montant2(base);
        l.MontantSalarial = Montant2(-base * rs);
        l.MontantPatronal = Montant2(-base * rp);
        break;
    case 21:
    case 22: {
        double montant = 0;
        if (base > plafond || base < plancher) {
            base = 0;
        } else {
            base = l.TypeCalcul == 21 ? base - plancher : plafond - base;
            montant = pente * base + mini;
        }
        l.MontantBase = Montant2(base);
        l.TauxPatronal = Taux3(-pente * 100);
        l.MontantPatronal = Montant2(montant);
        break;
    }
    case 23: {
        const double smicHeures = heures * smic;
        const double assiette = t.Totaux[0] * (1 - abattement);
        Cumuls c;
        c.Plancher = plancher * smicHeures;
        c.Plafond = plafond * smicHeures;
        c.Maxi = maxi * smicHeures;
        c.Reference = base;
        c.Base = assiette;
        if (regularisee && ReferenceAnnuelleConnue(l.TypeCalcul, l.BaseCotisation))
            CumulerReductionGenerale(Historique(), *type, l.BaseCotisation, c);
        double montant = -c.Anterieur;
        const bool horsBornes = c.Plafond + 0.5 < c.Reference || c.Plancher - 0.5 > c.Reference;
        if (!horsBornes && std::fabs(c.Plafond - c.Plancher) > 0.01 && std::fabs(c.Reference) > 0.01) {
            double coefficient = c.Maxi / (c.Plafond - c.Plancher) * (c.Plafond / c.Reference - 1);
            coefficient = std::trunc(coefficient * 10000 + 0.5) / 10000;
            montant = coefficient * c.Base - c.Anterieur;
        }
        const double taux = std::fabs(assiette) > 0.01 ? montant / assiette : 0;
        l.MontantBase = Montant2(assiette);
        l.TauxPatronal = Taux3(-taux * 100);
        l.MontantPatronal = Montant2(montant);
        break;
    }
    case 24: {
        l.MontantBase = Montant2(base);
        double salarial = -base * rs / 100;
        if (salarial > t.CotisSalarialesSS) {
            salarial = t.CotisSalarialesSS;
            if (std::fabs(rs) > 0.01)
                l.MontantBase = Montant2(-salarial * 100 / rs);
        }
        l.MontantSalarial = Montant2(salarial);
        l.MontantPatronal = Montant2(-base * rp / 100);
        break;
    }
    case 31: {
        double assiette = t.Totaux[0];
        const bool forfait =
            CalculerAssietteFormateur(assiette, e.JoursTravailles, employeur.PlafondSSJour, employeur.BaremeFormateurs);
        if (l.BaseCotisation == 2)
            assiette = forfait ? assiette + t.PartPatronaleCSG : t.AssietteCSG;
        l.MontantBase = Montant2(assiette);
        l.MontantSalarial = Montant2(-assiette * rs / 100);
        l.MontantPatronal = Montant2(-assiette * rp / 100);
        break;
    }
    case 55:
    case 57:
    case 60:
        l.MontantSalarial = Montant2(l.MontantBase * rs);
        break;
    case 56:
    case 59:
        l.MontantSalarial = Montant2(l.MontantBase * rs / 100);
        break;
    case 58:
        l.MontantBase = Montant2(base);
        l.MontantSalarial = Montant2(base * rs / 100);
        break;
    default:
        // 01, 50, 51: the amounts are the line type's or the ones typed.
        break;
    }
}

void CalculBulletin::ActualiserLigne(int ligne)
{
    Portee portee(*this);
    CalculerLigne(ligne);
    ::CalculerTotaux(bulletin_);
}

bool CalculBulletin::Passe()
{
    const QVector<LigneBulletin> avant = bulletin_.Lignes;
    for (int i = 0; i < bulletin_.Lignes.size(); ++i)
        CalculerLigne(i);
    for (int i = 0; i < avant.size(); ++i)
        if (!avant.at(i).MemesValeurs(bulletin_.Lignes.at(i)))
            return true;
    return false;
}

void CalculBulletin::CalculerBulletin()
{
    Portee portee(*this);
    ::RangerLignes(bulletin_);
    // A base that reads the totals (gross, net, CSG base with the employer
    // shares) sees the rows below it only on the next pass, and a base that
    // includes contributions computed on it may need more than two passes to
    // settle.
    passes_ = 0;
    bool change = true;
    while (passes_ < 10 && (passes_ < 2 || change)) {
        change = Passe();
        ++passes_;
    }
    ::CalculerTotaux(bulletin_);
}

void CalculBulletin::RecalculerToutesLignes()
{
    Portee portee(*this);
    for (int i = 0; i < bulletin_.Lignes.size(); ++i) {
        if (bulletin_.Lignes.at(i).Statut == StatutLigne::Verrouillee)
            bulletin_.Lignes[i].Statut = StatutLigne::Normale;
        CalculerLigne(i);
    }
    ::CalculerTotaux(bulletin_);
}
