/*
 * Runs the modal editor for payslip line types. Ouvrir clears LaSession().CodeChoisi, runs the
 * editor and returns whatever CodeChoisi holds when it closes. Form_Activate loads the window
 * once, shows CodeCotisationAModifier, then carries out the imported request by clicking the
 * matching button if that button is enabled. ModeConsultation and ModeSaisie switch which controls
 * are enabled, and the handlers in Gestion_cotisationsChamps.cpp react to that state.
 * CotisationCourante and NumeroCotisationCourante hold the line being edited, and a number equal
 * to NbCotisations + 1 marks a new line.
 */
#include "fenetres/reference/Gestion_cotisations.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/ChoixCotisation.h"
#include "fenetres/reference/GrilleLignes.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/reference/DrapeauxSaisie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// The summary shows figures that the line types feed: it is closed once the
// editor's opening command has returned to the main loop, never from inside
// a window that may still be running its own modal loop (the chooser that
// opened this editor, among others, stays open).
void FermerRecapitulatifPlusTard()
{
    // A zero delay queues the lambda on the event loop, so it runs only after the current call
    // chain has returned. Because qApp is the context object, the call still happens if this
    // editor has already been destroyed.
    QTimer::singleShot(0, qApp, [] { Ouvrir(LesOuvertures().DechargerRecapitulatif1); });
}

} // namespace

QString Gestion_cotisations::Ouvrir(QWidget* parent, const QString& code, const QString& action)
{
    // A null parent falls back to the main window, which is how OuvrirGestionCotisations opens the
    // editor.
    Gestion_cotisations editeur(parent ? parent : static_cast<QWidget*>(FenetrePrincipale()));
    editeur.CodeCotisationAModifier = code;
    // Only the first three characters are kept, which is the length of the "<A>", "<M>" and "<D>"
    // forms that Form_Activate compares against.
    editeur.ActionImportee = action.left(3);
    // The field is cleared before the run so that any code returned was set during this run, by a
    // save or by the line chooser.
    LaSession().CodeChoisi.clear();
    // The editor is a local object, so its only result for the caller is LaSession().CodeChoisi,
    // read once ExecuterModal returns.
    ExecuterModal(editeur);
    return LaSession().CodeChoisi;
}

Gestion_cotisations::Gestion_cotisations(QWidget* parent) : EditeurBase(DrapeauxSaisie::Cotisations, parent)
{
    setObjectName(QStringLiteral("Gestion_cotisations"));
    setWindowTitle(QStringLiteral("Gestion des lignes des bulletins de rémunération"));
    // Construire must run first, because DefinirBoutons and Relier use the widget pointers it
    // assigns.
    Construire();
    DefinirBoutons(AjouterCotisations, Quitter, Valider, Abandonner);
    Relier();
}

Gestion_cotisations::~Gestion_cotisations()
{
    DebrancherControles();
}

void Gestion_cotisations::Form_Load()
{
    // The flag is set on entry, so Form_Activate runs this loading step only once even though
    // activation happens many times.
    charge_ = true;
    FermerRecapitulatifPlusTard();
    if (FenetrePrincipale())
        CentrerFeuilleSur(this, FenetrePrincipale());
    for (QLabel* label : {Label_info_type_calcul, Label_base_cotisation}) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, CouleurSections());
        p.setColor(QPalette::WindowText, QColor(1, 71, 107));
        label->setPalette(p);
    }
    Label_TitreReduction->setText(LireMessage(TextesLignes::TitreReduction));
    LabelTranche->setText(QStringLiteral("Tranche (en ") + LesParametres().SymbolesMonnaie.left(3)
                          + QStringLiteral(")"));
    setWindowIcon(FrmImages::Instance().IconeTaxe);
    InterroCotisation->setIcon(FrmImages::Instance().IconeChercher);
    InterroCaisse->setIcon(FrmImages::Instance().IconeChercher);
    Check_supprimer_des_listes->setText(LireMessage(TextesLignes::SupprimerDesListes));
    Label_ComboBaseCotisations->setText(LireMessage(TextesLignes::TitreBase));
    {
        // Blocking signals keeps the clear and refill from firing the list's handlers. Index 0
        // means "Toujours" and index 1 means "Si non nul", the same mapping that
        // AfficherCotisation reads from the "S" flag.
        const QSignalBlocker bloqueur(OptionImpression);
        OptionImpression->clear();
        OptionImpression->addItems({QStringLiteral("Toujours"), QStringLiteral("Si non nul")});
    }
    RemplirComboMessages(Combo_CategorieLignes);
    // The type and base lists change with the line shown: wide enough from
    // the start for the longest text either may hold.
    LargeurMinimaleCombo(ComboType_de_calcul, LibellesTypesCalcul());
    QStringList bases;
    // Both ends are included, so every base text from PremiereBase through DerniereBase is
    // measured.
    for (int texte = TextesLignes::PremiereBase; texte <= TextesLignes::DerniereBase; ++texte)
        bases.append(LireMessage(texte));
    LargeurMinimaleCombo(ComboBase_cotisations, bases);
    // ModeConsultation also sets the category to Cotisations, which fills the type list before the
    // codes and funds are loaded.
    ModeConsultation();
    RemplirComboCotisations(ComboCodesCotisations);
    RemplirCaisses();
}

