#pragma once
// "Modification forcée d'une ligne de bulletin": the user overwrites one
// row's values; on Valider the row is forced and never recomputed.
#include "noyau/payslips/ForcageLigne.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Forcage_ligne_bulletin : public QDialog {
    Q_OBJECT
public:
    Forcage_ligne_bulletin(LigneBulletin& ligne, QWidget* parent = nullptr);

    // Runs the dialog modally; true when Valider wrote the row.
    bool Executer();

    QLineEdit *CodeCotisation, *Libelle, *MontantBase, *TranchePlancher, *TranchePlafond, *TauxSalarial,
        *TauxPatronal, *MontantSalarial, *MontantPatronal;
    QLabel *Label_taux_salarial, *Label_taux_patronal;
    QPushButton *Calcul_Taux, *Calcul_Montants, *Valider, *Abandonner;
    QCheckBox *FiscalDeductible, *PartPatronale_BaseCSG, *PartPatronale_BaseCSGAbattue, *Check_Inclus_Base_CSG,
        *Check_Inclus_Base_CSGAbattue, *Check_CotisSalarialeSS;

    void AfficherLigneBulletin();
    void Calcul_Montants_Click();
    void Calcul_Taux_Click();
    void Check_Inclus_Base_CSG_Click();
    void PartPatronale_BaseCSG_Click();
    void Valider_Click();

private:
    SaisieForcage LireZones() const;
    void EcrireZones(const SaisieForcage& saisie);
    // Shows the check's message and puts the focus on its box.
    bool Signaler(const ControleForcage& controle);

    LigneBulletin& ligne_;
    bool ecrit_ = false;
};
