#pragma once
// The payslip list: the stored payslips of a range of months, for one
// employee or all, with a closing "TOTAUX" row; any selection of them is
// printed as one document, the list itself with Ctrl+K, and one payslip is
// handed to the payslip window for modification or deletion.
#include <QPointer>
#include <QWidget>

class Grille;
class QComboBox;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QPushButton;

class ListeBulletins : public QWidget {
    Q_OBJECT

public:
    // Loads the window on first reference.
    static ListeBulletins& Instance();
    static bool EstCharge();
    static void Decharger();

    // Shows it inside the main window and brings it to the front.
    void Afficher();

    QComboBox* MoisFeuille[2];
    QComboBox* AnneeFeuille[2];
    QLabel* Label1[2];
    QComboBox* CodeSalarie;
    QLabel* NomSalarie;
    Grille* ListBulletins;
    QPushButton *Lister, *Cmd_imprimer, *Quitter;
    QFrame *Frame1, *FrameCommandes;

    int NumeroSalarieChoisi = 0;
    QString TextePeriode;

public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void PositionnerPeriodeCourante();
    void Lister_Click();
    void Cmd_imprimer_Click();
    void Quitter_Click();
    void CodeSalarie_Change();
    void Periode_Click();
    void ListBulletins_DblClick();
    void ListBulletins_CellClick(int ligne, int colonne);
    void ListBulletins_MouseDown(int bouton, int majuscules, double x, double y);
    void ListBulletins_MouseMove(int bouton, int majuscules, double x, double y);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    ListeBulletins();
    QVector<int> BulletinsSelectionnes() const;
    int BulletinCourant() const;
    void AjusterColonnes();
    void OuvrirBulletin(const QString& action, int numero);

    QPointer<QMdiSubWindow> sousFenetre_;
    bool charge_ = false;
};