void Gestion_cotisations::RemplirCaisses()
{
    // The list holds fund codes only: no empty item to choose.
    const QString avant = ComboCaisseSS->currentText();
    // The text is saved before the refill and looked up again afterwards by exact match.
    RemplirComboCaisses(ComboCaisseSS);
    // The blocker only covers the restore step. Callers that need the tranches rebuilt call
    // ComboCaisseSS_Click themselves.
    const QSignalBlocker bloqueur(ComboCaisseSS);
    if (ComboCaisseSS->count() > 0 && ComboCaisseSS->itemText(0).isEmpty())
        ComboCaisseSS->removeItem(0);
    // For example, if the fund shown before now sits at index 4, index 4 is selected. If it is
    // gone, findText returns -1 and nothing is selected. An empty previous text also leaves
    // nothing selected.
    ComboCaisseSS->setCurrentIndex(avant.isEmpty() ? -1 : ComboCaisseSS->findText(avant, Qt::MatchExactly));
}

void Gestion_cotisations::Form_Activate()
{
    if (!charge_)
        Form_Load();
    // The preset code is applied only in browse mode, when the codes list is enabled. It is then
    // cleared so a later activation does not apply it again.
    if (ComboCodesCotisations->isEnabled() && !CodeCotisationAModifier.isEmpty()) {
        ChoisirCode(CodeCotisationAModifier);
        CodeCotisationAModifier.clear();
    }
    // The request stays: the save reads it to close the window.
    if (ActionImportee == CodesAction::Modifier && Modifier->isEnabled())
        Modifier_Click();
    else if (ActionImportee == CodesAction::Ajouter && AjouterCotisations->isEnabled())
        AjouterCotisations_Click();
    else if (ActionImportee == CodesAction::Dupliquer && cmd_dupliquer->isEnabled())
        cmd_dupliquer_Click();
}

void Gestion_cotisations::ComboCodesCotisations_Click()
{
    ComboCodesCotisations_Change();
}

void Gestion_cotisations::ComboCodesCotisations_Change()
{
    // While the list is disabled (in entry mode, or during a duplicate), programmatic changes do
    // not reload or clear the line being edited.
    if (!ComboCodesCotisations->isEnabled())
        return;
    NumeroCotisationCourante = IndexCotisation(ComboCodesCotisations->currentText());
    Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    // A code that IndexCotisation cannot place (a number below 1) blanks the fields and leaves
    // only adding available.
    if (NumeroCotisationCourante < 1) {
        EffacerCotisation();
        SuivreChoix(false, Modifier);
        AjouterCotisations->setEnabled(true);
        return;
    }
    // If the record cannot be read, the number drops to 0, so no stale record number stays
    // attached to the blanked fields.
    if (!LireEnr(kFichierCotisations, NumeroCotisationCourante, &CotisationCourante)) {
        NumeroCotisationCourante = 0;
        EffacerCotisation();
        return;
    }
    NettoyerLigneCotisation(CotisationCourante);
    AfficherCotisation();
    SuivreChoix(true, Modifier);
    cmd_dupliquer->setEnabled(true);
}

void Gestion_cotisations::ModeConsultation()
{
    EntrerModeConsultation();
    // The list must be enabled before ComboCodesCotisations_Click below, or
    // ComboCodesCotisations_Change would stop at its guard instead of reloading the shown code.
    ComboCodesCotisations->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             CodeCotisation, Libelle, ComboCaisseSS, InterroCaisse, Combo_CategorieLignes, ComboType_de_calcul,
             ComboBase_cotisations, MontantBase, ComboTranches, TranchePlancher, TranchePlafond, Regularisation,
             AbattementTP, TauxSalarial, TauxPatronal, MontantSalarial, MontantPatronal, FiscalDeductible,
             Check_Inclus_Base_CSG, Check_Inclus_Base_CSGAbattue, PartPatronale_BaseCSG,
             PartPatronale_BaseCSGAbattue, Plancher, Plafond, MontantMaxi, MontantMini, Regularisation_reduction,
             Label_CotisSS, Check_CotisSalarialeSS, OptionImpression, Cmd_Supprimer, Check_supprimer_des_listes})
        w->setEnabled(false);
    LabelPlancher->setText(QStringLiteral("Plancher"));
    LabelPlafond->setText(QStringLiteral("Plafond"));
    LabelMontantMini->setText(QStringLiteral("Montant mini"));
    LabelMontantMaxi->setText(QStringLiteral("Montant maxi"));
    // Cocher is used here, rather than a plain setChecked, so the box changes without triggering
    // its signal.
    Cocher(Check_CotisSalarialeSS, false);
    SSTab1->setCurrentIndex(0);
    update();
    InterroCotisation->setEnabled(true);
    ComboCodesCotisations_Click();
    // This refills the type list and runs ComboType_de_calcul_Click. That list was disabled above,
    // so the handler only updates labels and bases and returns before touching any field.
    ChoisirCategorie(CategoriesLignes::Cotisations);
}

