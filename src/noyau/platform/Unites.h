#pragma once
// Lengths of the program are twips (1/1440 inch); the screen counts pixels.
#include <cmath>

constexpr double kTwipsParPouce = 1440.0;
constexpr double kTwipsParCentimetre = 1440.0 / 2.54;

inline int TwipsVersPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsParPouce));
}

inline double PixelsVersTwips(double pixels, double dpi)
{
    return pixels * kTwipsParPouce / dpi;
}
