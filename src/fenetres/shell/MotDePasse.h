#pragma once
// The access password: asked once per run when the chooser first loads and a
// password is set; also where it is set, changed or removed.
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class MotDePasse : public QDialog {
    Q_OBJECT

public:
    explicit MotDePasse(QWidget* parent = nullptr);

    QLabel* NomLogiciel = nullptr;
    QLabel* Etiquette1 = nullptr;
    QLabel* Etiquette3 = nullptr;
    QFrame* Ligne1 = nullptr;
    QFrame* Ligne2 = nullptr;
    QCheckBox* Protection = nullptr;
    QLineEdit* MotPasseIni = nullptr;
    QLineEdit* NewMotDePasse = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Quitter = nullptr;

    // Wrong passwords confirmed in this run.
    static int TentativesEchouees;

public slots:
    void Form_Load();
    void Form_Activate();
    void MotPasseIni_Change();
    void NewMotDePasse_GotFocus();
    void NewMotDePasse_Change();
    void Protection_Click();
    void OK_Click();
    void Quitter_Click();
    // Escape and the close box act as Quitter.
    void reject() override;

protected:
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
};

// Runs the password window modally.
void AfficherMotDePasse(QWidget* parent);
