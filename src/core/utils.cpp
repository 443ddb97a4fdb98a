/*
 * Converts variants, dates and text for the rest of the program, and holds a few file and string
 * helpers. The Var functions test VarIsNull() first and then turn the value into a plain type,
 * with empty text, zero, false or an invalid date-time where that fails. Dates as text go out
 * through the two format constants and come back through ParseDateTimeText(), which takes apart
 * fixed positions itself.
 */
#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

QString RepeatChar(QChar ch, int count)
{
    return count <= 0 ? QString() : QString(count, ch);
}

QString TempPath()
{
    QString p = QDir::tempPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p.left(255);
}

bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    std::error_code ec;
    // The rename works within one file system only; across two it fails, and the error text goes
    // to the caller if a pointer was given.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (!ec)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(ec.message().c_str());
    return false;
}

QString FormatDate(const QDate& d)
{
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

QString FormatDateTime(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(kDateTimeFormat) : QString();
}

bool VarIsNull(const QVariant& v)
{
    // An invalid variant has no type at all, a null one has a type without a value; both count as
    // Null here.
    return !v.isValid() || v.isNull();
}

QString VarToStr(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return FormatDateTime(v.toDateTime());
    case QMetaType::QDate:
        return FormatDate(v.toDate());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int VarToInt(const QVariant& v)
{
    if (VarIsNull(v))
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n;
    // Text with a fraction is no integer for toInt(), so it is read as a double and cut: "12.7"
    // gives 12.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<int>(d) : 0;
}

double VarToFloat(const QVariant& v)
{
    if (VarIsNull(v))
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

bool VarToBool(const QVariant& v)
{
    if (VarIsNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false") || s.isEmpty())
            return false;
        // Other text counts by its number: "2" is true, "0.0" and "yes" are false.
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    return v.toBool();
}

// Reads n decimal digits from pos. It only ever clears ok, so one flag can collect the outcome of
// several calls; the caller makes sure that pos + n lies within the text.
static int digits(QStringView s, int pos, int n, bool& ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[pos + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QDateTime ParseDateTimeText(QStringView s, bool* okOut)
{
    bool ok = s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-');
    QDate d;
    QTime t(0, 0);
    if (ok) {
        d = QDate(digits(s, 0, 4, ok), digits(s, 5, 2, ok), digits(s, 8, 2, ok));
        ok = ok && d.isValid();
    }
    if (ok && s.size() >= 19 && (s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T'))) {
        const int h = digits(s, 11, 2, ok), m = digits(s, 14, 2, ok), sec = digits(s, 17, 2, ok);
        int ms = 0;
        if (ok && s.size() >= 23 && s[19] == QLatin1Char('.'))
            ms = digits(s, 20, 3, ok);
        t = QTime(h, m, sec, ms);
        ok = ok && t.isValid();
    } else if (ok && s.size() != 10) {
        // Lengths between the two forms are refused: "2024-05-01 10:30" has 16 characters, neither
        // 10 nor at least 19.
        ok = false;
    }
    if (okOut)
        *okOut = ok;
    return ok ? QDateTime(d, t) : QDateTime();
}

QDateTime VarToDateTime(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
        return ParseDateTimeText(v.toString());
    default:
        return v.toDateTime();
    }
}
