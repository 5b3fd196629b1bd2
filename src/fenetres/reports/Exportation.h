#pragma once
// The export dialog: every employee or every stored payslip written to a new
// numbered tab-separated text file of the dossier's output folder, then an
// offer to show the file in the file manager. The dialog stays open for
// another export until Quitter.
#include <QDialog>

class Grille;
class QPushButton;

class Exportation : public QDialog {
    Q_OBJECT

public:
    explicit Exportation(QWidget* parent = nullptr);

    Grille* Liste;
    QPushButton *OK, *Quitter;
    QString CheminFichier;   // the file last written

public slots:
    void Form_Load();
    void OK_Click();
    void Quitter_Click();
};
