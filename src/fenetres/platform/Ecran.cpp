/*
 * Reads the screen's logical resolution and pixel size for a widget, falling back to 96 dpi when
 * the platform reports zero or less, and to the primary screen or 1024 x 768 when the widget has
 * no screen.
 */
#include "fenetres/platform/Ecran.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {
double DpiOuDefaut(int dpi)
{
    return dpi > 0 ? dpi : 96.0;
}
}

double DpiLogique(const QWidget* fenetre)
{
    return DpiOuDefaut(fenetre->logicalDpiX());
}

double DpiLogiqueVertical(const QWidget* fenetre)
{
    return DpiOuDefaut(fenetre->logicalDpiY());
}

QSize TailleEcranPixels(const QWidget* fenetre)
{
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->geometry().size() : QSize(1024, 768);
}
