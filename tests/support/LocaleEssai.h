// The number format the tests assert on, set by the test program itself:
// French amounts ("2,50", "1 234,50") whether the program is started by
// ctest, from a shell in C.UTF-8 or with no LANG at all.
#pragma once
#include <QLocale>

#include <clocale>

namespace Essai {

// Call from initTestCase(), once the application object exists (it reads
// the environment's locale when it is built).
inline void FixerLocaleFrancaise()
{
    // The C library's conversions read and write "." whatever the
    // environment says.
    std::setlocale(LC_NUMERIC, "C");
    // What the program's number formatting and amount fields read.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

} // namespace Essai
