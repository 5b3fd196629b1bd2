#pragma once
// The "+" key of the windows that add records: it reaches the window before
// any of its controls, runs the add command when that button is enabled and
// is then swallowed; otherwise it goes on to the control as an ordinary key.
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

class ToucheAjout : public QObject {
public:
    // Watches `fenetre` and every control it holds or will hold.
    ToucheAjout(QWidget* fenetre, QPushButton* bouton, std::function<void()> commande);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* fenetre_;
    QPushButton* bouton_;
    std::function<void()> commande_;
};
