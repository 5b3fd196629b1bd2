// Waiting for a window to settle before measuring it. A window is given its
// size, its minimum and its place in several steps, some of them on
// zero-delay or short timers; a test that measures it after a fixed number
// of event rounds measures it half done as soon as the machine is busy.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Essai {

namespace detail {

// Where and how large `fenetre`'s top-level window and everything in it
// are, with their minimum and whether they are shown.
inline QVector<int> EtatGeometrie(QWidget* fenetre)
{
    QVector<int> etat;
    QWidget* haut = fenetre->window();
    const auto ajouter = [&etat](const QWidget* w) {
        const QRect g = w->geometry();
        const QSize m = w->minimumSize();
        etat << g.x() << g.y() << g.width() << g.height() << m.width() << m.height() << (w->isVisible() ? 1 : 0);
    };
    ajouter(haut);
    for (const QWidget* w : haut->findChildren<QWidget*>())
        ajouter(w);
    return etat;
}

} // namespace detail

// Runs events until `fenetre`'s window and every widget in it keep their
// place, size and minimum for `calmeMs` milliseconds and a few event rounds
// in a row. False when they still move after `limiteMs`, or when the window
// is destroyed meanwhile.
inline bool AttendreFenetreStable(QWidget* fenetre, int calmeMs = 150, int limiteMs = 60000)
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
