#pragma once
// The staff list: a child window listing the employees with job, dates and
// the month of their last payslip, leavers hidden on request, sorted on the
// code or on the last paid month. From it an employee is added or modified
// in the employees editor, or given a new payslip in the payslip window.
#include <QWidget>

class Grille;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class liste_personnel : public QWidget {
    Q_OBJECT

public:
    explicit liste_personnel(QWidget* parent = nullptr);

    Grille* TListSalaries;
    QFrame* FrameCommandes;
    QPushButton *Cmd_AjoutSalarie, *Cmd_Modifier, *Cmd_nouveau_bulletin, *Cmd_imprimer, *Quitter;
    QCheckBox *Check_personnel_present, *Check_TriMois;
    QLabel* Picture1;

public slots:
    void Form_Activate();
    void RemplirListePersonnel();
    void TListSalaries_RowChange();
    void Cmd_AjoutSalarie_Click();
    void Cmd_Modifier_Click();
    void Cmd_nouveau_bulletin_Click();
    void Cmd_imprimer_Click();
    void Check_TriMois_Click();
    void Quitter_Click();
    void TListSalaries_DoubleClick();
    void TListSalaries_CellClick(int ligne, int colonne);
    void TListSalaries_MouseDown(int bouton, int majuscules, double x, double y);
    void TListSalaries_MouseMove(int bouton, int majuscules, double x, double y);
    void TListSalaries_KeyDown(int& code, int majuscules);
    void TListSalaries_KeyPress(int& caractere);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void Form_Load();
    void AjusterColonnes();
    QString CodeCourant() const;
};
