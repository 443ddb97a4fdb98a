/*
 * Splits a sort text at commas and each part at blanks, keeping the keys in their written order.
 */
#include "core/sorttext.h"

#include <QStringList>

#include "core/errors.h"

QList<TSortKey> ParseSortText(const QString& text)
{
    QList<TSortKey> keys;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A part of blanks alone, as in "Code, ,Price", passes the comma split and is dropped
        // here.
        if (words.isEmpty())
            continue;
        TSortKey key{words[0]};
        if (words.size() > 1) {
            if (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                key.Desc = true;
            else if (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                throw AgencyError(QStringLiteral("无效的排序: %1").arg(part));
        }
        keys << key;
    }
    return keys;
}
