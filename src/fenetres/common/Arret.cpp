#include "fenetres/common/Arret.h"

#include "noyau/common/Demarrage.h"
#include "noyau/common/FichierParametres.h"
#include "noyau/common/Etat.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cstdlib>

namespace {

std::function<void()>& Fin()
{
    static std::function<void()> fin;
    return fin;
}

void TerminerProgramme()
{
    if (Fin()) {
        Fin()();
        return;
    }
    // Inside the event loop the program ends when control returns to it;
    // before the loop has started (a dossier chooser shown during start-up)
    // there is no loop to leave.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

} // namespace

std::function<void()> InstallerFinProgramme(std::function<void()> fin)
{
    auto ancienne = Fin();
    Fin() = std::move(fin);
    return ancienne;
}

void MemoriserPlacement(QWidget* principale)
{
    if (!principale)
        return;
    Parametres& p = LesParametres();
    const Qt::WindowStates etat = principale->windowState();
    p.EtatFenetre = etat & Qt::WindowMinimized ? 1 : etat & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2 : 0;
    const QRect g = principale->geometry();
    const double dpi = DpiLogique(principale);
    p.Gauche = PixelsVersTwips(g.x(), dpi);
    p.Haut = PixelsVersTwips(g.y(), dpi);
    p.Largeur = PixelsVersTwips(g.width(), dpi);
    p.Hauteur = PixelsVersTwips(g.height(), dpi);
}

void AppliquerPlacement(QWidget* principale)
{
    const Parametres& p = LesParametres();
    if (p.EtatFenetre == 0 && p.Largeur > 0 && p.Hauteur > 0) {
        const double dpi = DpiLogique(principale);
        principale->setGeometry(TwipsVersPixels(p.Gauche, dpi), TwipsVersPixels(p.Haut, dpi),
                                TwipsVersPixels(p.Largeur, dpi), TwipsVersPixels(p.Hauteur, dpi));
        principale->setWindowState(Qt::WindowNoState);
    } else if (p.EtatFenetre != 0) {
        principale->setWindowState(Qt::WindowMaximized);
    }
}

void QuitterApplication()
{
    FermerTousLesFichiers();
    MemoriserPlacement(FenetrePrincipale());
    EcrireParametres();
    TerminerProgramme();
}

void FermerFenetresFilles()
{
    if (LaSession().DrapeauxSaisie != QStringLiteral("NNNNNN"))
        return;
    QWidget* principale = FenetrePrincipale();
    if (QMdiArea* zone = ZoneFenetresFilles())
        for (QMdiSubWindow* sous : zone->subWindowList())
            sous->close();
    // Snapshot first: closing a window may destroy others.
    QList<QPointer<QWidget>> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != principale && w->isVisible())
            fenetres.append(w);
    for (const QPointer<QWidget>& w : fenetres)
        if (w)
            w->close();
}
