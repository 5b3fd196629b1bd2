#include "noyau/common/Catalogue.h"
#include "noyau/payslips/ForcageLigne.h"

#include "noyau/common/CodesCalcul.h"
#include "noyau/reference/TypesCalcul.h"
#include "noyau/platform/Nombres.h"

#include <cmath>

namespace {

const QString k2 = QStringLiteral("0.00");
const QString k3 = QStringLiteral("0.000");
constexpr double kPlafondOuvert = 999999.99;

double Valeur(const QString& texte)
{
    return NombreOuZero(texte);
}

QChar Marque(bool coche, bool abattue)
{
    if (!coche)
        return QLatin1Char('N');
    return abattue ? QLatin1Char('O') : QLatin1Char('o');
}

} // namespace

GenreForcage GenreDuType(int typeCalcul)
{
    using namespace TypesCalcul;
    switch (typeCalcul) {
    case Remuneration:
    case ElementNonSoumis:
    case RemunerationQuantite:
    case NonSoumisPourcentage:
    case NonSoumisQuantite:
    case RemunerationAllegement: return GenreForcage::Remuneration;
    case CotisationPlafonnee: return GenreForcage::CotisationPlafonnee;
    default: return GenreForcage::Cotisation;
    }
}

SaisieForcage SaisieDepuisLigne(const LigneBulletin& l)
{
    SaisieForcage s;
    s.Libelle = l.Libelle;
    s.MontantBase = TexteCellule(l, 3);
    s.TranchePlancher = TexteCellule(l, 13);
    s.TranchePlafond = TexteCellule(l, 14);
    s.TauxSalarial = TexteCellule(l, 4);
    if (GenreDuType(l.TypeCalcul) == GenreForcage::Remuneration) {
        s.TauxPatronal = FormaterNombre(0, k3);
        s.MontantSalarial = TexteCellule(l, 5);
        s.MontantPatronal = FormaterNombre(0, k2);
    } else {
        s.TauxPatronal = TexteCellule(l, 6);
        s.MontantSalarial = FormaterNombre(-l.MontantSalarial, k2);
        s.MontantPatronal = FormaterNombre(-l.MontantPatronal, k2);
    }
    s.FiscalDeductible = l.FiscalDeductible;
    s.PartPatronaleBaseCSG = l.PartPatronaleBaseCSG.toUpper() == QLatin1Char('O');
    s.PartPatronaleBaseCSGAbattue = l.PartPatronaleBaseCSG == QLatin1Char('O');
    s.InclusBaseCSG = l.InclusBaseCSG.toUpper() == QLatin1Char('O');
    s.InclusBaseCSGAbattue = l.InclusBaseCSG == QLatin1Char('O');
    s.CotisSalarialeSS = l.CotisSalarialeSS == QLatin1Char('O');
    return s;
}

ControleForcage ControlerForcage(SaisieForcage& s, int typeCalcul)
{
    const auto faute = [](int message, ChampForcage champ) { return ControleForcage{false, message, champ}; };
    const std::pair<const QString*, ChampForcage> nombres[] = {
        {&s.MontantBase, ChampForcage::MontantBase},         {&s.TranchePlancher, ChampForcage::TranchePlancher},
        {&s.TranchePlafond, ChampForcage::TranchePlafond},   {&s.TauxSalarial, ChampForcage::TauxSalarial},
        {&s.TauxPatronal, ChampForcage::TauxPatronal},       {&s.MontantSalarial, ChampForcage::MontantSalarial},
        {&s.MontantPatronal, ChampForcage::MontantPatronal},
    };
    for (const auto& [texte, champ] : nombres) {
        double v = 0;
        if (!LireNombre(*texte, &v))
            return faute(TextesCatalogue::BoiteValeurInvalide, champ);
    }
    using namespace MessagesForcage;
    const double base = Valeur(s.MontantBase);
    double plancher = Valeur(s.TranchePlancher);
    double plafond = Valeur(s.TranchePlafond);
    if (std::fabs(base) >= 1000000)
        return faute(MontantHorsLimites, ChampForcage::MontantBase);
    if (plancher < 0 || plancher >= 1000000)
        return faute(MontantHorsLimites, ChampForcage::TranchePlancher);
    if (plafond < 0 || plafond >= 1000000)
        return faute(MontantHorsLimites, ChampForcage::TranchePlafond);
    if (plafond == 0 && plancher > 0) {
        plafond = kPlafondOuvert;
        s.TranchePlafond = FormaterNombre(kPlafondOuvert, k2);
    }
    if (plafond < plancher)
        std::swap(s.TranchePlancher, s.TranchePlafond);
    if (std::fabs(Valeur(s.TauxPatronal)) >= 100)
        return faute(TauxHorsLimites, ChampForcage::TauxPatronal);
    if (std::fabs(Valeur(s.TauxSalarial)) >= 100)
        return faute(TypesCalcul::TauxParUnite(typeCalcul) ? TauxUnitaireHorsLimites : TauxHorsLimites,
                     ChampForcage::TauxSalarial);
    if (std::fabs(Valeur(s.MontantSalarial)) >= 1000000)
        return faute(MontantHorsLimites, ChampForcage::MontantSalarial);
    if (std::fabs(Valeur(s.MontantPatronal)) >= 1000000)
        return faute(MontantHorsLimites, ChampForcage::MontantPatronal);
    return {};
}

