/*
 * Tells the line-type editor, for each calculation type, which fields to open, which to set to
 * zero and how to label them. ConfigurationDuType builds a ConfigurationType from the small
 * builders AvecCaisse, Cotisation, Reduction and Element, then sets the CSG inclusion from the
 * type's family. ConfigurationDeLaBase gives the further settings for the chosen base, and
 * BasesDuType and LibellesDuType give the base list and the field labels. The tranche functions
 * turn a fund record and the employer's SMIC data into bounds. Categories, families and fiscal
 * boxes are decided from the type number alone, and the two CSG boxes are stored together as one
 * letter.
 */
#include "noyau/reference/TypesCalcul.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Nombres.h"

using namespace TypesCalcul;
using C = ChampLigne;

namespace {

// A linear scan; the lists are a few items long.
bool Parmi(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

// Fields every contribution opens besides its own.
ChampsLigne AvecCaisse(std::initializer_list<ChampLigne> propres, bool avecCotisSS = true)
{
    // The five fields that every contribution opens come first, then the type's own fields. The
    // social-security pair is appended unless `avecCotisSS` is false, as it is for
    // AssietteFormateur.
    ChampsLigne c{C::ComboCaisseSS, C::InterroCaisse, C::FiscalDeductible, C::PartPatronale_BaseCSG,
                  C::OptionImpression};
    for (ChampLigne p : propres)
        c << p;
    if (avecCotisSS)
        c << C::Label_CotisSS << C::Check_CotisSalarialeSS;
    return c;
}

// Sets the flags that every contribution shares: the type is known, the employer-part rule runs,
// and the line prints only when it is not nil. Callers set any further flag on the result.
ConfigurationType Cotisation(ChampsLigne ouverts, ChampsLigne aZero, bool sansTranche)
{
    ConfigurationType t;
    t.connu = true;
    t.ouverts = ouverts;
    t.aZero = aZero;
    t.sansTranche = sansTranche;
    t.reglePartPatronale = true;
    t.imprimerSiNonNul = true;
    return t;
}

ConfigurationType Reduction(int type)
{
    // Every reduction opens the base, floor, ceiling and maximum. The general reduction zeroes the
    // minimum instead of opening it. Only TauxVariable and the general reduction open the
    // reduction regularisation, so ReductionCroissante opens MontantMini but not
    // Regularisation_reduction.
    ChampsLigne ouverts = AvecCaisse({C::ComboBase_cotisations, C::Plancher, C::Plafond, C::MontantMaxi});
    if (type != ReductionGenerale)
        ouverts << C::MontantMini;
    if (type == TauxVariable || type == ReductionGenerale)
        ouverts << C::Regularisation_reduction;
    ChampsLigne aZero{C::MontantBase, C::TauxSalarial, C::TauxPatronal, C::MontantSalarial, C::MontantPatronal};
    if (type == ReductionGenerale)
        aZero << C::MontantMini;
    return Cotisation(ouverts, aZero, true);
}

// Remunerations and non-subject elements: no fund, no tranche, always printed.
ConfigurationType Element(ChampLigne montantOuTaux)
{
    ConfigurationType t;
    t.connu = true;
    t.ouverts = {montantOuTaux, C::FiscalDeductible, C::OptionImpression};
    t.aZero = {C::TauxPatronal, C::MontantPatronal, C::Plancher, C::Plafond, C::MontantMaxi, C::MontantMini};
    // Exactly one of the two salaried fields stays open: an amount type zeroes the rate, and a
    // rate type zeroes the amount.
    t.aZero << (montantOuTaux == C::MontantSalarial ? C::TauxSalarial : C::MontantSalarial);
    t.sansCaisse = true;
    t.sansTranche = true;
    return t;
}

} // namespace

const QList<int>& TypesCalcul::Tous()
{
    // The type numbers offered, in the order they are listed.
    static const QList<int> tous{0, 1, 11, 12, 13, 15, 21, 22, 23, 24, 31, 50, 51, 55, 56, 57, 58, 59, 60};
    return tous;
}

bool TypesCalcul::TauxParUnite(int type)
{
    // Types whose salaried rate is a price per unit: per hour, per quantity or per day.
    return Parmi(type, {CotisationHoraire, RemunerationQuantite, NonSoumisQuantite, RemunerationAllegement});
}

bool TypesCalcul::EstReduction(int type)
{
    return Parmi(type, {TauxVariable, ReductionCroissante, ReductionDegressive, ReductionGenerale});
}

QString CodeSurDeux(int code)
{
    // Pads to at least two digits without cutting: 5 gives "05", 123 gives "123".
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

int CodeElement(const QString& element)
{
    // As the lists' items are read: the leading digits of the first two
    // characters, 0 when there are none.
    int code = 0;
    // "12 - libellé" gives 12, "5-" gives 5, and "A1" gives 0.
    for (QChar c : element.left(2)) {
        if (!c.isDigit())
            break;
        code = code * 10 + c.digitValue();
    }
    return code;
}

int CategorieDuType(int type)
{
    // Compared as two-character texts, as the codes stand in the lists.
    const QString t = CodeSurDeux(type);
    // The padded text is compared, so 5 ("05") falls in 00 to 13, while 14 falls in neither range
    // and goes on to the family.
    if ((t >= QLatin1String("00") && t <= QLatin1String("13")) || t == QLatin1String("31"))
        return CategoriesLignes::Cotisations;
    if (t >= QLatin1String("15") && t <= QLatin1String("24"))
        return CategoriesLignes::Reductions;
    // A contribution outside both ranges, such as 14, gives Toutes.
    switch (FamilleDuType(type)) {
    case FamilleType::Remuneration: return CategoriesLignes::Remunerations;
    case FamilleType::NonSoumis: return CategoriesLignes::NonSoumis;
    default: return CategoriesLignes::Toutes;
    }
}

int TypeChoisiApresCategorie(int categorie)
{
    // Remunerations and non-subject elements select the first item, reductions item 3, and any
    // other category selects none (-1).
    switch (categorie) {
    case CategoriesLignes::Remunerations:
    case CategoriesLignes::NonSoumis:
        return 0;
    case CategoriesLignes::Reductions:
        return 3;   // the general reduction
    default:
        return -1;
    }
}

FamilleType FamilleDuType(int type)
{
    // Every type not named here, unknown numbers included, counts as a contribution.
    if (Parmi(type, {50, 55, 58, 59, 60}))
        return FamilleType::Remuneration;
    if (Parmi(type, {51, 56, 57}))
        return FamilleType::NonSoumis;
    return FamilleType::Cotisation;
}

ListeBases BasesDuType(int type)
{
    ListeBases b;
    switch (type) {
    // `textes` are the numbers of the texts listed as bases, and `choisi` is the index selected at
    // first. CotisationHoraire therefore starts on 77, and types not listed get an empty list.
    case CotisationForfaitaire: b.textes = {75, 80}; b.choisi = 0; break;
    case TauxTranche:
    case ComplementAssiette: b.textes = {70, 72, 71, 76, 73, 74}; b.choisi = 0; break;
    case CotisationHoraire: b.textes = {81, 77}; b.choisi = 1; break;
    case TauxVariable:
    case ReductionCroissante:
    case ReductionDegressive:
    case ReductionGenerale: b.textes = {70, 71, 78}; b.choisi = 0; break;
    case CotisationPlafonnee: b.textes = {76}; b.choisi = 0; break;
    case AssietteFormateur: b.textes = {70, 72, 71}; b.choisi = 2; break;
    case RemunerationSurBase: b.textes = {79}; b.choisi = 0; break;
    default: break;
    }
    // Only these two reductions get a title of their own; other types keep the default one.
    if (type == ReductionGenerale)
        b.titre = TextesLignes::TitreBaseReductionGenerale;
    else if (type == TauxVariable)
        b.titre = TextesLignes::TitreBaseTauxVariable;
    return b;
}

LibellesType LibellesDuType(int type, const QString& monnaie)
{
    // Defaults for all types; each case below overrides only the labels that differ, with
    // `monnaie` appended where a field holds money.
    LibellesType l{QStringLiteral("Taux « salarial » en %"), QStringLiteral("Taux « patronal » en %"),
                   QStringLiteral("Plancher"), QStringLiteral("Plafond"), QStringLiteral("Limite mini"),
                   QStringLiteral("Limite maxi")};
    switch (type) {
    case TauxVariable:
    case ReductionGenerale:
        l.plancher = QStringLiteral("Plancher = SMIC x");
        l.plafond = QStringLiteral("Plafond = SMIC x");
        // TauxVariable bounds its result with rates, while the general reduction uses multiples of
        // the SMIC.
        l.montantMini = type == TauxVariable ? QStringLiteral("Taux plancher en %")
                                                 : QStringLiteral("Limite mini = SMIC x");
        l.montantMaxi = type == TauxVariable ? QStringLiteral("Taux plafond en %")
                                                 : QStringLiteral("Limite maxi = SMIC x");
        break;
    case CotisationHoraire:
        l.tauxSalarial = QStringLiteral("Taux horaire « salarial » en ") + monnaie;
        l.tauxPatronal = QStringLiteral("Taux horaire « patronal » en ") + monnaie;
        break;
    case ReductionCroissante:
    case ReductionDegressive:
        l.plancher = QStringLiteral("Plancher en ") + monnaie;
        l.plafond = QStringLiteral("Plafond en ") + monnaie;
        l.montantMini = QStringLiteral("Limite plancher en ") + monnaie;
        l.montantMaxi = QStringLiteral("Limite plafond en ") + monnaie;
        break;
    case NonSoumisQuantite:
        l.tauxSalarial = QStringLiteral("Taux « salarial » en ") + monnaie;
        l.tauxPatronal = QStringLiteral("Taux « patronal » en ") + monnaie;
        break;
    case RemunerationQuantite:
        l.tauxSalarial = QStringLiteral("Taux horaire ou journalier en ") + monnaie;
        l.tauxPatronal = QStringLiteral("Taux « patronal »");
        break;
    case RemunerationAllegement:
        l.tauxSalarial = QStringLiteral("Taux horaire en ") + monnaie;
        l.tauxPatronal = QStringLiteral("Taux « patronal »");
        break;
    default:
        break;
    }
    return l;
}

CaseFiscale CaseFiscaleDuType(int type)
{
    // Remuneration types check the box under the title "taxable remuneration". The allowance
    // remuneration and the non-subject elements uncheck it. Contributions keep the box as it is,
    // under the title "deductible".
    if (Parmi(type, {50, 55, 58, 59}))
        return {QStringLiteral("Rémunération imposable"), CaseFiscale::Effet::Cocher};
    if (type == RemunerationAllegement)
        return {QStringLiteral("Rémunération imposable"), CaseFiscale::Effet::Decocher};
    if (Parmi(type, {51, 56, 57}))
        return {QStringLiteral("Elément imposable"), CaseFiscale::Effet::Decocher};
    return {QStringLiteral("Fiscalement déductible"), CaseFiscale::Effet::Garder};
}

QStringList ChampsLigne::Noms() const
{
    // The name at index i is that of ChampLigne value i, so the result lists the fields in value
    // order, whatever order they were added in.
    static const char* const noms[] = {
        "ComboCaisseSS", "InterroCaisse", "ComboBase_cotisations", "ComboTranches", "TranchePlancher",
        "TranchePlafond", "Regularisation", "AbattementTP", "TauxSalarial", "TauxPatronal", "MontantSalarial",
        "MontantPatronal", "FiscalDeductible", "Check_Inclus_Base_CSG", "Check_Inclus_Base_CSGAbattue",
        "PartPatronale_BaseCSG", "PartPatronale_BaseCSGAbattue", "Plancher", "Plafond", "MontantMaxi",
        "MontantMini", "Regularisation_reduction", "Label_CotisSS", "Check_CotisSalarialeSS",
        "OptionImpression", "MontantBase"};
    QStringList r;
    for (int i = 0; i < static_cast<int>(std::size(noms)); ++i)
        if (contient(static_cast<ChampLigne>(i)))
            r.append(QLatin1String(noms[i]));
    return r;
}

const ChampsLigne& ChampsFermesParReset()
{
    // MontantBase and PartPatronale_BaseCSGAbattue are not in this set, so a reset leaves them as
    // they are.
    static const ChampsLigne fermes{
        C::ComboCaisseSS, C::InterroCaisse, C::ComboBase_cotisations, C::ComboTranches, C::TranchePlancher,
        C::TranchePlafond, C::Regularisation, C::AbattementTP, C::TauxSalarial, C::TauxPatronal,
        C::MontantSalarial, C::MontantPatronal, C::FiscalDeductible, C::Check_Inclus_Base_CSG,
        C::Check_Inclus_Base_CSGAbattue, C::PartPatronale_BaseCSG, C::Plancher, C::Plafond, C::MontantMaxi,
        C::MontantMini, C::Regularisation_reduction, C::Label_CotisSS, C::Check_CotisSalarialeSS,
        C::OptionImpression};
    return fermes;
}

ConfigurationType ConfigurationDuType(int type)
{
    // An unknown type returns this default before the CSG step below.
    ConfigurationType t;
    switch (type) {
    case CotisationForfaitaire:
        t = Cotisation(AvecCaisse({C::ComboBase_cotisations, C::TauxSalarial, C::TauxPatronal}),
                       {C::MontantSalarial, C::MontantPatronal, C::Plancher, C::Plafond, C::MontantMaxi,
                        C::MontantMini},
                       true);
        break;
    case MontantsForfaitaires:
        t = Cotisation(AvecCaisse({C::MontantSalarial, C::MontantPatronal}),
                       {C::MontantBase, C::TauxSalarial, C::TauxPatronal, C::Plancher, C::Plafond, C::MontantMaxi,
                        C::MontantMini},
                       true);
        break;
    case TauxTranche:
    case ComplementAssiette:
        t = Cotisation(AvecCaisse({C::ComboBase_cotisations, C::ComboTranches, C::Regularisation, C::AbattementTP,
                                   C::TauxSalarial, C::TauxPatronal}),
                       {C::MontantBase, C::MontantSalarial, C::MontantPatronal, C::Plancher, C::Plafond,
                        C::MontantMaxi, C::MontantMini},
                       false);
        // Only the tranche types keep the tranche open (sansTranche false) and ask for the tranche
        // to be recalculated.
        t.recalculerTranche = true;
        break;
    case CotisationHoraire:
        t = Cotisation(AvecCaisse({C::ComboBase_cotisations, C::TauxSalarial, C::TauxPatronal}),
                       {C::MontantBase, C::Plancher, C::Plafond, C::MontantMaxi, C::MontantMini}, true);
        break;
    case TauxVariable:
    case ReductionCroissante:
    case ReductionDegressive:
    case ReductionGenerale:
        t = Reduction(type);
        break;
    case CotisationPlafonnee:
        // The employer CSG box stays closed; its rule still runs.
        t = Cotisation({C::ComboCaisseSS, C::ComboBase_cotisations, C::TauxSalarial, C::FiscalDeductible,
                        C::OptionImpression},
                       {C::MontantBase, C::TauxPatronal, C::MontantSalarial, C::MontantPatronal, C::Plancher,
                        C::Plafond, C::MontantMaxi, C::MontantMini},
                       true);
        break;
    case AssietteFormateur:
        t = Cotisation(AvecCaisse({C::ComboBase_cotisations, C::TauxSalarial, C::TauxPatronal}, false),
                       {C::TranchePlancher, C::TranchePlafond, C::MontantBase, C::MontantSalarial,
                        C::MontantPatronal, C::Plancher, C::Plafond, C::MontantMaxi, C::MontantMini},
                       true);
        // This type opens no social-security pair, zeroes the tranche bounds and unchecks the
        // part-time abatement.
        t.abattementTPDecoche = true;
        break;
    case Remuneration:
    case ElementNonSoumis:
        t = Element(C::MontantSalarial);
        break;
    case RemunerationQuantite:
    case NonSoumisPourcentage:
    case NonSoumisQuantite:
    case RemunerationSurBase:
    case RemunerationPourcentage:
    case RemunerationAllegement:
        t = Element(C::TauxSalarial);
        break;
    default:
        return t;
    }
    // Remunerations enter the CSG base checked and open, non-subject elements unchecked and open,
    // and contributions keep the box closed.
    switch (FamilleDuType(type)) {
    case FamilleType::Remuneration:
        t.inclusionCSG = ConfigurationType::InclusionCSG::CocheeOuverte;
        break;
    case FamilleType::NonSoumis:
        t.inclusionCSG = ConfigurationType::InclusionCSG::DecocheeOuverte;
        break;
    case FamilleType::Cotisation:
        t.inclusionCSG = ConfigurationType::InclusionCSG::Fermee;
        break;
    }
    return t;
}

QString TexteZero(ChampLigne champ, int type)
{
    // Rates show three decimals and the general reduction's minimum shows four, being a multiple
    // of the SMIC; every other field shows two.
    if (champ == C::TauxSalarial || champ == C::TauxPatronal)
        return FormaterNombre(0, QStringLiteral("0.000"));
    if (champ == C::MontantMini && type == ReductionGenerale)
        return FormaterNombre(0, QStringLiteral("0.0000"));
    return FormaterNombre(0, QStringLiteral("0.00"));
}

ConfigurationBase ConfigurationDeLaBase(int base, bool baseChoisie, int type)
{
    ConfigurationBase b;
    // Without a chosen base every setting keeps its default.
    if (!baseChoisie)
        return b;
    switch (base) {
    // Only three bases carry an explanation; this choice does not depend on the switch below.
    case BasesCotisation::RemunerationHeuresSpeciales: b.explication = TextesLignes::ExplicationBase04; break;
    case BasesCotisation::RemunerationHeuresNormales: b.explication = TextesLignes::ExplicationBase06; break;
    case BasesCotisation::HeuresSpeciales: b.explication = TextesLignes::ExplicationBase31; break;
    default: break;
    }
    switch (base) {
    case BasesCotisation::MontantSaisi:
        b.montantBaseOuvert = true;
        b.partPatronaleOuverte = true;
        break;
    case BasesCotisation::BruteAbattue:
    case BasesCotisation::Brute:
    case BasesCotisation::RemunerationHeuresSpeciales:
    case BasesCotisation::RemunerationHeuresNormales:
    case BasesCotisation::HeuresSpeciales:
        // For the gross-based bases the employer-part rule runs, except for CotisationPlafonnee,
        // whose employer box stays closed.
        b.partPatronaleRegle = type != CotisationPlafonnee;
        break;
    case BasesCotisation::AssietteCSG:
        b.partPatronaleDecochee = true;
        break;
    case BasesCotisation::Nette:
    case BasesCotisation::NetAPayer:
        b.tauxSalarialFerme = true;
        b.partPatronaleDecochee = true;
        break;
    case BasesCotisation::BaseForfaitaireCSG:
        b.montantBaseAZero = true;
        b.partPatronaleDecochee = true;
        break;
    default:
        break;
    }
    return b;
}

EtatCompagnon RegleCompagnon(bool principalCoche, bool principalActif, bool compagnonCoche)
{
    // An unchecked main box unchecks and closes its companion. Otherwise the companion is enabled
    // when the main box is active, and keeps its own check.
    if (!principalCoche)
        return {false, false};
    return {principalActif, compagnonCoche};
}

QString DrapeauCSG(bool principal, bool abattement)
{
    // "N" means not included, "O" included with abatement, and "o" included without abatement.
    if (!principal)
        return QStringLiteral("N");
    return abattement ? QStringLiteral("O") : QStringLiteral("o");
}

bool PrincipalCSG(const QString& drapeau)
{
    // Either case of O counts as included, but only the capital letter counts as abated: "o" gives
    // true here and false in AbattementCSG.
    return drapeau.toUpper() == QLatin1String("O");
}

bool AbattementCSG(const QString& drapeau)
{
    return drapeau == QLatin1String("O");
}

QStringList ElementsTranches(const EnrCaisse& caisse)
{
    // An empty first item, then T1 to T3 with three characters each from the fund's CodesTranches
    // (T2 takes characters 3 to 5), then the three SMIC items: seven in all.
    QStringList e{QString()};
    for (int i = 1; i <= 3; ++i)
        e.append(QStringLiteral("T%1 - ").arg(i) + ChampsEnr::TexteAffiche(caisse.CodesTranches.mid(3 * (i - 1), 3)));
    e << QStringLiteral("S0 - de 0 à 1 SMIC") << QStringLiteral("S1 - A partir d'1 SMIC")
      << QStringLiteral("Fonction du SMIC");
    return e;
}

BornesTranche BornesDeTranche(int k, const EnrCaisse* caisse, const EnrAssociation& employeur)
{
    BornesTranche b;
    // With no fund or with k below 1, both bounds keep their defaults.
    if (!caisse || k < 1)
        return b;
    // Monthly hours times the hourly SMIC: 150 hours at 10 give 1500.
    const double smicMensuel = employeur.HoraireMensuel * employeur.SMICHoraire;
    if (k <= Tranches::DerniereCaisse) {
        // The fund's factors are applied to its reference ceiling: factors 1 and 4 with a
        // reference of 3000 give 3000 to 12000.
        b.plancher = caisse->PlancherTranche[k - 1] * caisse->PlafondReference;
        b.plafond = caisse->PlafondTranche[k - 1] * caisse->PlafondReference;
    } else if (k == Tranches::JusquAuSMIC) {
        b.plafond = smicMensuel;
    } else if (k == Tranches::AuDelaDuSMIC) {
        b.plancher = smicMensuel;
    }
    return b;
}

bool BornesSaisies(int k)
{
    // Bounds are typed by hand for no tranche or for a function of the SMIC; the fund's and SMIC
    // tranches are computed by BornesDeTranche.
    return k <= Tranches::Aucune || k == Tranches::FonctionDuSMIC;
}

QString ExplicationType(const QString& elementChoisi, const QString& precedente)
{
    if (elementChoisi.isEmpty())
        return QString();
    const QString monnaie = MotMonnaie();
    // Reads the explanation texts in order until the first empty one, and returns the first whose
    // two leading characters match the chosen item's, so "12 - …" finds the text that starts with
    // "12". When none matches, the previous explanation stays.
    for (int n = TextesLignes::PremiereExplication; n <= TextesLignes::DerniereExplication; ++n) {
        const QString texte = LireMessage(n, monnaie);
        if (texte.isEmpty())
            break;
        if (texte.left(2) == elementChoisi.left(2))
            return texte;
    }
    return precedente;
}
