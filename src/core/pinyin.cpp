#include "core/pinyin.h"

#include <algorithm>
#include <vector>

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
struct TChoices {
    char letters[26];
    int count = 0;
};
TChoices choicesOf(char32_t c)
{
    TChoices out;
    if (const int l = latinLetter(c); l >= 0) {
        out.letters[out.count++] = char('a' + l);
        return out;
    }
    const PinyinTable::Entry* e = entryOf(c);
    if (!e)
        return out;
    out.letters[out.count++] = char('a' + e->primary);
    for (int l = 0; l < 26; ++l)
        if ((e->letters >> l & 1u) && l != e->primary)
            out.letters[out.count++] = char('a' + l);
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
    // Every save of a house or client makes these: one buffer, no list a character.
    std::vector<TChoices> positions;
    positions.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A character beyond the basic plane; an unpaired surrogate spells nothing.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (const TChoices choices = choicesOf(c); choices.count > 0)
            positions.push_back(choices);
    }
    const int n = int(positions.size());
    // Empty, not Null: a row whose initials were written is done.
    if (n == 0)
        return QStringLiteral("");
    QString out;
    out.reserve(std::min(n, kWidth));
    for (int k = 0; k < n && k < kWidth; ++k)
        out += QLatin1Char(positions[size_t(k)].letters[0]);
    if (n >= kWidth)
        return out;

    // An odometer over the positions' choices: the first spelling reads every
    // character by its preferred reading, later ones change the last
    // polyphonic characters first.
    const int most = (kWidth + 1) / (n + 1);
    std::vector<int> at(size_t(n), 0);
    for (int count = 1; count < most;) {
        int i = n - 1;
        while (i >= 0 && at[size_t(i)] + 1 >= positions[size_t(i)].count) {
            at[size_t(i)] = 0;
            --i;
        }
        if (i < 0)
            break;
        ++at[size_t(i)];
        out += QLatin1Char(' ');
        for (int k = 0; k < n; ++k)
            out += QLatin1Char(positions[size_t(k)].letters[at[size_t(k)]]);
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
