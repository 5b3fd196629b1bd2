/*
 * Compares short codes as fixed-width fields, and reads a numbered run of contribution lines.
 */
#include "payslips/DossierCalcul.h"

namespace {

// NULs become blanks and short codes are padded to 8, so "AB", "AB" followed by NULs, and "AB"
// followed by blanks all compare equal. Longer codes stay whole.
QString CodeCompare(const QString& code)
{
    QString c = code;
    c.replace(QChar(0), QLatin1Char(' '));
    if (c.size() < 8)
        c += QString(8 - c.size(), QLatin1Char(' '));
    return c;
}

} // namespace

bool MemeCode(const QString& a, const QString& b)
{
    return CodeCompare(a) == CodeCompare(b);
}

bool DossierCalcul::LireLignesCotisations(qint32 premiere, qint32 derniere, QVector<EnrCotisation>& lignes) const
{
    // Reads premiere through derniere, both included, appending to `lignes` without clearing it.
    // The loop stops at the first failed read, keeping the lines read so far. When premiere >
    // derniere, nothing is read and the answer is true.
    for (qint32 n = premiere; n <= derniere; ++n) {
        EnrCotisation ligne;
        if (!LireLigneCotisation(n, ligne))
            return false;
        lignes.append(ligne);
    }
    return true;
}
