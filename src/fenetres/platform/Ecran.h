#pragma once
// What the windows need to know of the screen: its logical resolution, to
// turn twips into pixels, and its size.
#include <QSize>

class QWidget;

// Logical dots per inch of the screen `fenetre` is on, across and down; 96
// when the platform reports none.
double DpiLogique(const QWidget* fenetre);
double DpiLogiqueVertical(const QWidget* fenetre);

// Size in pixels of the screen `fenetre` is on, else of the primary screen,
// else 1024 x 768 when there is no screen at all.
QSize TailleEcranPixels(const QWidget* fenetre);
