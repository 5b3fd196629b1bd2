#include "fenetres/common/Arret.h"

#include "noyau/common/Demarrage.h"
#include "noyau/common/FichierParametres.h"
#include "noyau/common/Etat.h"
#include "noyau/shell/CommandesMenus.h"
#include "noyau/common/PlacementParametres.h"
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

bool& FinDemandee()
{
    static bool demandee = false;
    return demandee;
}

} // namespace

void TerminerProgramme()
{
    FinDemandee() = true;
    if (Fin()) {
        Fin()();
        return;
    }
    // Every running loop is left, the nested ones of modal windows included;
    // code after them checks FinProgrammeDemandee(). Before any loop has
    // started there is none to leave.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

bool FinProgrammeDemandee()
{
    return FinDemandee();
}

std::function<void()> InstallerFinProgramme(std::function<void()> fin)
{
    FinDemandee() = false;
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
    const QRect g = p.EtatFenetre == 0 ? principale->geometry() : principale->normalGeometry();
    const double dpi = DpiLogique(principale);
    const PlacementFenetre retenu = PlacementAMemoriser(
        {PixelsVersTwips(g.x(), dpi), PixelsVersTwips(g.y(), dpi), PixelsVersTwips(g.width(), dpi),
         PixelsVersTwips(g.height(), dpi)},
        {p.Gauche, p.Haut, p.Largeur, p.Hauteur});
    p.Gauche = retenu.gauche;
    p.Haut = retenu.haut;
    p.Largeur = retenu.largeur;
    p.Hauteur = retenu.hauteur;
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
        // The normal placement first: the window goes back there when it is
        // restored, and stays there where nothing maximises it.
        if (p.Largeur > 0 && p.Hauteur > 0) {
            const double dpi = DpiLogique(principale);
            principale->setGeometry(TwipsVersPixels(p.Gauche, dpi), TwipsVersPixels(p.Haut, dpi),
                                    TwipsVersPixels(p.Largeur, dpi), TwipsVersPixels(p.Hauteur, dpi));
        }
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
    if (!SaisieLibre())
        return;
    QWidget* principale = FenetrePrincipale();
    if (QMdiArea* zone = ZoneFenetresFilles())
        for (QMdiSubWindow* sous : zone->subWindowList()) {
            // Taken out of the area at once, so that nothing finds it open
            // any more; destroyed once the handler running now is over.
            sous->hide();
            zone->removeSubWindow(sous);
            sous->deleteLater();
        }
    // Snapshot first: hiding a window may destroy others.
    QList<QPointer<QWidget>> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != principale && w->isVisible())
            fenetres.append(w);
    for (const QPointer<QWidget>& w : fenetres)
        if (w)
            w->hide();
    EcrireAideBarreEtat(QString());
}
