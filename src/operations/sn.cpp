/*
 * Turns a numbering rule into a search pattern for stored codes and into the code that follows the
 * last one. Parse splits the rule text into the three fields, and LikePattern and NextCode call it
 * first, so both overwrite the object's state. NextCode cuts the number out of the last code by
 * position, NextNumber counts it up as text, and a number that outgrows its width is refused.
 */
#include "operations/sn.h"

#include "core/errors.h"
#include "core/sqldialect.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Accepts ASCII digits only, since increment adds 1 to the character code; an empty text is
// refused too.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Decimal increment on the text itself, so any digit count works.
QString increment(const QString& digits)
{
    // "0099" becomes "0100" by carrying from the right and then "100" without its leading zero;
    // "999" becomes "1000".
    QString s = digits;
    int i = s.size() - 1;
    while (i >= 0 && s[i] == QLatin1Char('9'))
        s[i--] = QLatin1Char('0');
    if (i < 0)
        s.prepend(QLatin1Char('1'));
    else
        s[i] = QChar(s[i].unicode() + 1);
    int lead = 0;
    while (lead < s.size() - 1 && s[lead] == QLatin1Char('0'))
        ++lead;
    return s.mid(lead);
}

[[noreturn]] void outgrown()
{
    throw AgencyError(QStringLiteral("编号越界,请升级位数."));
}
}  // namespace

void TSN::Parse(const QString& rule)
{
    const int first = rule.indexOf(kCrLf);
    if (first < 0) {
        Suffix = rule;
        return;
    }
    const QString prefix = rule.left(first);
    const QString rest = rule.mid(first + 2);
    const int second = rest.indexOf(kCrLf);
    const QString digitText = (second < 0 ? rest : rest.left(second)).trimmed();
    bool ok = false;
    // Checked before any field is assigned, so a bad rule leaves the object unchanged.
    const qlonglong digits = digitText.toLongLong(&ok);
    if (!ok)
        throw AgencyError(QStringLiteral("编号规则中的位数\"%1\"不是有效的整数.").arg(digitText));
    Prefix = prefix;
    Digits = int(qBound<qlonglong>(0, digits, qlonglong(MaxDigits)));
    Suffix = second < 0 ? QString() : rest.mid(second + 2);
}

QString TSN::RuleText() const
{
    return Prefix + kCrLf + QString::number(Digits) + kCrLf + Suffix;
}

QString TSN::LikePattern(const QString& rule)
{
    Parse(rule);
    return SqlDialect::EscapeLike(Prefix) + QString(Digits, QLatin1Char('%')) + SqlDialect::EscapeLike(Suffix);
}

QString TSN::NextNumber(const QString& text) const
{
    // With no digits even the number 1 does not fit.
    if (Digits <= 0)
        outgrown();
    if (!allDigits(text))
        throw AgencyError(QStringLiteral("编号中的\"%1\"不是有效的数字,无法生成下一个编号.").arg(text));
    const QString next = increment(text);
    // The width is compared after leading zeros are gone: with Digits 3, "099" gives "100", while
    // "999" gives "1000" and fails.
    if (next.size() > Digits)
        outgrown();
    return next.rightJustified(Digits, QLatin1Char('0'));
}

QString TSN::NextCode(const QString& rule, const QString& lastCode, int maxLength)
{
    Parse(rule);
    // With prefix "A", 4 digits and suffix "B", "A0099B" yields "0099" and then "A0100B"; an empty
    // last code counts from "0" to "A0001B".
    const QString number = NextNumber(lastCode.isEmpty() ? QStringLiteral("0") : lastCode.mid(Prefix.size(), Digits));
    const QString code = Prefix + number + Suffix;
    if (maxLength > 0 && code.size() > maxLength)
        outgrown();
    return code;
}
