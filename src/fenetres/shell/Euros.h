#pragma once
// "Configuration EURO": the three currency labels of SymbolesMonnaie, two
// used on screen and one on printed documents, each shown in the font it is
// displayed in.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Euros : public QDialog {
    Q_OBJECT
public:
    explicit Euros(QWidget* parent = nullptr);

    QLineEdit* Police1 = nullptr;
    QLineEdit* Police2 = nullptr;
    QLineEdit* Police3 = nullptr;
    QLabel* NomPolice = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Quitter = nullptr;

    void OK_Click();
    void Quitter_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Load();
};

// Runs the dialog modally over the main window; the labels change in
// memory and reach the settings file at exit.
void ChoisirSymbolesMonnaie();
