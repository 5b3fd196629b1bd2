#pragma once
// Watches what a window's controls signal to the window while it is being
// destroyed. Destroying the children hides them: a grid scrolls, a box loses
// its focus, and a slot of the window would then run on an object whose own
// part is already gone. The probes are connected with the window as their
// receiver, like the window's own slots, so they reach it exactly when its
// slots would; each one notes a signal that arrives once the window is no
// longer an object of its own class.
#include "fenetres/platform/Grille.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>

namespace Essai {

template <class Fenetre>
class SondeDestruction {
public:
    explicit SondeDestruction(Fenetre* fenetre) : tardifs_(std::make_shared<int>(0))
    {
        // Taken as a QObject now: once its own part is destroyed, the
        // window may no longer be converted from its class.
        QObject* objet = fenetre;
        auto noter = [objet, tardifs = tardifs_] {
            if (!qobject_cast<Fenetre*>(objet))
                ++*tardifs;
        };
        for (Grille* g : objet->findChildren<Grille*>())
            for (auto signal : {&Grille::GridScroll, &Grille::GridScrollEnd, &Grille::GridLayoutChange,
                                &Grille::RowChange})
                QObject::connect(g, signal, objet, noter);
        for (QScrollBar* b : objet->findChildren<QScrollBar*>())
            QObject::connect(b, &QScrollBar::valueChanged, objet, noter);
        for (QLineEdit* z : objet->findChildren<QLineEdit*>()) {
            QObject::connect(z, &QLineEdit::editingFinished, objet, noter);
            QObject::connect(z, &QLineEdit::textChanged, objet, noter);
        }
        for (QComboBox* c : objet->findChildren<QComboBox*>()) {
            QObject::connect(c, &QComboBox::currentIndexChanged, objet, noter);
            QObject::connect(c, &QComboBox::editTextChanged, objet, noter);
        }
        for (QAbstractButton* b : objet->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::toggled, objet, noter);
    }

    // Signals that reached the window after its own part was destroyed.
    int Tardifs() const { return *tardifs_; }

private:
    std::shared_ptr<int> tardifs_;
};

} // namespace Essai
