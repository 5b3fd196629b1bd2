#include "noyau/platform/Nombres.h"

#include "noyau/platform/Texte1252.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace {

// The decimal digits of |v| rounded to `decimales` places: the returned
// string N stands for N x 10^-decimales. Rounding works on the first 15
// significant digits, which is the decimal value the user typed or saw.
QByteArray ChiffresArrondis(double v, int decimales)
{
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.14e", std::fabs(v));
    // tampon = "d.dddddddddddddde+XX"
    QByteArray chiffres;
    const char* p = tampon;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            chiffres.append(*p);
    const int exposant = std::atoi(p + 1);
    const int garder = exposant + 1 + decimales;
    if (garder < 0)
        return QByteArray("0");
    QByteArray resultat = chiffres.left(garder);
    while (resultat.size() < garder)
        resultat.append('0');
    if (garder < chiffres.size() && chiffres[garder] >= '5') {
        int i = static_cast<int>(resultat.size()) - 1;
        for (; i >= 0; --i) {
            if (resultat[i] == '9') {
                resultat[i] = '0';
            } else {
                resultat[i] = static_cast<char>(resultat[i] + 1);
                break;
            }
        }
        if (i < 0)
            resultat.prepend('1');
    }
    if (resultat.isEmpty())
        resultat = "0";
    return resultat;
}

bool ToutZero(const QByteArray& chiffres)
{
    for (char c : chiffres)
        if (c != '0')
            return false;
    return true;
}

QString SeparateurMilliers()
{
    const QString s = QLocale().groupSeparator();
    if (s.isEmpty() || s == QStringLiteral(" ") || s == QString(QChar(0x202F)) || s == QString(QChar(0x00A0)))
        return QString(QChar(0x00A0));
    return s;
}

} // namespace

double ArrondirDecimal(double v, int decimales)
{
    if (!std::isfinite(v))
        return v;
    const QByteArray n = ChiffresArrondis(v, decimales);
    if (ToutZero(n))
        return 0.0;
    const double absolu = std::strtod((n + "e-" + QByteArray::number(decimales)).constData(), nullptr);
    return v < 0 ? -absolu : absolu;
}

QString SeparateurDecimal()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QStringLiteral(".") : s;
}

