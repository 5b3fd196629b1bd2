#pragma once
// Numbers and dates as the program writes and reads them: its own format
// patterns ("0.00", "#,##0.00", "##0.000", "#0%", "##0", ...), rounding
// half away from zero on the decimal value, the locale's decimal separator,
// U+00A0 between thousands, dates "dd/mm/yyyy".
#include <QDate>
#include <QDateTime>
#include <QString>

// The widest amount the screens and lists are sized to show whole.
constexpr double kMontantLePlusLarge = -999999.99;

// v rounded to `decimales` places, half away from zero, on its decimal
// value (2.675 gives 2.68 although the binary double lies below it).
double ArrondirDecimal(double v, int decimales);

// v formatted by a pattern made of "0" (digit always shown), "#" (digit
// shown when significant), "," (thousands grouping), "." (decimal point),
// with literal text around it; a "%" in the pattern multiplies by 100.
// A value that rounds to zero never shows a minus sign.
QString FormaterNombre(double v, const QString& motif);

// The locale's decimal separator, as the program types and shows it.
QString SeparateurDecimal();

// Appends the text of FormaterNombre(v, "0.00") to `sortie`, in the code
// page (`separateur`: the decimal separator's bytes): the amounts of a long
// export are written straight from their cents, and only a value that a
// cent's half leaves in doubt goes through the pattern.
void AjouterNombreDeuxDecimales(double v, const QByteArray& separateur, QByteArray* sortie);

// Reads a number written by FormaterNombre or typed by the user, with an
// optional sign. The last "," or "." is the decimal point, and there is at
// most one; the whole part may group its digits by three, parted by blanks
// (U+0020, U+00A0, U+202F) or by the other of "," and ".", one kind only
// ("1 234,50", "1.234,50", "1,234.50"); a text with one of them written
// several times and not the other has no decimals ("1.234.567"). Anything
// else is no number ("1,234,50", "12 5", "1,2.5", "5,,"): false, and
// *valeur is left alone.
bool LireNombre(const QString& texte, double* valeur);
// Same, 0 when the text is no number.
double NombreOuZero(const QString& texte);

// Dates "dd/mm/yyyy".
QString FormaterDate(const QDate& date);
// Accepts d/m/yyyy with one or two digits for day and month; invalid QDate
// when the text is no date.
QDate LireDate(const QString& texte);

// OLE Automation dates: days since 30/12/1899, the fraction being the time of day.
// A value that names no day of the years 100 to 9999 (a damaged field, NaN,
// an infinity) is no date: an invalid QDateTime.
double VersDateOle(const QDateTime& moment);
QDateTime DepuisDateOle(double jours);

// v rounded half away from zero to an integer, or `sinon` when it is no
// number or falls outside [minimum, maximum]: a stored or typed value
// never reaches an integer it does not fit in.
qint64 EntierBorne(double v, qint64 minimum, qint64 maximum, qint64 sinon);
