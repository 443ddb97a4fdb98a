/*
 * Turns the Unicode Han readings text into the C++ source of a compact lookup table. Parse
 * gathers, for each character, a bit set of possible first letters and one preferred letter.
 * TableSource then stores each distinct pair once and maps characters to pairs through runs of
 * nearby code points. Pinyin's lookup relies on this layout: runs ascending, and index 0 for a
 * character without a reading.
 */
#include "core/pinyinreadings.h"

#include <QRegularExpression>
#include <bit>
#include <vector>

int PinyinReadings::InitialOf(const QString& syllable)
{
    // Decomposition splits an accented letter into its base letter and marks, so "é" yields e,
    // which is 4. Leading marks are passed over; any other character before the first letter gives
    // -1.
    const QString plain = syllable.normalized(QString::NormalizationForm_D);
    for (const QChar c : plain) {
        const char16_t u = c.toLower().unicode();
        if (u >= u'a' && u <= u'z')
            return u - u'a';
        if (!c.isMark())
            return -1;
    }
    return -1;
}

std::map<char32_t, PinyinReadings::Initials> PinyinReadings::Parse(QTextStream& in)
{
    std::map<char32_t, Initials> table;
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    QString line;
    while (in.readLineInto(&line)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 3 || !parts[0].startsWith(QLatin1String("U+")))
            continue;
        const QString& key = parts[1];
        const bool preferred = key == QLatin1String("kMandarin");
        if (!preferred && key != QLatin1String("kXHC1983") && key != QLatin1String("kTGHZ2013") &&
            key != QLatin1String("kHanyuPinlu"))
            continue;
        bool ok = false;
        const char32_t cp = parts[0].mid(2).toUInt(&ok, 16);
        if (!ok)
            continue;
        // A character's fields come on separate lines and add up in one entry, in whatever order
        // they appear. The entry is created even if no value yields a letter; the loop at the end
        // drops such entries.
        Initials& entry = table[cp];
        for (QString value : parts[2].split(blank, Qt::SkipEmptyParts)) {
            // "0121.040:cháng" (dictionary position first), "zhǎng(1879)" (frequency after).
            if (const int colon = value.lastIndexOf(QLatin1Char(':')); colon >= 0)
                value = value.mid(colon + 1);
            if (const int paren = value.indexOf(QLatin1Char('(')); paren >= 0)
                value.truncate(paren);
            const int letter = InitialOf(value);
            if (letter < 0)
                continue;
            entry.letters |= 1u << letter;
            // The first kMandarin value is the mainland's preferred reading.
            if (preferred && entry.primary < 0)
                entry.primary = letter;
        }
    }
    // Entries without letters must go before the lowest bit is sought: for 0 the count of trailing
    // zeros would be 32, no valid letter. With c (bit 2) and z (bit 25) set and no preferred
    // reading, the result is 2, so c.
    for (auto it = table.begin(); it != table.end();) {
        Initials& e = it->second;
        if (e.letters == 0) {
            it = table.erase(it);
            continue;
        }
        if (e.primary < 0)  // no kMandarin line: the lowest letter stands in
            e.primary = std::countr_zero(e.letters);
        ++it;
    }
    return table;
}

QByteArray PinyinReadings::TableSource(const std::map<char32_t, Initials>& table)
{
    // Characters close together share a run; a gap this long starts a new one.
    constexpr char32_t kGap = 64;
    // Entry 0 is reserved for "no reading", so real entries start at 1. Indexes are emitted as
    // quint16, which limits the number of distinct pairs.
    std::vector<std::pair<int, quint32>> entries{{0, 0}};
    std::map<std::pair<int, quint32>, int> entryIndex;
    struct Run {
        char32_t first;
        char32_t last;
        size_t offset;
    };
    std::vector<Run> runs;
    std::vector<int> index;
    // The map iterates in ascending code point order, which gives the sorted runs that the binary
    // search in the lookup needs.
    for (const auto& [cp, e] : table) {
        const std::pair<int, quint32> key{e.primary, e.letters};
        auto found = entryIndex.find(key);
        if (found == entryIndex.end()) {
            found = entryIndex.emplace(key, int(entries.size())).first;
            entries.push_back(key);
        }
        // A distance of 64 still extends the run and fills 63 slots with 0; 65 opens a new run.
        // Filling keeps the slot of a character at offset plus its distance from the run's first.
        // U+4E00 followed by U+4E02 takes three slots, the middle one 0.
        if (runs.empty() || cp - runs.back().last > kGap) {
            runs.push_back({cp, cp, index.size()});
        } else {
            for (char32_t gap = runs.back().last + 1; gap < cp; ++gap)
                index.push_back(0);
        }
        runs.back().last = cp;
        index.push_back(found->second);
    }

    QByteArray out;
    out += "// Generated at build time from the Unicode Han database's readings; not edited by hand.\n";
    out += "#include \"core/pinyintable.h\"\n\nnamespace PinyinTable {\n";
    out += "const Entry kEntries[] = {\n";
    for (const auto& [primary, letters] : entries)
        out += "    {" + QByteArray::number(std::max(primary, 0)) + ", 0x" + QByteArray::number(letters, 16) + "},\n";
    out += "};\nconst Run kRuns[] = {\n";
    // The count includes the filled gaps, so it is the number of index slots and not of characters
    // with readings.
    for (const Run& r : runs)
        out += "    {0x" + QByteArray::number(quint32(r.first), 16) + ", " +
               QByteArray::number(quint32(r.last - r.first + 1)) + ", " + QByteArray::number(quint64(r.offset)) +
               "},\n";
    out += "};\nconst int kRunCount = " + QByteArray::number(qsizetype(runs.size())) + ";\n";
    out += "const quint16 kIndex[] = {";
    for (size_t i = 0; i < index.size(); ++i) {
        out += (i % 24 == 0 ? "\n    " : " ") + QByteArray::number(index[i]) + ',';
    }
    if (index.empty())
        out += "0";
    out += "\n};\n}  // namespace PinyinTable\n";
    return out;
}
