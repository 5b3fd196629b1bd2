#pragma once
// The summary window: a period, one employee or all, and either the general
// summary by fund and line type or the list of one line type payslip by
// payslip. "OK" computes both, "Imprimer" turns the shown one into a
// printed document shown in place of the grids. Any change of selection
// empties the results, so what is shown always matches the selection.
#include "noyau/reports/Recapitulatif.h"

#include <QPointer>
#include <QWidget>

class ApercuDocument;
class DocumentImprimable;
class Grille;
class QComboBox;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QToolButton;

class Recapitulatif1 : public QWidget {
    Q_OBJECT

public:
    static Recapitulatif1& Instance();
    static bool EstCharge();
    // Closes the window at once, without a question, when it is open.
    static void Decharger();

    void Afficher();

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
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void PositionnerPeriodeCourante();
    void OK_Click();
    void Imprimer_Click();
    void Quitter_Click();
    void Periode_Click();
    void CodeSalarie_Click();
    void ComboCodesCotisations_Change();
    void Option_recap_general_Click();
    void Option_recap_cotisations_Click();
    void InterroCotisation_Click();
    void VSPrinter1_NewPage();
    void VSPrinter1_MouseDown(int bouton, int majuscules, double x, double y);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    Recapitulatif1();
    void MontrerGrille(bool generale);
    void AjusterColonnes();
    void RemplirGrilles(const Recapitulatif& resultat);
    bool VueGenerale() const;
    Grille& GrilleAffichee() const;
    QString DebutTitre() const;

    QPointer<QMdiSubWindow> sousFenetre_;
    bool charge_ = false;
};