QString FormaterNombre(double v, const QString& motif)
{
    // Split the pattern into literal prefix, numeric part and literal suffix.
    int debut = -1, fin = -1;
    for (int i = 0; i < motif.size(); ++i) {
        const QChar c = motif[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (debut < 0)
                debut = i;
            fin = i + 1;
        } else if (debut >= 0) {
            break;
        }
    }
    if (debut < 0)
        return motif;
    const QString prefixe = motif.left(debut);
    const QString suffixe = motif.mid(fin);
    const QString numerique = motif.mid(debut, fin - debut);
    if (motif.contains(QLatin1Char('%')))
        v *= 100.0;

    const int point = numerique.indexOf(QLatin1Char('.'));
    const QString partieEntiere = point < 0 ? numerique : numerique.left(point);
    const QString partieDecimale = point < 0 ? QString() : numerique.mid(point + 1);
    const int minEntiers = static_cast<int>(partieEntiere.count(QLatin1Char('0')));
    const bool grouper = partieEntiere.contains(QLatin1Char(','));
    const int minDecimales = static_cast<int>(partieDecimale.count(QLatin1Char('0')));
    const int maxDecimales = minDecimales + static_cast<int>(partieDecimale.count(QLatin1Char('#')));

    if (!std::isfinite(v))
        v = 0.0;
    QByteArray n = ChiffresArrondis(v, maxDecimales);
    const bool negatif = v < 0 && !ToutZero(n);
    while (n.size() < maxDecimales + 1)
        n.prepend('0');
    QString entiers = QString::fromLatin1(n.left(n.size() - maxDecimales));
    QString decimales = QString::fromLatin1(n.right(maxDecimales));
    // Strip leading zeros down to the minimum number of integer digits.
    while (entiers.size() > minEntiers && entiers.startsWith(QLatin1Char('0')))
        entiers.remove(0, 1);
    while (entiers.size() < minEntiers)
        entiers.prepend(QLatin1Char('0'));
    while (decimales.size() > minDecimales && decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    if (grouper && entiers.size() > 3) {
        const QString sep = SeparateurMilliers();
        QString groupe;
        int compte = 0;
        for (int i = static_cast<int>(entiers.size()) - 1; i >= 0; --i) {
            groupe.prepend(entiers[i]);
            if (++compte % 3 == 0 && i > 0)
                groupe.prepend(sep);
        }
        entiers = groupe;
    }
    QString resultat = entiers;
    if (!decimales.isEmpty())
        resultat += SeparateurDecimal() + decimales;
    return prefixe + (negatif ? QStringLiteral("-") : QString()) + resultat + suffixe;
}

void AjouterNombreDeuxDecimales(double v, const QByteArray& separateur, QByteArray* sortie)
{
    // FormaterNombre rounds |v| to 15 significant digits, then half away
    // from zero to the cent. Below 10^11 the first step moves |v| x 100 by
    // at most 0.005 and computing |v| x 100 errs by less than 0.002: unless
    // |v| x 100 lies within 0.01 of a half cent, both steps give its
    // nearest whole number of cents.
    constexpr double kPlafond = 1e11;
    constexpr double kDoute = 0.01;
    const double x = std::isfinite(v) ? std::fabs(v) : 0.0;
    const double y = x * 100;
    if (x >= kPlafond || std::fabs(y - std::floor(y) - 0.5) <= kDoute) {
        sortie->append(VersWindows1252(FormaterNombre(v, QStringLiteral("0.00"))));
        return;
    }
    auto centimes = static_cast<qint64>(std::floor(y + 0.5));
    // Written from the end: two decimals, the separator, the units.
    char texte[32];
    char* p = texte + sizeof texte;
    *--p = static_cast<char>('0' + centimes % 10);
    *--p = static_cast<char>('0' + centimes / 10 % 10);
    const char* decimales = p;
    qint64 entiers = centimes / 100;
    do
        *--p = static_cast<char>('0' + entiers % 10);
    while ((entiers /= 10) > 0);
    if (v < 0 && centimes != 0)
        *--p = '-';
    sortie->append(p, decimales - p);
    sortie->append(separateur);
    sortie->append(decimales, 2);
}

bool LireNombre(const QString& texte, double* valeur)
{
    QString t = texte.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return false;
    QString signe;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        signe = t.left(1) == QStringLiteral("-") ? QStringLiteral("-") : QString();
        t.remove(0, 1);
    }
    static const QRegularExpression forme(QStringLiteral("^[0-9.,]*[0-9][0-9.,]*$|^[0-9]*[.,][0-9]+$"));
    if (!forme.match(t).hasMatch())
        return false;
    const int virgules = static_cast<int>(t.count(QLatin1Char(',')));
    const int points = static_cast<int>(t.count(QLatin1Char('.')));
    QChar decimal;
    if (virgules > 0 && points > 0)
        decimal = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.')) ? QLatin1Char(',') : QLatin1Char('.');
    else if (virgules == 1)
        decimal = QLatin1Char(',');
    else if (points == 1)
        decimal = QLatin1Char('.');
    QString propre;
    bool decimalVu = false;
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i) {
        const QChar c = t[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (c == decimal && !decimalVu) {
                decimalVu = true;
                propre.prepend(QLatin1Char('.'));
            } else if (c == decimal) {
                return false;
            }
            continue;
        }
        propre.prepend(c);
    }
    bool ok = false;
    const double v = (signe + propre).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *valeur = v;
    return true;
}

double NombreOuZero(const QString& texte)
{
    double v = 0.0;
    return LireNombre(texte, &v) ? v : 0.0;
}

QString FormaterDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate LireDate(const QString& texte)
{
    static const QRegularExpression forme(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = forme.match(texte);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

namespace {
const QDate kOrigineOle(1899, 12, 30);
const QDate kPremierJourOle(100, 1, 1);
const QDate kDernierJourOle(9999, 12, 31);

bool DansLesAnneesOle(const QDate& date)
{
    return date.isValid() && date >= kPremierJourOle && date <= kDernierJourOle;
}
}

qint64 EntierBorne(double v, qint64 minimum, qint64 maximum, qint64 sinon)
{
    if (!std::isfinite(v))
        return sinon;
    const double arrondi = std::round(v);
    // Past the range of qint64 the conversion itself would be undefined.
    constexpr double kDeuxPuissance63 = 9223372036854775808.0;
    if (arrondi >= kDeuxPuissance63 || arrondi < -kDeuxPuissance63)
        return sinon;
    const auto n = static_cast<qint64>(arrondi);
    return n < minimum || n > maximum ? sinon : n;
}

double VersDateOle(const QDateTime& moment)
{
    const qint64 jours = kOrigineOle.daysTo(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the origin the fraction still counts forward from midnight.
    return jours >= 0 ? jours + fraction : jours - fraction;
}

QDateTime DepuisDateOle(double jours)
{
    if (!std::isfinite(jours))
        return {};
    const double entier = std::trunc(jours);
    const qint64 premier = kOrigineOle.daysTo(kPremierJourOle);
    const qint64 dernier = kOrigineOle.daysTo(kDernierJourOle);
    if (entier < static_cast<double>(premier) || entier > static_cast<double>(dernier))
        return {};
    const double fraction = std::fabs(jours - entier);
    qint64 ms = std::llround(fraction * 86400000.0);
    QDate date = kOrigineOle.addDays(static_cast<qint64>(entier));
    if (ms >= 86400000) {
        ms -= 86400000;
        date = date.addDays(entier < 0 ? -1 : 1);
    }
    if (!DansLesAnneesOle(date))
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}