void Gestion_cotisations::ModeSaisie()
{
    EntrerModeSaisie();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboCodesCotisations, InterroCotisation, Modifier,
                                                       cmd_dupliquer})
        w->setEnabled(false);
    Libelle->setEnabled(true);
    // NbCotisations + 1 marks a line not yet stored. Only stored lines need the usage scan, which
    // may be slow and so runs under a wait cursor.
    if (NumeroCotisationCourante != LeDossier().NbCotisations + 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool utilisee = CotisationUtilisee(CotisationCourante.Code);
        QApplication::restoreOverrideCursor();
        // A code that payslips or templates refer to can be neither changed
        // nor deleted.
        CodeCotisation->setEnabled(!utilisee);
        Cmd_Supprimer->setEnabled(!utilisee);
        (utilisee ? Libelle : CodeCotisation)->setFocus();
    } else {
        CodeCotisation->setEnabled(true);
        CodeCotisation->setFocus();
        Cmd_Supprimer->setEnabled(false);
    }
    // The fields tied to the calculation type stay closed here. They are opened later, when the
    // type handler runs with the type list enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboCaisseSS, InterroCaisse, Combo_CategorieLignes,
                                                       ComboType_de_calcul, FiscalDeductible,
                                                       Check_supprimer_des_listes})
        w->setEnabled(true);
}

void Gestion_cotisations::ViderCodes()
{
    ChoisirCode(QString());
}

void Gestion_cotisations::ChoisirCode(const QString& code)
{
    {
        // Signals are blocked while the text is set, so ComboCodesCotisations_Change runs exactly
        // once, explicitly, on the new text.
        const QSignalBlocker bloqueur(ComboCodesCotisations);
        ComboCodesCotisations->setCurrentIndex(-1);
        ComboCodesCotisations->setEditText(code);
    }
    ComboCodesCotisations_Change();
}

void Gestion_cotisations::AjouterCotisations_Click()
{
    AjouterCotisations->setFocus();
    ViderCodes();
    // Browse mode runs first to reset labels, tabs and enabled states from whatever state the
    // window was in, before a blank record is set up.
    ModeConsultation();
    CotisationCourante = EnrCotisation();
    // This number makes ModeSaisie treat the line as new: the code field opens, the usage scan is
    // skipped and Cmd_Supprimer stays disabled.
    NumeroCotisationCourante = LeDossier().NbCotisations + 1;
    ModeSaisie();
    // A new line type always starts as a contribution on a tranche.
    ChoisirTypeParDebut(CodeSurDeux(TypesCalcul::TauxTranche));
    // This recomputes the tranche bounds for the fund chosen by the type handler.
    ComboTranches_Click();
}

void Gestion_cotisations::cmd_dupliquer_Click()
{
    // With the list disabled, ViderCodes clears the code text but ComboCodesCotisations_Change
    // returns at its guard. So CotisationCourante still holds the source record that
    // AfficherCotisation shows below.
    ComboCodesCotisations->setEnabled(false);
    ViderCodes();
    // The copy is stored as a new line, and ModeSaisie therefore opens its code field for a new
    // code.
    NumeroCotisationCourante = LeDossier().NbCotisations + 1;
    ModeSaisie();
    ComboType_de_calcul_Click();
    ComboTranches_Click();
    // The copy shows the source's values, not the type's resets; its code
    // stays the source's until the user changes it.
    AfficherCotisation();
    CodeCotisation->setFocus();
}

void Gestion_cotisations::Modifier_Click()
{
    Modifier->setFocus();
    // Entry mode comes before the redisplay. The type handler run by AfficherCotisation then finds
    // the type list enabled and opens the fields of the line's type.
    ModeSaisie();
    AfficherCotisation();
}

