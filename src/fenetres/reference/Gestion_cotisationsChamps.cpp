// The line-type editor's fields that follow the calculation type, the base,
// the fund and the tranche, and the showing and clearing of a line type.
#include "fenetres/reference/Gestion_cotisations.h"

#include "fenetres/common/ListesCodesCombos.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using C = ChampLigne;
using ChampsEnr::SansBlancsFinals;

namespace {

QString Zero(const QString& motif)
{
    // Returns a zero formatted with the field's pattern: "0.00" for amounts and "0.000" for rates.
    return FormaterNombre(0, motif);
}

void ChoisirSansSignal(QComboBox* liste, int position)
{
    // The index changes with no handler triggered. Callers that need a handler call it explicitly,
    // so it runs exactly once.
    const QSignalBlocker bloqueur(liste);
    liste->setCurrentIndex(position);
}

} // namespace

// ---- Selections from code ---------------------------------------------------

void Gestion_cotisations::Cocher(QCheckBox* caseACocher, bool coche)
{
    {
        // Only the two main CSG boxes run a companion rule afterwards. Their companions, and every
        // other box, change without any follow-up, so the chain stops after one step.
        const QSignalBlocker bloqueur(caseACocher);
        caseACocher->setChecked(coche);
    }
    if (caseACocher == Check_Inclus_Base_CSG)
        Check_Inclus_Base_CSG_Click();
    else if (caseACocher == PartPatronale_BaseCSG)
        PartPatronale_BaseCSG_Click();
}

void Gestion_cotisations::ChoisirCategorie(int position)
{
    ChoisirSansSignal(Combo_CategorieLignes, position);
    // The handler refills the type list for this category and picks a type, which in turn runs the
    // type handler.
    Combo_CategorieLignes_Click();
}

void Gestion_cotisations::ChoisirType(int position)
{
    ChoisirSansSignal(ComboType_de_calcul, position);
    ComboType_de_calcul_Click();
}

void Gestion_cotisations::ChoisirTypeParDebut(const QString& debut)
{
    // The fallback is the last item. For example, in a list of five types where none starts with
    // debut, position 4 is chosen. An empty list gives -1, and TypeChoisi then returns -1.
    int position = ComboType_de_calcul->count() - 1;
    for (int i = 0; i < ComboType_de_calcul->count(); ++i)
        if (ComboType_de_calcul->itemText(i).startsWith(debut)) {
            position = i;
            break;
        }
    ChoisirSansSignal(ComboType_de_calcul, -1);
    ChoisirType(position);
}

void Gestion_cotisations::ChoisirTranche(int position)
{
    // A position past the end becomes -1, so a tranche number that the current fund does not have
    // selects nothing. The handler still recomputes the bounds.
    ChoisirSansSignal(ComboTranches, position < ComboTranches->count() ? position : -1);
    ComboTranches_Click();
}

