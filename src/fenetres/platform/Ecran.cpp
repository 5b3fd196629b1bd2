#include "fenetres/platform/Ecran.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

double DpiLogique(const QWidget* fenetre)
{
    const int dpi = fenetre->logicalDpiX();
    return dpi > 0 ? dpi : 96.0;
}

QSize TailleEcranPixels(const QWidget* fenetre)
{
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->geometry().size() : QSize(1024, 768);
}
