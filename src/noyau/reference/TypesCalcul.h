#pragma once
// The three codes of a payslip line type (calculation type, base, tranche)
// and what the line-type editor makes of each: categories, the bases a type
// offers, captions, which fields a type opens or resets, the fund's tranches
// and their bounds, the CSG boxes and the fiscal box. The editor only
// applies what these tables answer.
#include "noyau/common/CodesCalcul.h"

#include <QList>
#include <QString>
#include <QStringList>

struct EnrAssociation;
struct EnrCaisse;

// Helpers over the calculation types of noyau/common/CodesCalcul.h.
namespace TypesCalcul {
// Every type the editor knows, in code order.
const QList<int>& Tous();
// Types whose rates are amounts per unit, not percentages.
bool TauxParUnite(int type);
// Degressive reductions and the SMIC-based ones: their floor and ceiling
// are the reduction fields, not the tranche bounds.
bool EstReduction(int type);
} // namespace TypesCalcul

// Tranche positions (EnrCotisation.Tranche) in the tranche list.
namespace Tranches {
constexpr int Aucune = 0;
constexpr int PremiereCaisse = 1;   // 1 to 3: the fund's own tranches
constexpr int DerniereCaisse = 3;
constexpr int JusquAuSMIC = 4;
constexpr int AuDelaDuSMIC = 5;
constexpr int FonctionDuSMIC = 6;
} // namespace Tranches

// Catalogue texts of the line types.
namespace TextesLignes {
constexpr int InfoListe = 69;              // caption of the list window
constexpr int PremiereBase = 70;           // 70 to 81: bases
constexpr int DerniereBase = 81;
constexpr int ExplicationBase04 = 86;
constexpr int ExplicationBase31 = 87;
constexpr int ExplicationBase06 = 88;
constexpr int PremierType = 101;           // 101 to 130: types
constexpr int DernierType = 130;
constexpr int PremiereExplication = 131;   // 131 to 160: explanations of the types
constexpr int DerniereExplication = 160;
constexpr int SupprimerDesListes = 164;
constexpr int PremiereCategorie = 166;     // 166 to 170
constexpr int TitreBase = 180;
constexpr int TitreBaseReductionGenerale = 181;
constexpr int TitreBaseTauxVariable = 196;
constexpr int TitreReduction = 197;
} // namespace TextesLignes

// Categories of the category list, positions 0 to 4.
namespace CategoriesLignes {
constexpr int Toutes = 0;
constexpr int Remunerations = 1;
constexpr int Cotisations = 2;
constexpr int Reductions = 3;
constexpr int NonSoumis = 4;
} // namespace CategoriesLignes

// The category chosen when a stored line type is shown.
int CategorieDuType(int type);
// Position chosen in the type list after a category refilled it; -1 none.
int TypeChoisiApresCategorie(int categorie);

// Remunerations, non-subject elements, or contributions (everything else).
enum class FamilleType { Cotisation, Remuneration, NonSoumis };
FamilleType FamilleDuType(int type);

// The base list of a type: catalogue texts in list order, the position
// chosen (-1 none) and the text captioning the list.
struct ListeBases {
    QList<int> textes;
    int choisi = -1;
    int titre = TextesLignes::TitreBase;
};
ListeBases BasesDuType(int type);

// Captions of the rate and reduction fields for a type; `monnaie` is the
// first currency label as it stands.
struct LibellesType {
    QString tauxSalarial, tauxPatronal, plancher, plafond, montantMini, montantMaxi;
};
LibellesType LibellesDuType(int type, const QString& monnaie);

// The fiscal box: its caption and what happens to its tick.
struct CaseFiscale {
    enum class Effet { Garder, Cocher, Decocher };
    QString libelle;
    Effet effet = Effet::Garder;
};
CaseFiscale CaseFiscaleDuType(int type);

// Fields of the editor that a type or a base opens, resets or clears.
enum class ChampLigne {
    ComboCaisseSS,
    InterroCaisse,
    ComboBase_cotisations,
    ComboTranches,
    TranchePlancher,
    TranchePlafond,
    Regularisation,
    AbattementTP,
    TauxSalarial,
    TauxPatronal,
    MontantSalarial,
    MontantPatronal,
    FiscalDeductible,
    Check_Inclus_Base_CSG,
    Check_Inclus_Base_CSGAbattue,
    PartPatronale_BaseCSG,
    PartPatronale_BaseCSGAbattue,
    Plancher,
    Plafond,
    MontantMaxi,
    MontantMini,
    Regularisation_reduction,
    Label_CotisSS,
    Check_CotisSalarialeSS,
    OptionImpression,
    MontantBase,
};