ControleForcage CalculerMontantsForcage(SaisieForcage& s, int typeCalcul)
{
    s.MontantSalarial = FormaterNombre(0, k2);
    s.MontantPatronal = FormaterNombre(0, k2);
    const ControleForcage c = ControlerForcage(s, typeCalcul);
    if (!c.Ok)
        return c;
    const double diviseur = TypesCalcul::TauxParUnite(typeCalcul) ? 1 : 100;
    const double base = Valeur(s.MontantBase);
    s.MontantSalarial = FormaterNombre(base * Valeur(s.TauxSalarial) / diviseur, k2);
    s.MontantPatronal = FormaterNombre(base * Valeur(s.TauxPatronal) / diviseur, k2);
    return c;
}

ControleForcage CalculerTauxForcage(SaisieForcage& s, int typeCalcul)
{
    s.TauxSalarial = FormaterNombre(0, k3);
    s.TauxPatronal = FormaterNombre(0, k3);
    const ControleForcage c = ControlerForcage(s, typeCalcul);
    const double base = Valeur(s.MontantBase);
    if (!c.Ok || base == 0)
        return c;
    const double facteur = TypesCalcul::TauxParUnite(typeCalcul) ? 1 : 100;
    s.TauxSalarial = FormaterNombre(Valeur(s.MontantSalarial) * facteur / base, k3);
    s.TauxPatronal = FormaterNombre(Valeur(s.MontantPatronal) * facteur / base, k3);
    return c;
}

void EcrireForcage(const SaisieForcage& s, LigneBulletin& l)
{
    l.Libelle = s.Libelle;
    l.MontantBase = Montant2(Valeur(s.MontantBase));
    l.Plancher = Montant2(Valeur(s.TranchePlancher));
    l.Plafond = Montant2(Valeur(s.TranchePlafond));
    l.TauxSalarial = Taux3(Valeur(s.TauxSalarial));
    l.TauxPatronal = Taux3(Valeur(s.TauxPatronal));
    const double signe = GenreDuType(l.TypeCalcul) == GenreForcage::Remuneration ? 1 : -1;
    l.MontantSalarial = Montant2(signe * Valeur(s.MontantSalarial));
    l.MontantPatronal = Montant2(signe * Valeur(s.MontantPatronal));
    l.FiscalDeductible = s.FiscalDeductible;
    l.InclusBaseCSG = Marque(s.InclusBaseCSG, s.InclusBaseCSGAbattue);
    l.PartPatronaleBaseCSG = Marque(s.PartPatronaleBaseCSG, s.PartPatronaleBaseCSGAbattue);
    l.CotisSalarialeSS = s.CotisSalarialeSS ? QLatin1Char('O') : QLatin1Char('N');
    l.Statut = StatutLigne::Forcee;
    l.FondCode = CouleurCodeForcee;
}
