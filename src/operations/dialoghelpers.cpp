/*
 * Turns dialog input into values for a command; a bad number stops the command by exception.
 */
#include "operations/dialoghelpers.h"

#include <cmath>

#include "core/errors.h"
#include "core/messages.h"

QString PickValue(const QString& text, const QString& defaultValue)
{
    if (text.isEmpty() || text == QStringLiteral("不限"))
        return defaultValue;
    return text;
}

double ParseNumber(const QString& text)
{
    QString plain = text;
    // Separators go wherever they stand: "1,250.5" gives 1250.5, and "1,2,5" gives 125.
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.trimmed().toDouble(&ok);
    // "inf" and "nan" convert too, but are no amount.
    if (!ok || !std::isfinite(value)) {
        // Shown before the throw, because SilentAbort itself brings no message.
        ShowInfo(QStringLiteral("( %1 ) 不是有效的数字.").arg(text));
        throw SilentAbort();
    }
    return value;
}

QDate DateOrNone(bool checked, const QDate& date)
{
    return checked ? date : QDate();
}

bool ConfirmQuestion(const QString& text)
{
    return Confirm(QStringLiteral("\r") + text);
}
