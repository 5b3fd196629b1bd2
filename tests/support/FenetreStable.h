// Waiting for a window to settle before measuring it. A window is given its
// size, its minimum and its place in several steps, some of them on
// zero-delay or short timers; a test that measures it after a fixed number
// of event rounds measures it half done as soon as the machine is busy.
#pragma once
#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Essai {

namespace detail {

// Where and how large `fenetre`'s top-level window and everything in it
// are, with their minimum and whether they are shown; where its lists are
// scrolled to and how wide their columns are; which of its child windows
// is active and which of its widgets has the focus.
inline QVector<int> EtatGeometrie(QWidget* fenetre)
{
    QVector<int> etat;
    QWidget* haut = fenetre->window();
    QList<QWidget*> widgets{haut};
    widgets += haut->findChildren<QWidget*>();
    for (const QWidget* w : std::as_const(widgets)) {
        const QRect g = w->geometry();
        const QSize m = w->minimumSize();
        etat << g.x() << g.y() << g.width() << g.height() << m.width() << m.height() << (w->isVisible() ? 1 : 0);
        if (const auto* barre = qobject_cast<const QAbstractSlider*>(w))
            etat << barre->minimum() << barre->maximum() << barre->value();
        if (const auto* entete = qobject_cast<const QHeaderView*>(w)) {
            etat << entete->count() << entete->offset();
            for (int i = 0; i < entete->count(); ++i)
                etat << entete->sectionSize(i);
        }
        if (const auto* zone = qobject_cast<const QMdiArea*>(w))
            etat << int(widgets.indexOf(zone->activeSubWindow()));
    }
    etat << int(widgets.indexOf(QApplication::focusWidget())) << (haut->isActiveWindow() ? 1 : 0);
    return etat;
}

} // namespace detail

// Runs events until `fenetre`'s window and every widget in it keep their
// place, size, minimum, scrolling, column widths and focus for `calmeMs`
// milliseconds and a few event rounds in a row. False when they still
// move after `limiteMs`, or when the window is destroyed meanwhile.
inline bool AttendreFenetreStable(QWidget* fenetre, int calmeMs = 50, int limiteMs = 60000)
{
    QPointer<QWidget> garde(fenetre);
    if (!garde)
        return false;
    QElapsedTimer total;
    total.start();
    QElapsedTimer calme;
    calme.start();
    QVector<int> avant = detail::EtatGeometrie(fenetre);
    int toursCalmes = 0;
    while (total.elapsed() < limiteMs) {
        // Every event that is ready, then a short wait for timers to come due.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        {
            QEventLoop attente;
            QTimer::singleShot(5, &attente, &QEventLoop::quit);
            attente.exec();
        }
        if (!garde)
            return false;
        const QVector<int> maintenant = detail::EtatGeometrie(fenetre);
        if (maintenant != avant) {
            avant = maintenant;
            toursCalmes = 0;
            calme.restart();
            continue;
        }
        if (++toursCalmes >= 3 && calme.elapsed() >= calmeMs)
            return true;
    }
    return false;
}

} // namespace Essai
