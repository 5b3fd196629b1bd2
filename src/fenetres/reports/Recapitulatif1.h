#pragma once
// The summary window: a period, one employee or all, and either the general
// summary by fund and line type or the list of one line type payslip by
// payslip. "OK" computes both, "Imprimer" turns the shown one into a
// printed document shown in place of the grids. Any change of selection
// empties the results, so what is shown always matches the selection.
#include "noyau/reports/Recapitulatif.h"

#include "fenetres/reports/FenetreFilleRapport.h"

class ApercuDocument;
class DocumentImprimable;
class Grille;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class Recapitulatif1 : public FenetreFilleRapport, public InstanceFenetre<Recapitulatif1> {
    Q_OBJECT

public:
    QComboBox* MoisFeuille[2];
    QComboBox* AnneeFeuille[2];
    QComboBox* CodeSalarie;
    QLabel* NomSalarie;
    QRadioButton *Option_recap_general, *Option_recap_cotisations;
    QComboBox* ComboCodesCotisations;
    QToolButton* InterroCotisation;
    QLabel* Lbl_NomCotisation;
    QPushButton *OK, *Imprimer, *Quitter;
    QFrame *Frame1, *FrameCommandes;
    Grille* ListCotisations;
    Grille* TList_Cotisations;
    DocumentImprimable* VSPrinter1;
    ApercuDocument* Apercu;   // where VSPrinter1 is shown

    int NumeroSalarieChoisi = 0;
    QString TextePeriode;
    QString NomDocument;

    void BasculerAffichage(bool apercu, bool effacer);

public slots:
    void Form_Load() override;
    void Form_Activate() override;
    void PositionnerPeriodeCourante();
    void OK_Click();
    void Imprimer_Click();
    void Periode_Click();
    void CodeSalarie_Click();
    void ComboCodesCotisations_Change();
    void ComboCodesCotisations_GotFocus();
    void Option_recap_general_Click();
    void Option_recap_cotisations_Click();
    void InterroCotisation_Click();
    void VSPrinter1_NewPage();
    void VSPrinter1_MouseDown(int bouton, int majuscules, double x, double y);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    friend class InstanceFenetre<Recapitulatif1>;
    Recapitulatif1();
    void MontrerGrille(bool generale);
    void AjusterColonnes();
    // The window's minimum size follows its controls, the names they show
    // included; grown for a name, it grows about its centre.
    void GarderPlaceAuxControles(bool autourDuCentre);
    void RemplirGrilles(const Recapitulatif& resultat);
    bool VueGenerale() const;
    Grille& GrilleAffichee() const;
    QString DebutTitre() const;

};
