/*
 * Turns a variant into the text printed in a report. Text first tries the requested number or date
 * pattern; when the value cannot be read as that type, it falls through to a default chosen by the
 * value's own type. Number patterns are interpreted here by hand, while date patterns are
 * translated to Qt's letters and left to QDateTime. The functions share no state.
 */
#include "reports/engine/valueformat.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {
// Whole numbers below 1e15 print through qint64; others are rounded to four decimals and trimmed,
// so 2.5 goes from "2.5000" to "2.5". A tiny negative such as -0.00001 is trimmed to "-0", which
// becomes "0".
QString plainNumber(double v)
{
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool toDateTime(const QVariant& value, QDateTime* out)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        *out = value.toDateTime();
        return out->isValid();
    case QMetaType::QDate:
        *out = value.toDate().startOfDay();
        return out->isValid();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        // Each format must match the whole text, so a plain date fails the first two and is taken
        // by the third, at midnight.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
            *out = QDateTime::fromString(s, QLatin1String(f));
            if (out->isValid())
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// With ",0.00", 1234.5 is first written as "1234.50", then grouped to "1,234.50". Zeros set the
// minimum digits, # after the point allows optional decimals, and a comma anywhere in the integer
// part turns on grouping by thousands.
QString numberText(double v, const QString& pattern)
{
    // prefix, the number section, suffix
    qsizetype begin = -1, end = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const bool part = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
                          c == QLatin1Char('.');
        if (part) {
            if (begin < 0)
                begin = i;
            end = i + 1;
        } else if (begin >= 0) {
            // The first unbroken run is the number section; later pattern characters stay in the
            // suffix as literal text.
            break;
        }
    }
    if (begin < 0)
        return pattern;
    const QString number = pattern.mid(begin, end - begin);
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? number : number.left(dot);
    const QString fracPart = dot < 0 ? QString() : number.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

    const bool negative = v < 0;
    QString digits = QString::number(std::fabs(v), 'f', maxFrac);
    QString whole = digits, frac;
    if (const qsizetype d = digits.indexOf(QLatin1Char('.')); d >= 0) {
        whole = digits.left(d);
        frac = digits.mid(d + 1);
    }
    // Drops optional decimals: "0.0#" shows 2.5 as "2.5", not "2.50".
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a 0 before the point the lone zero disappears: "#.00" shows 0.5 as ".50".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    // Working from the right keeps the remaining positions valid after each insertion: 1234567
    // gets commas at 4, then at 1.
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // The sign is decided on the rounded digits, so -0.001 under "0.00" prints "0.00" without a
    // minus.
    const bool zero = !std::any_of(out.begin(), out.end(),
                                   [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
    if (negative && !zero)
        out.prepend(QLatin1Char('-'));
    return pattern.left(begin) + out + pattern.mid(end);
}
}  // namespace

// Booleans and dates are not numbers here. Text is parsed by C locale rules, so "1,234" fails, and
// infinity or NaN is refused. *out may be overwritten even when the result is false.
bool ValueFormat::ToNumber(const QVariant& value, double* out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        *out = value.toDouble();
        return std::isfinite(*out);
    case QMetaType::QString: {
        bool ok = false;
        *out = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(*out);
    }
    default:
        return false;
    }
}

QString ValueFormat::QtDatePattern(const QString& pattern)
{
    // A capital M or H marks the pattern as already being in Qt's letters.
    if (pattern.contains(QLatin1Char('M')) || pattern.contains(QLatin1Char('H')))
        return pattern;
    QString out;
    QChar lastRun;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype j = i;
        while (j < pattern.size() && pattern[j] == c)
            ++j;
        const qsizetype n = j - i;
        QChar q = c;
        switch (c.toLower().unicode()) {
        case 'm':
            // m means minutes when the previous letter run was h, otherwise months: "yyyy-mm-dd
            // hh:mm" becomes "yyyy-MM-dd HH:mm".
            q = lastRun == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M');
            break;
        case 'n':
            q = QLatin1Char('m');
            break;
        case 'h':
            q = QLatin1Char('H');
            break;
        case 'y':
        case 'd':
        case 's':
        case 'z':
            q = c.toLower();
            break;
        default:
            break;
        }
        // Separators are not recorded, so the colon in "hh:mm" does not hide the h.
        if (c.isLetter())
            lastRun = c.toLower();
        out += QString(n, q);
        i = j;
    }
    return out;
}

QString ValueFormat::Text(const QVariant& value, TFormatKind kind, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (kind == TFormatKind::Number && !pattern.isEmpty()) {
        double v = 0;
        if (ToNumber(value, &v))
            return numberText(v, pattern);
    }
    if (kind == TFormatKind::Date && !pattern.isEmpty()) {
        QDateTime dt;
        if (toDateTime(value, &dt))
            return dt.toString(QtDatePattern(pattern));
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}
