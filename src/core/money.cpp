/*
 * Computes with amounts held as whole numbers of 1/10000 in a qint64. Products and quotients are
 * formed in 128 bits, rounded once by divideEven and brought back by narrow, which throws when the
 * result does not fit. Doubles and texts enter through parseRaw, which works on the decimal digits
 * and so adds no binary rounding. Parsing and arithmetic round half to even, while Format rounds
 * half away from zero for display.
 */
#include "core/money.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "core/errors.h"

// 128-bit intermediates keep products and scaled dividends exact
// (GCC, Clang and MinGW all provide them).
using Wide = __int128;

namespace {
constexpr Wide kMax = std::numeric_limits<qint64>::max();
constexpr Wide kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow()
{
    throw AgencyError(QStringLiteral("金额超出可表示的范围."));
}

qint64 narrow(Wide v)
{
    if (v > kMax || v < kMin)
        overflow();
    return static_cast<qint64>(v);
}

// n / d rounded half to even.
Wide divideEven(Wide n, Wide d)
{
    // With the sign moved to n, the divisor is positive and the sign of n alone tells which way to
    // round.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Wide q = n / d;
    Wide r = n % d;  // same sign as n
    // Comparing twice the remainder with d finds the half without fractions. 25/10 has q 2 and a
    // tie, and 2 is even, so it stays; 35/10 goes from 3 to 4, and -35/10 from -3 to -4.
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && (q % 2) != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Parses a decimal text into 1/10000 units, rounding half to even.
bool parseRaw(const QString& text, qint64* out, bool* outOfRange)
{
    *outOfRange = false;
    const QString s = text.trimmed();
    int i = 0;
    const int n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    QString digits;
    int fracLen = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            if (point)
                ++fracLen;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // "5." and ".5" pass, while a lone sign or point has no digit and is refused.
    if (digits.isEmpty())
        return false;
    long long exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            expNegative = s[i++] == QLatin1Char('-');
        const int start = i;
        // The exponent stops growing at six digits so that it cannot overflow, but its remaining
        // digits are still read, as the check for trailing text needs i at the end.
        for (; i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - '0');
        if (i == start)
            return false;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return false;

    // value = digits * 10^(exponent - fracLen); we want value * 10^4.
    int lead = 0;
    // Leading zeros would count as places in the size checks below. One digit always stays, so a
    // zero of any length becomes "0" and returns early whatever its exponent.
    while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0'))
        ++lead;
    digits = digits.mid(lead);
    if (digits == QLatin1String("0")) {
        *out = 0;
        return true;
    }
    // For "1.00015" the digits are 100015 with five after the point, so shift is -1: 10001 is kept
    // and 5 dropped. The tie rounds the odd 10001 up to 10002.
    const long long shift = exponent - fracLen + 4;
    QString kept = digits;
    QString dropped;
    if (shift < 0) {
        const long long drop = -shift;
        // Every digit lies below the last unit. "0.00006" drops exactly its one digit, and the 6
        // rounds up to 1; "0.000006" is under half a unit and gives 0.
        if (drop >= digits.size()) {
            kept.clear();
            dropped = drop == digits.size() ? digits : QString();  // else the first dropped digit is 0
        } else {
            kept = digits.left(digits.size() - int(drop));
            dropped = digits.right(int(drop));
        }
    } else if (shift + digits.size() > 20) {
        *outOfRange = true;
        // A qint64 has at most 19 digits, so this cannot fit. Leaving before the multiplication
        // also keeps pow10 and v within 128 bits.
        return false;
    }
    Wide v = 0;
    for (QChar c : kept) {
        v = v * 10 + (c.unicode() - '0');
        // One more than kMax is let through because the smallest qint64 has that magnitude; the
        // sign is applied later and the final check decides. Stopping here also keeps a long digit
        // string from overflowing v.
        if (v > kMax + 1) {
            *outOfRange = true;
            return false;
        }
    }
    if (shift > 0)
        v *= pow10(int(shift));
    if (!dropped.isEmpty()) {
        const int first = dropped[0].unicode() - '0';
        const bool restZero = dropped.mid(1).count(QLatin1Char('0')) == dropped.size() - 1;
        if (first > 5 || (first == 5 && (!restZero || v % 2 != 0)))
            ++v;
    }
    if (negative)
        v = -v;
    if (v > kMax || v < kMin) {
        *outOfRange = true;
        return false;
    }
    *out = static_cast<qint64>(v);
    return true;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}
}  // namespace

Money Money::FromDouble(double value)
{
    // Infinity and NaN would otherwise reach the parser as words and be reported as bad input
    // instead of as out of range.
    if (!std::isfinite(value))
        overflow();
    // The shortest text that reads back as the same double: 1.00005 rounds
    // as the decimal the user sees, not as 1.0000499999...
    return FromString(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool Money::TryParse(const QString& text, Money* out)
{
    qint64 raw = 0;
    bool outOfRange = false;
    // Bad text and a value out of range both give false here, and *out keeps its old value.
    if (!parseRaw(text, &raw, &outOfRange))
        return false;
    *out = FromRaw(raw);
    return true;
}

Money Money::FromString(const QString& text)
{
    qint64 raw = 0;
    bool outOfRange = false;
    if (!parseRaw(text, &raw, &outOfRange)) {
        if (outOfRange)
            overflow();
        throw InputError(QStringLiteral("\"%1\"不是有效的数值.").arg(text));
    }
    return FromRaw(raw);
}

QString Money::ToString() const
{
    const Wide v = m_raw;
    // Widened before the sign is dropped, since the smallest qint64 has no positive counterpart in
    // 64 bits.
    const Wide a = v < 0 ? -v : v;
    QString text = QString::number(static_cast<quint64>(a / Scale));
    // The padding keeps zeros after the point: raw 500 gives "0500", trimmed to "05", and so
    // "0.05".
    QString frac = QString::number(static_cast<int>(a % Scale)).rightJustified(4, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        text += QLatin1Char('.') + frac;
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString Money::Format(const QString& pattern) const
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    // Integer placeholders from the first '0' on are required.
    int intRequired = 0;
    bool required = false;
    for (QChar c : intPart) {
        if (c == QLatin1Char('0'))
            required = true;
        if (required && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++intRequired;
    }
    // Fraction placeholders up to the last '0' are required.
    int fracTotal = 0, fracRequired = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++fracTotal;
        // In "0.0#" the total is 2 and the required count 1, so a second decimal shows only when
        // it is not zero.
        if (c == QLatin1Char('0'))
            fracRequired = fracTotal;
    }

    const Wide v = m_raw;
    Wide a = v < 0 ? -v : v;
    const int kept = fracTotal < 4 ? fracTotal : 4;
    const Wide unit = pow10(4 - kept);
    // With "0.00" the unit is 100: raw 12345 becomes 123 and shows as 1.23, raw 12350 becomes 124
    // and shows as 1.24.
    a = (a + unit / 2) / unit;  // half away from zero
    const Wide fracScale = pow10(kept);
    const Wide whole = a / fracScale;

    // A zero whole part starts out empty, so "#.##" shows a half as ".5"; a '0' in the pattern
    // brings the digit back.
    QString intText = whole == 0 ? QString() : QString::number(static_cast<quint64>(whole));
    if (intText.size() < intRequired)
        intText = intText.rightJustified(intRequired, QLatin1Char('0'));
    // Grouping follows the padding so that filled-in zeros are grouped too: 5 in "0,000" gives
    // "0,005".
    if (thousands)
        intText = groupThousands(intText);
    QString fracText =
        kept == 0 ? QString()
                  : QString::number(static_cast<quint64>(a % fracScale)).rightJustified(kept, QLatin1Char('0'));
    fracText = fracText.leftJustified(fracTotal, QLatin1Char('0'));
    while (fracText.size() > fracRequired && fracText.endsWith(QLatin1Char('0')))
        fracText.chop(1);

    QString out = intText;
    if (!fracText.isEmpty())
        out += QLatin1Char('.') + fracText;
    // Tests the rounded amount, so -0.001 in "0.00" shows as "0.00" without a sign.
    if (v < 0 && a != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

Money Money::operator-() const
{
    return FromRaw(narrow(-Wide(m_raw)));
}

Money Money::operator+(Money other) const
{
    return FromRaw(narrow(Wide(m_raw) + other.m_raw));
}

Money Money::operator-(Money other) const
{
    return FromRaw(narrow(Wide(m_raw) - other.m_raw));
}

Money Money::operator*(Money other) const
{
    // The raw product carries the scale twice, and one division takes it out: 1.5 times 2 is 15000
    // * 20000 / 10000 = 30000, which is 3.
    return FromRaw(narrow(divideEven(Wide(m_raw) * other.m_raw, Scale)));
}

Money Money::MulDiv(Money a, Money b, qint64 divisor)
{
    if (divisor == 0)
        throw AgencyError(QStringLiteral("除数不能为零."));
    // Multiplying and dividing in one step rounds once, where operator* followed by a division
    // would round twice. 10 * 2 / 3 gives raw 66667, which is 6.6667.
    return FromRaw(narrow(divideEven(Wide(a.m_raw) * b.m_raw, Wide(Scale) * divisor)));
}

Money Money::operator/(Money other) const
{
    if (other.m_raw == 0)
        throw AgencyError(QStringLiteral("除数不能为零."));
    // The dividend is scaled up first, as the scales of the two operands cancel out: 1 / 3 is
    // 10000 * 10000 / 30000, rounded to 3333.
    return FromRaw(narrow(divideEven(Wide(m_raw) * Scale, other.m_raw)));
}
