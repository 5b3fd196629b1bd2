#include "fenetres/reference/ToucheAjout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

ToucheAjout::ToucheAjout(QWidget* fenetre, QPushButton* bouton, std::function<void()> commande)
    : QObject(fenetre), fenetre_(fenetre), bouton_(bouton), commande_(std::move(commande))
{
    // Controls get the keys first: only a filter over the whole application
    // sees them before they do; it keeps to this window's keys.
    qApp->installEventFilter(this);
}

bool ToucheAjout::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress)
        return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->text() != QStringLiteral("+"))
        return false;
    auto* widget = qobject_cast<QWidget*>(objet);
    if (!widget || (widget != fenetre_ && !fenetre_->isAncestorOf(widget)))
        return false;
    if (!bouton_->isEnabled())
        return false;
    commande_();
    return true;
}
