#include "fenetres/platform/FenetrePrincipale.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

namespace {
QPointer<QMainWindow> principale;
QPointer<QMdiArea> zone;
QString aide;
}

void DefinirFenetrePrincipale(QMainWindow* fenetre, QMdiArea* zoneFilles)
{
    principale = fenetre;
    zone = zoneFilles;
}

QMainWindow* FenetrePrincipale()
{
    return principale;
}

QMdiArea* ZoneFenetresFilles()
{
    return zone;
}

void SuivreActivationFille(QWidget* fenetre, std::function<void()> activer, std::function<void()> desactiver)
{
    if (!zone)
        return;
    QObject::connect(zone, &QMdiArea::subWindowActivated, fenetre,
                     [fenetre, activer, desactiver](QMdiSubWindow* sous) {
                         if (sous && sous->widget() == fenetre)
                             activer();
                         else if (desactiver)
                             desactiver();
                     });
}

QMdiSubWindow* AfficherFenetreFille(QWidget* fenetre)
{
    if (!zone) {
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
        return nullptr;
    }
    for (QMdiSubWindow* sous : zone->subWindowList())
        if (sous->widget() == fenetre) {
            sous->show();
            zone->setActiveSubWindow(sous);
            return sous;
        }
    QMdiSubWindow* sous = zone->addSubWindow(fenetre);
    sous->setAttribute(Qt::WA_DeleteOnClose);
    sous->show();
    fenetre->show();
    zone->setActiveSubWindow(sous);
    return sous;
}

void EcrireAideBarreEtat(const QString& texte)
{
    aide = texte;
    if (!principale)
        return;
    if (auto* panneau = principale->findChild<QLabel*>(QLatin1String(kNomPanneauAide)))
        panneau->setText(texte);
    else if (principale->statusBar())
        principale->statusBar()->showMessage(texte);
}

QString LireAideBarreEtat()
{
    return aide;
}