void Gestion_cotisations::ChoisirCaisse(const QString& code)
{
    // The match is exact and case-sensitive. The tranche list is rebuilt only when a fund was
    // found, so an unknown code leaves the previous tranches in place.
    ChoisirSansSignal(ComboCaisseSS, ComboCaisseSS->findText(code, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (ComboCaisseSS->currentIndex() >= 0)
        ComboCaisseSS_Click();
}

void Gestion_cotisations::ChoisirCaisseEmployeur()
{
    SelectionnerCaisseAssociation(ComboCaisseSS);
    // As in ChoisirCaisse, the tranches are rebuilt only when a fund ends up selected.
    if (ComboCaisseSS->currentIndex() >= 0)
        ComboCaisseSS_Click();
}

int Gestion_cotisations::TypeChoisi() const
{
    // The type is read from the item's text through CodeElement, not from its position, because
    // the list holds different items depending on the category.
    return ComboType_de_calcul->currentIndex() < 0 ? -1 : CodeElement(ComboType_de_calcul->currentText());
}

// ---- Category, type, base ---------------------------------------------------

void Gestion_cotisations::Combo_CategorieLignes_Click()
{
    const int categorie = Combo_CategorieLignes->currentIndex();
    RemplirComboLibelles(ComboType_de_calcul, categorie);
    // The category decides both the items and the type chosen among them. TypeChoisiApresCategorie
    // gives a position in the list that was just refilled.
    ChoisirType(TypeChoisiApresCategorie(categorie));
}

void Gestion_cotisations::ComboType_de_calcul_Click()
{
    // Labels, explanation and bases are always updated. Changes to fields happen only when the
    // type list is enabled, that is in entry mode.
    const int type = TypeChoisi();
    Label_ComboBaseCotisations->setText(LireMessage(TextesLignes::TitreBase));
    Label_info_type_calcul->setText(type < 0 ? QString()
                                             : ExplicationType(ComboType_de_calcul->currentText(),
                                                               Label_info_type_calcul->text()));
    RemplirBases(type);
    ConfigurerLibelles(type);
    if (!ComboType_de_calcul->isEnabled())
        return;
    // A line with no fund takes the employer fund before the type's rules apply. A rule with
    // sansCaisse may remove it again afterwards.
    if (ComboCaisseSS->currentIndex() < 0)
        ChoisirCaisseEmployeur();
    // The fields are first closed and reset to defaults, then ConfigurerChamps opens the ones the
    // type uses. In the reverse order the reset would close the type's fields.
    ReinitialiserChamps();
    ConfigurerChamps(type);
}

void Gestion_cotisations::RemplirBases(int type)
{
    const ListeBases bases = BasesDuType(type);
    {
        const QSignalBlocker bloqueur(ComboBase_cotisations);
        // The list is refilled with signals blocked, and the base is then handled once,
        // explicitly, at the end.
        ComboBase_cotisations->clear();
        for (int texte : bases.textes)
            ComboBase_cotisations->addItem(LireMessage(texte));
        ComboBase_cotisations->setCurrentIndex(bases.choisi);
    }
    // The default title was put back by ComboType_de_calcul_Click. It is replaced only when the
    // type has its own title.
    if (bases.titre != TextesLignes::TitreBase)
        Label_ComboBaseCotisations->setText(LireMessage(bases.titre));
    ComboBase_cotisations_Click();
}

void Gestion_cotisations::ConfigurerLibelles(int type)
{
    // The currency symbol is cut to three characters, as in the tranche label.
    const LibellesType l = LibellesDuType(type, LesParametres().SymbolesMonnaie.left(3));
    LabelTauxSalarial->setText(l.tauxSalarial);
    LabelTauxPatronal->setText(l.tauxPatronal);
    LabelPlancher->setText(l.plancher);
    LabelPlafond->setText(l.plafond);
    LabelMontantMini->setText(l.montantMini);
    LabelMontantMaxi->setText(l.montantMaxi);
    const CaseFiscale fiscal = CaseFiscaleDuType(type);
    FiscalDeductible->setText(fiscal.libelle);
    // Garder leaves the box as it is. The other effects tick or untick it.
    if (fiscal.effet != CaseFiscale::Effet::Garder)
        Cocher(FiscalDeductible, fiscal.effet == CaseFiscale::Effet::Cocher);
}

void Gestion_cotisations::ReinitialiserChamps()
{
    // Covers every ChampLigne value from 0 through MontantBase, closing those listed by
    // ChampsFermesParReset.
    for (int i = 0; i <= static_cast<int>(C::MontantBase); ++i)
        if (ChampsFermesParReset().contient(static_cast<C>(i)))
            Champ(static_cast<C>(i))->setEnabled(false);
    Cocher(Regularisation, false);
    // A reset ticks the AbattementTP box. Types with abattementTPDecoche untick it again in
    // OuvrirChampsDuType.
    Cocher(AbattementTP, true);
    Cocher(PartPatronale_BaseCSG, false);
    Cocher(Regularisation_reduction, false);
    Cocher(Check_CotisSalarialeSS, false);
    ChoisirSansSignal(OptionImpression, 0);
}

void Gestion_cotisations::ConfigurerChamps(int type)
{
    const ConfigurationType config = ConfigurationDuType(type);
    // An unknown type, including -1, opens no field and only sets the CSG boxes below.
    if (config.connu)
        OuvrirChampsDuType(config, type);
    // A line that is no remuneration (or has no type yet) never enters the
    // CSG base unless the clerk ticks the box, which only non-subject
    // elements open.
    using I = ConfigurationType::InclusionCSG;
    if (config.inclusionCSG == I::CocheeOuverte) {
        Check_Inclus_Base_CSG->setEnabled(true);
        Check_Inclus_Base_CSGAbattue->setEnabled(true);
        // The main box is ticked first, and its companion rule runs. The abated box is then ticked
        // explicitly, so both end up ticked whatever the rule decided.
        Cocher(Check_Inclus_Base_CSG, true);
        Cocher(Check_Inclus_Base_CSGAbattue, true);
    } else {
        Check_Inclus_Base_CSG->setEnabled(config.inclusionCSG == I::DecocheeOuverte);
        // Unticking runs the companion rule with the main box's new enabled state, and the rule
        // then sets the abated box.
        Cocher(Check_Inclus_Base_CSG, false);
    }
}

void Gestion_cotisations::OuvrirChampsDuType(const ConfigurationType& config, int type)
{
    for (int i = 0; i <= static_cast<int>(C::MontantBase); ++i)
        if (config.ouverts.contient(static_cast<C>(i)))
            Champ(static_cast<C>(i))->setEnabled(true);
    for (int i = 0; i <= static_cast<int>(C::MontantBase); ++i)
        if (config.aZero.contient(static_cast<C>(i)))
            MettreAZero(static_cast<C>(i), type);
    // The steps run in order: open, zero, fund, tranche, then the flags. So zeroed texts and
    // tranche bounds apply to fields that are already open.
    if (config.sansCaisse)
        ChoisirSansSignal(ComboCaisseSS, -1);
    // Without a tranche the bounds of the one left behind must not cap the
    // base of the line: they go back to zero with the selection.
    if (config.sansTranche)
        ChoisirTranche(-1);
    if (config.recalculerTranche)
        ComboTranches_Click();
    if (config.abattementTPDecoche)
        Cocher(AbattementTP, false);
    // The part-patronale rule is rerun to bring its companion in line with the fields just opened.
    if (config.reglePartPatronale)
        PartPatronale_BaseCSG_Click();
    if (config.imprimerSiNonNul)
        ChoisirSansSignal(OptionImpression, 1);
}

void Gestion_cotisations::MettreAZero(ChampLigne champ, int type)
{
    // Only text fields are zeroed. For boxes and lists, qobject_cast returns null and nothing
    // changes.
    if (auto* zone = qobject_cast<QLineEdit*>(Champ(champ)))
        zone->setText(TexteZero(champ, type));
}

void Gestion_cotisations::ComboBase_cotisations_Click()
{
    const bool choisie = ComboBase_cotisations->currentIndex() >= 0;
    const ConfigurationBase config =
        ConfigurationDeLaBase(CodeElement(ComboBase_cotisations->currentText()), choisie, TypeChoisi());
    // The explanation is shown in both modes. The enabling rules below apply only in entry mode,
    // which ModeSaisie marks by enabling Libelle.
    Label_base_cotisation->setText(config.explication ? LireMessage(config.explication) : QString());
    if (!Libelle->isEnabled())
        return;
    MontantBase->setEnabled(config.montantBaseOuvert);
    PartPatronale_BaseCSG->setEnabled(config.partPatronaleOuverte);
    PartPatronale_BaseCSGAbattue->setEnabled(config.partPatronaleOuverte);
    // The main box is reopened before its companion rule runs, so the rule sees it enabled.
    if (config.partPatronaleRegle) {
        PartPatronale_BaseCSG->setEnabled(true);
        PartPatronale_BaseCSG_Click();
    }
    // The untick steps come after the rule, so a base that calls for unticked boxes overrides
    // whatever the rule set.
    if (config.partPatronaleDecochee) {
        Cocher(PartPatronale_BaseCSG, false);
        Cocher(PartPatronale_BaseCSGAbattue, false);
    }
    if (config.tauxSalarialFerme) {
        TauxSalarial->setEnabled(false);
        TauxSalarial->setText(Zero(QStringLiteral("0.000")));
    }
    if (config.montantBaseAZero)
        MontantBase->setText(Zero(QStringLiteral("0.00")));
}

// ---- Fund and tranche -------------------------------------------------------

void Gestion_cotisations::ChargerCaisse(int numero)
{
    // If the read fails, a blank record is used instead, so no tranches or bounds from a
    // previously loaded fund carry over.
    if (!LireEnr(kFichierCaisses, numero, &CaisseLigne))
        CaisseLigne = EnrCaisse();
}

void Gestion_cotisations::ComboCaisseSS_Click()
{
    QString code = ComboCaisseSS->currentText();
    const int numero = IndexCaisse(code);
    // A number of 0 means the code is not a known fund. The tranche list is then kept as it was.
    if (numero == 0)
        return;
    ChargerCaisse(numero);
    const QSignalBlocker bloqueur(ComboTranches);
    // The tranches are rebuilt for the newly loaded fund, with nothing selected. Bounds are
    // recomputed only by ComboTranches_Click, which callers such as InterroCaisse_Click run
    // afterwards.
    ComboTranches->clear();
    ComboTranches->addItems(ElementsTranches(CaisseLigne));
    ComboTranches->setCurrentIndex(-1);
}

void Gestion_cotisations::ComboTranches_Click()
{
    // The bounds start at 0.00 and closed, and are filled in only for a known fund and a tranche
    // at index 1 or above.
    TranchePlancher->setEnabled(false);
    TranchePlafond->setEnabled(false);
    TranchePlancher->setText(Zero(QStringLiteral("0.00")));
    TranchePlafond->setText(Zero(QStringLiteral("0.00")));
    QString code = ComboCaisseSS->currentText();
    const int numero = IndexCaisse(code);
    const int k = ComboTranches->currentIndex();
    if (numero >= 1 && k >= 1) {
        ChargerCaisse(numero);
        const BornesTranche b = BornesDeTranche(k, &CaisseLigne, LeDossier().DossierCourant);
        const QString motif = QStringLiteral("##0.00");
        // Fund tranches show both bounds. JusquAuSMIC shows only a ceiling, so its floor stays
        // 0.00. AuDelaDuSMIC shows only a floor.
        if (k <= Tranches::DerniereCaisse || k == Tranches::JusquAuSMIC)
            TranchePlafond->setText(FormaterNombre(b.plafond, motif));
        if (k <= Tranches::DerniereCaisse || k == Tranches::AuDelaDuSMIC)
            TranchePlancher->setText(FormaterNombre(b.plancher, motif));
    }
    // In browse mode the handler only displays values. The defaults and the reopening below apply
    // only when the list is enabled.
    if (!ComboTranches->isEnabled())
        return;
    if (k < 1)
        ChoisirSansSignal(ComboTranches, ComboTranches->count() > 0 ? 0 : -1);
    // k is still the index from before the default above. So a selection of -1 that became item 0
    // is checked as -1.
    if (BornesSaisies(k)) {
        TranchePlancher->setEnabled(true);
        TranchePlafond->setEnabled(true);
    }
}

// ---- CSG companions ---------------------------------------------------------

void Gestion_cotisations::Check_Inclus_Base_CSG_Click()
{
    // RegleCompagnon decides the abated box's enabled and ticked states from the main box's ticked
    // and enabled states and the abated box's current tick.
    const EtatCompagnon e = RegleCompagnon(Check_Inclus_Base_CSG->isChecked(), Check_Inclus_Base_CSG->isEnabled(),
                                           Check_Inclus_Base_CSGAbattue->isChecked());
    Check_Inclus_Base_CSGAbattue->setEnabled(e.actif);
    Cocher(Check_Inclus_Base_CSGAbattue, e.coche);
}

void Gestion_cotisations::PartPatronale_BaseCSG_Click()
{
    // This is the same companion rule as above, applied to the employer-part pair.
    const EtatCompagnon e = RegleCompagnon(PartPatronale_BaseCSG->isChecked(), PartPatronale_BaseCSG->isEnabled(),
                                           PartPatronale_BaseCSGAbattue->isChecked());
    PartPatronale_BaseCSGAbattue->setEnabled(e.actif);
    Cocher(PartPatronale_BaseCSGAbattue, e.coche);
}

// ---- Showing and clearing a line type ---------------------------------------

void Gestion_cotisations::AfficherCotisation()
{
    const EnrCotisation& e = CotisationCourante;
    CodeCotisation->setText(SansBlancsFinals(e.Code));
    Libelle->setText(SansBlancsFinals(e.Libelle));

    // The fund is cleared first, so a line with no fund (Caisse of 0 or less) shows none instead
    // of the previous line's fund.
    ChoisirSansSignal(ComboCaisseSS, -1);
    if (e.Caisse > 0) {
        ChargerCaisse(e.Caisse);
        ChoisirCaisse(SansBlancsFinals(CaisseLigne.Code));
    }
    ChoisirCategorie(CategoriesLignes::Toutes);
    // The category is set from the line's type, which refills the type list with that category's
    // items.
    ChoisirCategorie(CategorieDuType(e.TypeCalcul));
    ChoisirSansSignal(ComboType_de_calcul, -1);
    // Types are found by their two-character code prefix. A type missing from the list leaves
    // nothing selected.
    const int type = ComboType_de_calcul->findText(CodeSurDeux(e.TypeCalcul), Qt::MatchStartsWith);
    if (type >= 0)
        ChoisirType(type);
    // The base lookup runs on the list that the type handler just refilled for this type.
    const int base = ComboBase_cotisations->findText(CodeSurDeux(e.BaseCotisation), Qt::MatchStartsWith);
    ChoisirSansSignal(ComboBase_cotisations, -1);
    if (base >= 0) {
        ChoisirSansSignal(ComboBase_cotisations, base);
        ComboBase_cotisations_Click();
    }

    // The type and base handlers may reset or zero fields in entry mode, so the record's own
    // values are written only after them.
    const auto textes = TextesCotisation(e);
    MontantBase->setText(textes[static_cast<int>(ChampSaisie::MontantBase)]);
    ChoisirSansSignal(ComboTranches, -1);
    TranchePlancher->setText(Zero(QStringLiteral("0.00")));
    TranchePlafond->setText(Zero(QStringLiteral("0.00")));
    // The tranche is used only if it fits the fund's list. For example, tranche 2 with 2 items
    // fails the check (2 > 1) and stays unselected with zero bounds.
    if (e.Tranche >= 0 && e.Tranche <= ComboTranches->count() - 1)
        ChoisirTranche(e.Tranche);

    // The stored Regularisation flag feeds one of two boxes depending on the type. The reduction
    // box is used for ReductionGenerale and TauxVariable.
    const bool reductionSMIC =
        e.TypeCalcul == TypesCalcul::ReductionGenerale || e.TypeCalcul == TypesCalcul::TauxVariable;
    Cocher(Regularisation, !reductionSMIC && e.Regularisation == QLatin1String("O"));
    Cocher(Regularisation_reduction, reductionSMIC && e.Regularisation == QLatin1String("O"));
    // Any value other than "N", including an empty one, ticks the box.
    Cocher(AbattementTP, e.AbattementTP != QLatin1String("N"));

    // Empty texts are skipped, so those fields keep the zero the type handler set.
    for (int i = 0; i < kNombreChampsNombres; ++i)
        if (!textes[i].isEmpty())
            ZoneNombre(static_cast<ChampSaisie>(i))->setText(textes[i]);

    Cocher(FiscalDeductible, e.FiscalDeductible);
    Cocher(Check_Inclus_Base_CSG, PrincipalCSG(e.InclusBaseCSG));
    Cocher(Check_Inclus_Base_CSGAbattue, AbattementCSG(e.InclusBaseCSG));
    Cocher(PartPatronale_BaseCSG, PrincipalCSG(e.PartPatronaleBaseCSG));
    Cocher(PartPatronale_BaseCSGAbattue, AbattementCSG(e.PartPatronaleBaseCSG));
    Cocher(Check_CotisSalarialeSS, e.CotisSalarialeSS == QLatin1String("O"));
    // "S" selects index 1 ("Si non nul"). Any other value selects "Toujours".
    ChoisirSansSignal(OptionImpression, e.OptionImpression == QLatin1String("S") ? 1 : 0);
    Cocher(Check_supprimer_des_listes, e.SupprimeeDesListes == QLatin1String("O"));
}

void Gestion_cotisations::EffacerCotisation()
{
    CodeCotisation->clear();
    Libelle->clear();
    // The blank state uses the employer fund and the tranche-rate type, the same defaults a new
    // line starts from.
    ChoisirCaisseEmployeur();
    ChoisirTypeParDebut(CodeSurDeux(TypesCalcul::TauxTranche));
    ChoisirSansSignal(ComboBase_cotisations, -1);
    Label_base_cotisation->clear();
    for (QLineEdit* zone : {MontantBase, TranchePlancher, TranchePlafond, MontantSalarial, MontantPatronal, Plancher,
                            Plafond, MontantMaxi, MontantMini})
        zone->setText(Zero(QStringLiteral("0.00")));
    ChoisirSansSignal(ComboTranches, -1);
    TauxSalarial->setText(Zero(QStringLiteral("0.000")));
    TauxPatronal->setText(Zero(QStringLiteral("0.000")));
    Cocher(FiscalDeductible, true);
    // Unticking the main CSG boxes also runs their companion rule, which sets the abated boxes.
    Cocher(Check_Inclus_Base_CSG, false);
    Cocher(PartPatronale_BaseCSG, false);
    Cocher(Regularisation_reduction, false);
    Cocher(Check_supprimer_des_listes, false);
    ChoisirSansSignal(OptionImpression, 0);
}

// ---- Reading the entry ------------------------------------------------------

SaisieCotisation Gestion_cotisations::LireSaisie() const
{
    SaisieCotisation s;
    s.code = CodeCotisation->text();
    s.libelle = Libelle->text();
    // Each list contributes its text only when an item is selected, and an empty string otherwise.
    s.caisse = ComboCaisseSS->currentIndex() < 0 ? QString() : ComboCaisseSS->currentText();
    s.type = ComboType_de_calcul->currentIndex() < 0 ? QString() : ComboType_de_calcul->currentText();
    s.base = ComboBase_cotisations->currentIndex() < 0 ? QString() : ComboBase_cotisations->currentText();
    s.tranche = ComboTranches->currentIndex();
    for (int i = 0; i < kNombreChampsNombres; ++i) {
        const QLineEdit* zone = ZoneNombre(static_cast<ChampSaisie>(i));
        s.nombres[i] = zone->text();
        // The enabled state goes along with each number, so ValiderCotisation can tell which
        // values the clerk could actually enter.
        s.ouverts[i] = zone->isEnabled();
    }
    s.fiscalDeductible = FiscalDeductible->isChecked();
    s.inclusCSG = Check_Inclus_Base_CSG->isChecked();
    s.inclusCSGAbattue = Check_Inclus_Base_CSGAbattue->isChecked();
    s.partPatronaleCSG = PartPatronale_BaseCSG->isChecked();
    s.partPatronaleCSGAbattue = PartPatronale_BaseCSGAbattue->isChecked();
    s.regularisation = Regularisation->isChecked();
    s.regularisationReduction = Regularisation_reduction->isChecked();
    s.abattementTP = AbattementTP->isChecked();
    s.cotisSalarialeSS = Check_CotisSalarialeSS->isChecked();
    s.supprimeeDesListes = Check_supprimer_des_listes->isChecked();
    s.optionImpression = OptionImpression->currentIndex();
    return s;
}
