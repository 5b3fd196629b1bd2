#include "noyau/payslips/DossierCalcul.h"

#include <algorithm>

namespace {

// A code's character at `i`, as the 8-character field holds it.
QChar CaractereCode(const QString& code, int i)
{
    if (i >= code.size() || code.at(i).isNull())
        return QLatin1Char(' ');
    return code.at(i);
}

} // namespace

bool MemeCode(const QString& a, const QString& b)
{
    const int longueur = std::max<int>(8, static_cast<int>(std::max(a.size(), b.size())));
    for (int i = 0; i < longueur; ++i)
        if (CaractereCode(a, i) != CaractereCode(b, i))
            return false;
    return true;
}
