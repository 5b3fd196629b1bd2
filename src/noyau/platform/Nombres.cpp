#include "noyau/platform/Nombres.h"

#include "noyau/platform/Texte1252.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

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

using Entier128 = unsigned __int128;

constexpr std::uint64_t kPuissances5[] = {
    1ULL, 5ULL, 25ULL, 125ULL, 625ULL, 3125ULL, 15625ULL, 78125ULL, 390625ULL, 1953125ULL, 9765625ULL,
    48828125ULL, 244140625ULL, 1220703125ULL, 6103515625ULL, 30517578125ULL, 152587890625ULL,
    762939453125ULL, 3814697265625ULL, 19073486328125ULL, 95367431640625ULL, 476837158203125ULL,
    2384185791015625ULL, 11920928955078125ULL, 59604644775390625ULL, 298023223876953125ULL,
    1490116119384765625ULL, 7450580596923828125ULL};
constexpr int kPuissance5Max = 27;
static_assert(std::size(kPuissances5) == kPuissance5Max + 1);
constexpr std::uint64_t kPuissances10[] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
    1000000000000000000ULL, 10000000000000000000ULL};
// The powers of ten a double holds exactly: a quotient or product by one of
// them is the double nearest to the exact result, as reading its digits gives.
constexpr double kPuissances10Exactes[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kPuissance10ExacteMax = 22;
static_assert(std::size(kPuissances10Exactes) == kPuissance10ExacteMax + 1);
constexpr std::uint64_t k10Puissance15 = 1000000000000000ULL;

// x = m x 2^e (above 0) times 10^s, rounded half to even to a whole number,
// worked exactly. False when the exact product does not fit the integers
// worked with, or is 10^16 or more.
bool EchelleArrondie(std::uint64_t m, int e, int s, std::uint64_t* resultat)
{
    Entier128 quotient;
    Entier128 reste = 0;
    Entier128 demi = 1;   // half the divisor; the remainder is compared with it
    if (s >= 0) {
        // x x 10^s = m x 5^s x 2^(e + s): the divisor is a power of two.
        if (s > kPuissance5Max)
            return false;
        const Entier128 produit = static_cast<Entier128>(m) * kPuissances5[s];   // below 2^116
        const int decalage = e + s;
        if (decalage >= 0) {
            if (decalage > 10)   // far past 10^16, which the estimate rules out
                return false;
            quotient = produit << decalage;
        } else if (-decalage >= 120) {
            return false;
        } else {
            quotient = produit >> -decalage;
            reste = produit & ((Entier128(1) << -decalage) - 1);
            demi = Entier128(1) << (-decalage - 1);
        }
    } else {
        // x x 10^s = m x 2^e / 10^-s.
        if (-s >= static_cast<int>(std::size(kPuissances10)) || e > 70 || e < -60)
            return false;
        Entier128 numerateur = m;
        Entier128 diviseur = kPuissances10[-s];   // below 2^64
        if (e >= 0)
            numerateur <<= e;   // below 2^123
        else
            diviseur <<= -e;
        quotient = numerateur / diviseur;
        reste = (numerateur % diviseur) * 2;   // compared with the whole divisor
        demi = diviseur;
    }
    if (reste > demi || (reste == demi && (quotient & 1) != 0))
        ++quotient;
    if (quotient >= k10Puissance15 * 10)
        return false;
    *resultat = static_cast<std::uint64_t>(quotient);
    return true;
}

// ArrondirDecimal worked in integers: |v| is first taken to 15 significant
// digits (half to even on its binary value, as printf writes them), that
// decimal is rounded half away from zero to `decimales` places, and the
// result is the double nearest to it. False outside the range this covers
// (very large or very small magnitudes, more than 22 places), which the
// caller then works through the digits.
bool ArrondirEnEntiers(double v, int decimales, double* resultat)
{
    if (decimales < 0 || decimales > kPuissance10ExacteMax)
        return false;
    const double x = std::fabs(v);
    // Below 0.4 units of the last place kept, x rounds to zero even once
    // taken to 15 digits.
    if (x * kPuissances10Exactes[decimales] < 0.4) {
        *resultat = 0.0;
        return true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int champExposant = static_cast<int>(bits >> 52);   // x is positive
    if (champExposant == 0)
        return false;   // subnormal, and 0.4 units of some place further than 22
    // x = m x 2^e, with 2^(k) <= x < 2^(k+1).
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
    const int e = champExposant - 1075;
    const int k = champExposant - 1023;
    // 10^p <= x < 10^(p+1) for p = estime or estime + 1, estime being the
    // whole part of k x log10(2) (78913 / 2^18 is close enough for any k a
    // double has; k x log10(2) is never a whole number but for k = 0).
    const int estime = k >= 0 ? (k * 78913) >> 18 : -((-k * 78913) >> 18) - 1;
    int s = 14 - estime;
    std::uint64_t chiffres;   // the 15 significant digits: x taken to them is chiffres x 10^-s
    if (!EchelleArrondie(m, e, s, &chiffres))
        return false;
    // Above 10^15, x had a digit more before the point than estimated.
    // Exactly 10^15 is the same value with either count of digits.
    if (chiffres > k10Puissance15) {
        --s;
        if (!EchelleArrondie(m, e, s, &chiffres))
            return false;
    }
    if (chiffres < k10Puissance15 / 10)
        return false;   // not reached: the estimate is never above p
    const int ecart = s - decimales;   // digits of `chiffres` beyond the places kept
    if (ecart <= 0) {
        // Every digit is kept: the result is the 15-digit decimal itself.
        if (s > kPuissance10ExacteMax || -s > kPuissance10ExacteMax)
            return false;
        const auto d = static_cast<double>(chiffres);
        *resultat = s >= 0 ? d / kPuissances10Exactes[s] : d * kPuissances10Exactes[-s];
        return true;
    }
    std::uint64_t unites = 0;   // chiffres has at most 16 digits: beyond, it rounds to 0
    if (ecart < static_cast<int>(std::size(kPuissances10))) {
        const std::uint64_t diviseur = kPuissances10[ecart];
        unites = chiffres / diviseur;
        if (chiffres % diviseur * 2 >= diviseur)
            ++unites;
    }
    *resultat = static_cast<double>(unites) / kPuissances10Exactes[decimales];
    return true;
}

} // namespace

double ArrondirDecimal(double v, int decimales)
{
    if (!std::isfinite(v))
        return v;
    double absolu;
    if (ArrondirEnEntiers(v, decimales, &absolu)) {
        if (absolu == 0.0)
            return 0.0;
    } else {
        const QByteArray n = ChiffresArrondis(v, decimales);
        if (ToutZero(n))
            return 0.0;
        absolu = std::strtod((n + "e-" + QByteArray::number(decimales)).constData(), nullptr);
    }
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

namespace {

bool EstBlancDeNombre(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool EstChiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The whole part of a number: digits alone, or groups of three digits after
// a first group of one to three, every group parted from the last by the
// same kind of separator (a blank, or `separateur`). The digits go to
// `chiffres`.
bool LirePartieEntiere(QStringView partie, QChar separateur, QString* chiffres)
{
    int groupe = 0;          // digits of the group being read
    int groupes = 0;         // groups already closed by a separator
    int premier = 0;         // digits of the first group
    int genre = 0;           // 0 none yet, 1 blanks, 2 `separateur`
    for (const QChar c : partie) {
        if (EstChiffre(c)) {
            chiffres->append(c);
            ++groupe;
            continue;
        }
        const int ceGenre = EstBlancDeNombre(c) ? 1 : (!separateur.isNull() && c == separateur ? 2 : 0);
        if (ceGenre == 0 || (genre != 0 && ceGenre != genre) || groupe == 0)
            return false;
        genre = ceGenre;
        if (groupes == 0)
            premier = groupe;
        else if (groupe != 3)
            return false;
        ++groupes;
        groupe = 0;
    }
    if (groupes == 0)
        return true;
    return premier <= 3 && groupe == 3;
}

} // namespace

bool LireNombre(const QString& texte, double* valeur)
{
    QStringView t = QStringView(texte).trimmed();
    QString nombre;
    if (!t.isEmpty() && (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))) {
        if (t.front() == QLatin1Char('-'))
            nombre = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    // The decimal point is the last "," or "."; the other, when the text
    // holds both, can only group digits. One kind written several times
    // groups digits too, and the number then has no decimals.
    const qsizetype virgule = t.lastIndexOf(QLatin1Char(','));
    const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype virgules = t.count(QLatin1Char(','));
    const qsizetype points = t.count(QLatin1Char('.'));
    qsizetype decimal = -1;
    QChar groupement;
    if (virgules > 0 && points > 0) {
        decimal = std::max(virgule, point);
        groupement = virgule > point ? QLatin1Char('.') : QLatin1Char(',');
        if ((virgule > point ? virgules : points) > 1)
            return false;
    } else if (virgules + points == 1) {
        decimal = std::max(virgule, point);
    } else if (virgules > 1) {
        groupement = QLatin1Char(',');
    } else if (points > 1) {
        groupement = QLatin1Char('.');
    }
    const QStringView entiere = decimal < 0 ? t : t.left(decimal);
    const QStringView decimales = decimal < 0 ? QStringView() : t.mid(decimal + 1);
    if (!LirePartieEntiere(entiere, groupement, &nombre))
        return false;
    if (!decimales.isEmpty()) {
        nombre += QLatin1Char('.');
        for (const QChar c : decimales) {
            if (!EstChiffre(c))
                return false;
            nombre += c;
        }
    } else if (entiere.isEmpty()) {
        return false;
    }
    bool ok = false;
    const double v = nombre.toDouble(&ok);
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
