#pragma once
// The list of payslip line types: a child window of the main window showing
// every line type not hidden from the lists, by section, with its
// calculation, base, bounds and rates. Lines are added, modified and
// duplicated through the line-type editor while no entry is in progress;
// Ctrl+K prints the list.
#include <QPointer>
#include <QWidget>

class Grille;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QPushButton;

class Liste_Cotisations : public QWidget {
    Q_OBJECT

public:
    // Opens the list inside the main window, or brings the open one to the
    // front; it is refilled each time it becomes active.
    static Liste_Cotisations& Afficher();
    static bool EstCharge();
    static void Decharger();

    Grille* ListCotisations;
    QLabel* Label_Info;
    QFrame* FrameCommandes;
    QPushButton *Ajouter, *Modifier, *cmd_dupliquer, *Quitter;

    // The code of the current row, kept across refills.
    QString CodeMemorise() const { return codeMemorise_; }

public slots:
    void Form_Load();
    void Form_Activate();
    void RemplirListeCotisations();
    void ListCotisations_RowChange();
    void ListCotisations_DoubleClick();
    void ListCotisations_CellClick(int ligne, int colonne);
    void ListCotisations_KeyDown(int& code, int majuscules);
    void ListCotisations_KeyPress(int& caractere);
    void ListCotisations_MouseDown(int bouton, int majuscules, double x, double y);
    void ListCotisations_MouseMove(int bouton, int majuscules, double x, double y);
    void Ajouter_Click();
    void Modifier_Click();
    void cmd_dupliquer_Click();
    void Quitter_Click();

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void AjusterColonnes();
    Liste_Cotisations();
    void ModifierLigneCourante();
    void OuvrirEditeur(const QString& code, const QString& action);

    QString codeMemorise_;
    QPointer<QMdiSubWindow> sousFenetre_;
};
