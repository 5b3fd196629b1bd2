#pragma once
// The printing-font chooser: lists the fonts the system offers, each shown
// in its own typeface, preselects the printing font and stores the chosen
// one in PoliceImpression.
#include <QDialog>

class Grille;
class QProgressBar;
class QPushButton;

class FontDialog : public QDialog {
    Q_OBJECT

public:
    explicit FontDialog(QWidget* parent = nullptr);

    Grille* ListPolices = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Annuler = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void Annuler_Click();
    void ListPolices_DblClick();
    void ListPolices_KeyPress(int& caractere);

protected:
    void showEvent(QShowEvent* evenement) override;
};

// Runs the chooser modally.
void ChoisirPoliceImpression();
