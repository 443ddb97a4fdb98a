/*
 * Translates statements by scanning them once from left to right and building a new text. Rewrite
 * copies quoted runs and comments unchanged, so a keyword inside them is never touched, and
 * converts bracketed names and a few whole words. The row count of a leading "top N" is held back
 * during the scan and added as a limit at the end. Positional shares the quote handling and
 * replaces named placeholders. EscapeLike and ContainsPattern prepare the values for like, not the
 * statement itself.
 */
#include "core/sqldialect.h"

namespace {
// Letters are judged by Unicode, so a Chinese character is part of a word just as an ASCII letter
// is.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Matches a whole word only: both neighbours are checked, so "top" is not found in "stop" or
// "top_id". An index at the end of the text is allowed and gives false.
bool wordAt(const QString& s, int i, QLatin1String word)
{
    const int n = word.size();
    if (i + n > s.size())
        return false;
    if (QStringView(s).mid(i, n).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (i > 0 && isIdentChar(s[i - 1]))
        return false;
    if (i + n < s.size() && isIdentChar(s[i + n]))
        return false;
    return true;
}

// Copies a quoted run starting at s[i] (quote char q) to out; returns the index after it.
int copyQuoted(const QString& s, int i, QString& out)
{
    const QChar q = s[i];
    out += s[i++];
    while (i < s.size()) {
        out += s[i];
        if (s[i] == q) {
            // A doubled quote stands for one quote inside the run, so 'it''s' is copied as a
            // single run and does not end in the middle.
            if (i + 1 < s.size() && s[i + 1] == q) {
                out += s[i + 1];
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // Without a closing quote the rest of the text has been copied, and the returned index ends
    // the caller's loop.
    return i;
}
}  // namespace

QString SqlDialect::Rewrite(const QString& sql, Engine engine)
{
    const bool pg = engine == Engine::PostgreSQL;
    QString out;
    out.reserve(sql.size() + 16);
    QString limit;
    QString trailingComment;
    bool firstSelectSeen = false;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = copyQuoted(sql, i, out);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int e = sql.indexOf(QLatin1Char('\n'), i);
            const int end = e < 0 ? n : e;
            if (e < 0)
                trailingComment = sql.mid(i);  // kept after the limit, which it would swallow
            else
                out += QStringView(sql).mid(i, end - i);
            // The index stops on the newline, not after it; the next round copies it, so the
            // comment still ends where it did.
            i = end;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int end = e < 0 ? n : e + 2;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int e = sql.indexOf(QLatin1Char(']'), i + 1);
            // A bracket that is never closed is no name; it falls through and is copied as a plain
            // character.
            if (e > i) {
                const QString name = sql.mid(i + 1, e - i - 1);
                // PostgreSQL folds unquoted names to lower case but keeps quoted ones exact.
                // Lowering the name makes [BillTime] into "billtime", which matches a column
                // created without quotes.
                if (pg)  // a quote inside the name is doubled, as a quoted name needs
                    out += QLatin1Char('"') + name.toLower().replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                           QLatin1Char('"');
                else
                    out += QLatin1Char('[') + name + QLatin1Char(']');
                i = e + 1;
                continue;
            }
        }
        if (!isIdentChar(c)) {
            out += c;
            ++i;
            continue;
        }
        // A word: look at keywords only at word starts.
        if (wordAt(sql, i, QLatin1String("select"))) {
            out += sql.mid(i, 6);
            i += 6;
            if (!firstSelectSeen) {
                firstSelectSeen = true;
                // "select [distinct] top N" → limit N at the end. A repeated
                // "top N" or "distinct" goes with it (the first N counts), so
                // that no "top" is left for a second rewriting to move.
                int j = i;
                bool distinct = false;
                // Stays -1 until a complete "top N" has been read. Until then j only looks ahead:
                // for "select distinct Code" nothing is consumed, and "distinct" is copied later
                // as an ordinary word.
                int topEnd = -1;
                for (;;) {
                    while (j < n && sql[j].isSpace())
                        ++j;
                    if (wordAt(sql, j, QLatin1String("distinct"))) {
                        distinct = true;
                        j += 8;
                        continue;
                    }
                    if (!wordAt(sql, j, QLatin1String("top")))
                        break;
                    int k = j + 3;
                    while (k < n && sql[k].isSpace())
                        ++k;
                    int d = k;
                    while (d < n && sql[d].isDigit())
                        ++d;
                    if (d == k || (d < n && isIdentChar(sql[d])))
                        break;  // "top" is a name here, or N is not a whole number
                    if (limit.isEmpty())
                        limit = sql.mid(k, d - k);
                    j = topEnd = d;
                }
                // For "select distinct top 5 Code", out becomes "select distinct", the scan goes
                // on after the 5, and limit holds "5". "distinct" has to be written here because
                // the jump to topEnd skips it.
                if (topEnd > 0) {
                    if (distinct)
                        out += QStringLiteral(" distinct");
                    i = topEnd;
                }
            }
            continue;
        }
        // PostgreSQL's like distinguishes case, while SQLite's ignores it for ASCII letters by
        // default; ilike keeps searches case-insensitive on both.
        if (pg && wordAt(sql, i, QLatin1String("like"))) {
            out += QStringLiteral("ilike");
            i += 4;
            continue;
        }
        if (wordAt(sql, i, QLatin1String("getdate"))) {
            int j = i + 7;
            while (j < n && sql[j].isSpace())
                ++j;
            // Only a call with empty parentheses is replaced, blanks allowed; any other use of the
            // word is copied as a name below.
            if (j + 1 < n && sql[j] == QLatin1Char('(')) {
                int k = j + 1;
                while (k < n && sql[k].isSpace())
                    ++k;
                if (k < n && sql[k] == QLatin1Char(')')) {
                    // Both forms give local time in whole seconds.
                    out += pg ? QStringLiteral("localtimestamp(0)") : QStringLiteral("datetime('now','localtime')");
                    i = k + 1;
                    continue;
                }
            }
        }
        // Copies the word to its end, so the next round cannot start inside it and take its tail
        // for a keyword.
        int e = i;
        while (e < n && isIdentChar(sql[e]))
            ++e;
        out += QStringView(sql).mid(i, e - i);
        i = e;
    }
    if (!limit.isEmpty()) {
        int end = out.size();
        // Blanks and semicolons at the end go first, because a limit after ";" would lie outside
        // the statement. "select top 5 Code from T;" ends as "select Code from T limit 5".
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == QLatin1Char(';')))
            --end;
        out = out.left(end) + QStringLiteral(" limit ") + limit;
        if (!trailingComment.isEmpty())
            out += QLatin1Char(' ');
    }
    return out + trailingComment;
}

// The names are appended to the list, which must not be null and is not cleared first. A repeated
// name is listed again for each '?', so values can be bound by position.
QString SqlDialect::Positional(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = copyQuoted(sql, i, out);
            continue;
        }
        // A letter or underscore must follow the colon, so "12:30" is left alone. The look back at
        // the previous character keeps a PostgreSQL cast such as "x::int" whole.
        if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
            !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            int e = i + 1;
            while (e < n && isIdentChar(sql[e]))
                ++e;
            names->append(sql.mid(i + 1, e - i - 1));
            out += QLatin1Char('?');
            i = e;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Turns "50%_a" into "50\%\_a". The statement must name the backslash in its escape clause, since
// SQLite has no default escape character.
QString SqlDialect::EscapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// An empty text gives "%%", which matches every value that is not null.
QString SqlDialect::ContainsPattern(const QString& text)
{
    return QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%');
}