void Gestion_cotisations::Cmd_Supprimer_Click()
{
    const QString question = QStringLiteral("Voulez-vous réellement supprimer la ligne « ")
                             + ChampsEnr::SansBlancsFinals(CotisationCourante.Libelle) + QStringLiteral(" » ?");
    if (!LesDialogues().Question(LaSession().TitreApplication, question, IconeMessage::Question, true))
        return;
    // If the deletion fails, the window stays in entry mode with the line still shown.
    if (!SupprimerCotisation(CotisationCourante, NumeroCotisationCourante))
        return;
    ModeConsultation();
    EffacerCotisation();
    // The list is refilled last, so it no longer offers the deleted code and is left with no text.
    RemplirCodesSansChoix();
}

void Gestion_cotisations::RemplirCodesSansChoix()
{
    RemplirComboCotisations(ComboCodesCotisations);
    // With signals blocked, emptying the selection does not run ComboCodesCotisations_Change
    // again.
    const QSignalBlocker bloqueur(ComboCodesCotisations);
    ComboCodesCotisations->setCurrentIndex(-1);
    ComboCodesCotisations->setEditText(QString());
}

void Gestion_cotisations::Abandonner_Click()
{
    ModeConsultation();
    ViderCodes();
    // Once the request is dropped, a later save keeps the window open, unless a preset code is
    // still pending.
    ActionImportee.clear();
}

void Gestion_cotisations::Quitter_Click()
{
    reject();
}

void Gestion_cotisations::Valider_Click()
{
    Valider->setFocus();
    const ResultatValidation r = ValiderCotisation(LireSaisie(), NumeroCotisationCourante, CotisationCourante);
    if (!r.Accepte()) {
        // On refusal the window stays in entry mode. The focus goes to the code field or to the
        // numeric field named by the result, if there is one.
        AfficherErreur(r.boite);
        if (QLineEdit* zone = r.focus == ChampSaisie::CodeCotisation ? CodeCotisation : ZoneNombre(r.focus)) {
            // A field of a tab out of view would take the focus unseen: the
            // clerk would not know which one the box speaks of.
            for (int onglet = 0; onglet < SSTab1->count(); ++onglet)
                if (SSTab1->widget(onglet)->isAncestorOf(zone))
                    SSTab1->setCurrentIndex(onglet);
            zone->setFocus();
        }
        return;
    }
    // A result of 0 means nothing was stored, so the entry stays as it is.
    if (EnregistrerCotisation(CotisationCourante, NumeroCotisationCourante) == 0)
        return;
    const QString code = ChampsEnr::SansBlancsFinals(CotisationCourante.Code);
    // The codes list is emptied first: browse mode then finds no line type
    // chosen, and offers none to modify or duplicate until one is chosen.
    RemplirCodesSansChoix();
    ModeConsultation();
    EffacerCotisation();
    LaSession().CodeChoisi = code;
    // The window closes only when it was opened with a code or with a non-blank request. When
    // opened to browse, whose action is blanks that trim to nothing, it stays open for further
    // work.
    if (!CodeCotisationAModifier.isEmpty() || !ChampsEnr::SansBlancsFinals(ActionImportee).isEmpty()) {
        CodeCotisationAModifier = code;
        done(QDialog::Accepted);
    }
}

void Gestion_cotisations::InterroCaisse_Click()
{
    const int tranche = ComboTranches->currentIndex();
    OuvrirGestionCaisses(ComboCaisseSS->currentText());
    // Refilling keeps the fund that was shown if it still exists.
    RemplirCaisses();
    // The fund may have changed its tranches: the list is rebuilt and the
    // chosen tranche shown again with its bounds recomputed.
    ComboCaisseSS_Click();
    // The tranche index saved above is restored only if the fund still has that many tranches. For
    // example, index 3 on a fund now holding 2 tranches becomes -1.
    ChoisirTranche(tranche);
    ComboCaisseSS->setFocus();
}

void Gestion_cotisations::InterroCotisation_Click()
{
    // The chooser reports its choice through LaSession().CodeChoisi, the same field that Ouvrir
    // returns.
    ChoixCotisation::Choisir(this, ComboCodesCotisations->currentText(), false);
    // The list is refilled because lines may have been added or removed from the chooser.
    RemplirComboCotisations(ComboCodesCotisations);
    if (!LaSession().CodeChoisi.isEmpty())
        ChoisirCode(LaSession().CodeChoisi);
    ComboCodesCotisations->setFocus();
}

void Gestion_cotisations::Form_Unload()
{
    // Both request fields are cleared, so the next opening starts from whatever Ouvrir puts there.
    CodeCotisationAModifier.clear();
    ActionImportee.clear();
}

QString OuvrirGestionCotisations(const QString& code, const QString& action)
{
    // Passing a null parent makes the main window the editor's parent.
    return Gestion_cotisations::Ouvrir(nullptr, code, action);
}
