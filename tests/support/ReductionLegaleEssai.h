// The 2026 general reduction as the law words it, worked out apart from
// the program, for tests that check figures shown to the user.
#pragma once
#include <algorithm>
#include <cmath>

namespace Essai {

// The coefficient on a year's pay and the SMIC of its hours (employers of
// fewer than 50): 0.02 + 0.3781 x (1/2 x (3 x SMIC / pay - 1))^1.75, to
// four decimals, 0.3981 at most, 0 from 3 SMIC.
inline double CoefficientLegal2026(double remuneration, double smic)
{
    if (remuneration >= 3 * smic)
        return 0;
    const double c = 0.02 + 0.3781 * std::pow(0.5 * (3 * smic / remuneration - 1), 1.75);
    return std::min(std::round(c * 10000) / 10000, 0.3981);
}

} // namespace Essai
