#include "core/pinyin.h"

#include <QList>
#include <algorithm>

#include "core/pinyintable.h"

namespace {
const PinyinTable::Entry* entryOf(char32_t c)
{
    using namespace PinyinTable;
    const Run* end = kRuns + kRunCount;
    const Run* run = std::upper_bound(kRuns, end, c, [](char32_t v, const Run& r) { return v < r.first; });
    if (run == kRuns)
        return nullptr;
    --run;
    if (c - run->first >= run->count)
        return nullptr;
    const quint16 i = kIndex[run->offset + (c - run->first)];
    return i ? &kEntries[i] : nullptr;
}

int latinLetter(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return int(c - U'a');
    if (c >= U'A' && c <= U'Z')
        return int(c - U'A');
    return -1;
}

// The letters a position may spell, the preferred one first.
QList<char> choicesOf(char32_t c)
{
    if (const int l = latinLetter(c); l >= 0)
        return {char('a' + l)};
    const PinyinTable::Entry* e = entryOf(c);
    if (!e)
        return {};
    QList<char> out{char('a' + e->primary)};
    for (int l = 0; l < 26; ++l)
        if ((e->letters >> l & 1u) && l != e->primary)
            out << char('a' + l);
    return out;
}
}  // namespace

quint32 Pinyin::Letters(char32_t c)
{
    if (const int l = latinLetter(c); l >= 0)
        return 1u << l;
    const PinyinTable::Entry* e = entryOf(c);
    return e ? e->letters : 0;
}

QString Pinyin::Initials(const QString& text)
{
    QList<QList<char>> positions;
    for (const char32_t c : text.toUcs4())
        if (QList<char> choices = choicesOf(c); !choices.isEmpty())
            positions << choices;
    const int n = int(positions.size());
    // Empty, not Null: a row whose initials were written is done.
    if (n == 0)
        return QStringLiteral("");
    QString first;
    for (const QList<char>& p : positions)
        first += QLatin1Char(p.front());
    if (n >= kWidth)
        return first.left(kWidth);

    // An odometer over the positions' choices: the first spelling reads every
    // character by its preferred reading, later ones change the last
    // polyphonic characters first.
    const int most = (kWidth + 1) / (n + 1);
    QList<int> at(n, 0);
    QString out = first;
    for (int count = 1; count < most;) {
        int i = n - 1;
        while (i >= 0 && at[i] + 1 >= positions[i].size()) {
            at[i] = 0;
            --i;
        }
        if (i < 0)
            break;
        ++at[i];
        out += QLatin1Char(' ');
        for (int k = 0; k < n; ++k)
            out += QLatin1Char(positions[k][at[k]]);
        ++count;
    }
    return out;
}

bool Pinyin::IsInitialsQuery(const QString& typed, QString* letters)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (latinLetter(c.unicode()) < 0)
            return false;
    if (letters)
        *letters = t.toLower();
    return true;
}