class ChampsLigne {
public:
    ChampsLigne() = default;
    ChampsLigne(std::initializer_list<ChampLigne> champs)
    {
        for (ChampLigne c : champs)
            bits_ |= Bit(c);
    }
    bool contient(ChampLigne c) const { return (bits_ & Bit(c)) != 0; }
    ChampsLigne& operator<<(ChampLigne c)
    {
        bits_ |= Bit(c);
        return *this;
    }
    bool operator==(const ChampsLigne& autre) const { return bits_ == autre.bits_; }
    // Names of the fields held, in declaration order (tests and messages).
    QStringList Noms() const;

private:
    static quint32 Bit(ChampLigne c) { return 1u << static_cast<int>(c); }
    quint32 bits_ = 0;
};

// Every field the reset closes before a type opens its own.
const ChampsLigne& ChampsFermesParReset();

// What choosing a type does to the fields in edit mode, after the reset.
struct ConfigurationType {
    enum class InclusionCSG { Fermee, CocheeOuverte, DecocheeOuverte };
    bool connu = false;             // an unknown code leaves every field closed
    ChampsLigne ouverts;
    ChampsLigne aZero;              // texts set to zero (TexteZero)
    bool sansCaisse = false;        // no fund chosen
    bool sansTranche = false;       // no tranche chosen
    bool abattementTPDecoche = false;
    bool reglePartPatronale = false;  // the employer CSG box's companion rule runs
    bool recalculerTranche = false;   // ComboTranches_Click runs once the list is open
    bool imprimerSiNonNul = false;    // print option "Si non nul", else "Toujours"
    InclusionCSG inclusionCSG = InclusionCSG::Fermee;
};
ConfigurationType ConfigurationDuType(int type);

// The zero a reset writes into a field: "0.000" for rates, "0.0000" for the
// lower limit of the general reduction, "0.00" elsewhere.
QString TexteZero(ChampLigne champ, int type);

// What choosing a base does, in edit mode, to the base amount and the
// employer CSG boxes. `baseChoisie` false when no base is selected.
struct ConfigurationBase {
    int explication = 0;                  // catalogue text, 0 = empty label
    bool montantBaseOuvert = false;
    bool partPatronaleOuverte = false;    // both employer CSG boxes opened
    bool partPatronaleRegle = false;      // main box opened, companion by the rule
    bool partPatronaleDecochee = false;   // both employer CSG boxes unticked
    bool tauxSalarialFerme = false;       // employee rate closed and zero
    bool montantBaseAZero = false;
};
ConfigurationBase ConfigurationDeLaBase(int base, bool baseChoisie, int type);

// The "Avec abattement" companion of a CSG box, from the main box's state.
struct EtatCompagnon {
    bool actif = false;
    bool coche = false;
};
EtatCompagnon RegleCompagnon(bool principalCoche, bool principalActif, bool compagnonCoche);

// The one flag stored for a CSG box and its companion, and back.
QString DrapeauCSG(bool principal, bool abattement);
bool PrincipalCSG(const QString& drapeau);
bool AbattementCSG(const QString& drapeau);

// The seven items of the tranche list for a fund: none, T1 to T3 with the
// fund's tranche codes, then the three SMIC tranches.
QStringList ElementsTranches(const EnrCaisse& caisse);

// Bounds shown for tranche `k` of `caisse` (null when the fund is unknown):
// fund tranches from its reference ceiling, the SMIC tranches from the
// employer's monthly hours and hourly SMIC; zero elsewhere.
struct BornesTranche {
    double plancher = 0;
    double plafond = 0;
};
BornesTranche BornesDeTranche(int k, const EnrCaisse* caisse, const EnrAssociation& employeur);
// Tranches whose bounds are typed by hand: none chosen, or "Fonction du SMIC".
bool BornesSaisies(int k);

// The explanation of the chosen type item: the first of texts 131 to 160
// beginning with the same two characters; `precedente` when the scan meets
// an empty text first; "" when no item is chosen.
QString ExplicationType(const QString& elementChoisi, const QString& precedente);
// The two-digit code at the head of a list item; 0 when the item is empty.
int CodeElement(const QString& element);
// Code written as the lists begin their items: two digits.
QString CodeSurDeux(int code);
