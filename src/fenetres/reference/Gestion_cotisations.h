#pragma once
// The line-type editor: browse, add, duplicate, modify and delete the
// payslip line types of the open dossier. Opened modally, to browse or with
// a code and a request ("<A>", "<M>", "<D>") that it performs at once; the
// saved code is handed back in CodeChoisi.
//
// How the fields follow the calculation type, the base and the tranche is
// decided by noyau/reference/TypesCalcul.h; the checks and the storage by
// noyau/reference/ValidationCotisation.h.
#include "fenetres/reference/EditeurBase.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/reference/TypesCalcul.h"
#include "noyau/reference/ValidationCotisation.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Gestion_cotisations : public EditeurBase {
    Q_OBJECT

public:
    // Opens the editor modally on `code` with `action` ("<A>", "<M>", "<D>",
    // or blanks to browse) and returns CodeChoisi when it closes: the code
    // last saved, "" when nothing was saved.
    static QString Ouvrir(QWidget* parent, const QString& code, const QString& action);

    explicit Gestion_cotisations(QWidget* parent = nullptr);
    ~Gestion_cotisations() override;

    QString CodeCotisationAModifier;
    QString ActionImportee;

    // Controls.
    QComboBox* ComboCodesCotisations;
    QPushButton *InterroCotisation, *AjouterCotisations, *Modifier, *cmd_dupliquer, *Quitter;
    QPushButton *Valider, *Abandonner, *Cmd_Supprimer;
    QLineEdit *CodeCotisation, *Libelle;
    QComboBox* ComboCaisseSS;
    QPushButton* InterroCaisse;
    QComboBox *Combo_CategorieLignes, *ComboType_de_calcul, *ComboBase_cotisations;
    QLabel *Label_info_type_calcul, *Label_ComboBaseCotisations, *Label_base_cotisation;
    QLineEdit* MontantBase;
    QFrame* FrameTranche;
    QLabel* LabelTranche;
    QComboBox* ComboTranches;
    QLineEdit *TranchePlancher, *TranchePlafond;
    QCheckBox *Regularisation, *AbattementTP;
    QLineEdit *TauxSalarial, *TauxPatronal, *MontantSalarial, *MontantPatronal;
    QLabel *LabelTauxSalarial, *LabelTauxPatronal;
    QFrame* FrameReduction;
    QLabel *Label_TitreReduction, *LabelPlancher, *LabelPlafond, *LabelMontantMini, *LabelMontantMaxi;
    QLineEdit *Plancher, *Plafond, *MontantMini, *MontantMaxi;
    QCheckBox *Regularisation_reduction, *FiscalDeductible;
    QCheckBox *Check_Inclus_Base_CSG, *Check_Inclus_Base_CSGAbattue;
    QCheckBox *PartPatronale_BaseCSG, *PartPatronale_BaseCSGAbattue;
    QLabel* Label_CotisSS;
    QCheckBox* Check_CotisSalarialeSS;
    QComboBox* OptionImpression;
    QCheckBox* Check_supprimer_des_listes;
    QTabWidget* SSTab1;

    // Window state.
    EnrCotisation CotisationCourante;
    int NumeroCotisationCourante = 0;
    EnrCaisse CaisseLigne;

public slots:
    void Form_Load();
    void Form_Activate() override;
    void ComboCodesCotisations_Change();
    void ComboCodesCotisations_Click();
    void AjouterCotisations_Click();
    void cmd_dupliquer_Click();
    void Modifier_Click();
    void Cmd_Supprimer_Click();
    void Abandonner_Click();
    void Quitter_Click();
    void Valider_Click();
    void InterroCaisse_Click();
    void InterroCotisation_Click();

    // The fields that follow the type, the base, the fund and the tranche.
    void Combo_CategorieLignes_Click();
    void ComboType_de_calcul_Click();
    void ComboBase_cotisations_Click();
    void ComboCaisseSS_Click();
    void ComboTranches_Click();
    void Check_Inclus_Base_CSG_Click();
    void PartPatronale_BaseCSG_Click();

protected:
    void Form_Unload() override;

private:
    void Construire();
    QWidget* ConstruireOngletCalcul();
    QWidget* ConstruireOngletTaux();
    QWidget* ConstruireOngletOptions();
    void Relier();

    void AfficherCotisation();
    void EffacerCotisation();
    void ModeConsultation();
    void ModeSaisie();

    // Selections made from code, each followed by the list's operation as
    // the system runs it.
    void ChoisirCategorie(int position);
    void ChoisirType(int position);
    void ChoisirTypeParDebut(const QString& debut);
    void ChoisirTranche(int position);
    void ChoisirCaisse(const QString& code);
    void ChoisirCaisseEmployeur();
    void ViderCodes();
    // Puts a code into the codes list as if typed, which shows it.
    void ChoisirCode(const QString& code);
    // Refills the codes list and leaves it without a choice nor text.
    void RemplirCodesSansChoix();
    void RemplirCaisses();
    // Ticks or unticks a box as code does: the CSG boxes then run their
    // companion rule.
    void Cocher(QCheckBox* caseACocher, bool coche);

    // Parts of the type operation.
    void ConfigurerLibelles(int type);
    void RemplirBases(int type);
    void ReinitialiserChamps();
    void ConfigurerChamps(int type);
    void OuvrirChampsDuType(const ConfigurationType& config, int type);
    QLineEdit* ZoneNombre(ChampSaisie champ) const;
    QWidget* Champ(ChampLigne champ) const;
    void MettreAZero(ChampLigne champ, int type);

    SaisieCotisation LireSaisie() const;
    void ChargerCaisse(int numero);
    int TypeChoisi() const;

    bool charge_ = false;
};
