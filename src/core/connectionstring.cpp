/*
 * Parses connection strings into an ordered list of pairs and writes them back. The parser and
 * quoteValue are two halves of one format, so a change to the quoting in one needs the same change
 * in the other. The parser stores through set, so a repeated key keeps its first place and
 * spelling but takes the last value.
 */
#include "core/connectionstring.h"

ConnectionString::ConnectionString(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        // Trailing text without '=' ends the parse and is dropped.
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar q = text[i++];
            while (i < n) {
                // A doubled quote is one literal quote, a single one closes the value: "a;""b"
                // gives a;"b. Without a closing quote the value runs to the end of the text.
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), i);
            const int end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        if (!key.isEmpty())
            set(key, value);
    }
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& it : m_items)
        if (it.first.compare(key, Qt::CaseInsensitive) == 0)
            return it.second;
    return {};
}

// Tells a missing key from an empty value, which value() returns alike.
bool ConnectionString::contains(const QString& key) const
{
    for (const auto& it : m_items)
        if (it.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ConnectionString::set(const QString& key, const QString& value)
{
    for (auto& it : m_items)
        if (it.first.compare(key, Qt::CaseInsensitive) == 0) {
            it.second = value;
            return;
        }
    m_items.append({key, value});
}

QString ConnectionString::quoteValue(const QString& value)
{
    // Outer spaces need quotes because the parser trims unquoted values; a leading single quote
    // would otherwise open a quoted value.
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('=')) ||
                       value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\'')) ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString ConnectionString::toString() const
{
    QString out;
    for (const auto& it : m_items)
        out += it.first + QLatin1Char('=') + quoteValue(it.second) + QLatin1Char(';');
    return out;
}
