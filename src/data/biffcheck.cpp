/*
 * Decides whether a byte array is an intact BIFF8 workbook, by structure alone: cell values are
 * not read out. Check() first has CompoundFile load the allocation table and directory of the OLE
 * container, then pulls out the Workbook stream and has BiffWalk step through its records. A
 * finding at any depth is thrown as a Failure and turned into the returned verdict in Check().
 * BiffWalk carries state from record to record (open substreams, sheet range, string count), so
 * the order of records in the stream matters.
 */
#include "data/biffcheck.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <cstring>

namespace {
using BiffCheck::Result;
using BiffCheck::Verdict;

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr int kMaxRecord = 8224;

quint16 u16(const char* p)
{
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended; the low byte comes
    // first, so 09 08 reads as 0x0809.
    return static_cast<quint16>(static_cast<quint8>(p[0]) | (static_cast<quint8>(p[1]) << 8));
}

quint32 u32(const char* p)
{
    return static_cast<quint32>(u16(p)) | (static_cast<quint32>(u16(p + 2)) << 16);
}

struct Failure {
    Verdict verdict;
    QString detail;
};

[[noreturn]] void damaged(const QString& detail)
{
    throw Failure{Verdict::Damaged, detail};
}

// The OLE compound file: sectors, the allocation table and the directory.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& f) : m_f(f)
    {
        static const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (f.size() < 512 || std::memcmp(f.constData(), sig, 8) != 0)
            throw Failure{Verdict::NotXls, {}};
        const char* h = f.constData();
        const quint16 major = u16(h + 0x1A), shift = u16(h + 0x1E);
        // Only two layouts pass: version 3 with 512-byte sectors and version 4 with 4096-byte
        // ones. The limit of 4096 that splits small streams from large is checked here since
        // stream() has it built in.
        if (u16(h + 0x1C) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
            u16(h + 0x20) != 6 || u32(h + 0x38) != 4096)
            damaged(QStringLiteral("header"));
        m_sector = 1 << shift;
        if (f.size() < m_sector)
            damaged(QStringLiteral("header"));
        // The header takes up the first sector's room and a partial sector at the end is not
        // counted: 2148 bytes at 512 give (2148 - 512) / 512 = 3 sectors.
        m_sectors = static_cast<quint32>((f.size() - m_sector) / m_sector);

        // The allocation table's own sectors: 109 in the header, the rest chained.
        const quint32 fatCount = u32(h + 0x2C);
        if (fatCount == 0 || fatCount > m_sectors)
            damaged(QStringLiteral("FAT"));
        QVector<quint32> fatSectors;
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(h + 0x4C + 4 * i);
        quint32 dif = u32(h + 0x44);
        const quint32 difCount = u32(h + 0x48);
        // The last word of such a sector links to the next one, which leaves 127 entries in 512
        // bytes. A table of 110 sectors takes 109 from the header and one from the first chained
        // sector.
        const int perDif = m_sector / 4 - 1;
        for (quint32 n = 0; quint32(fatSectors.size()) < fatCount; ++n) {
            if (n >= difCount || dif >= m_sectors)
                damaged(QStringLiteral("DIFAT"));
            const char* s = sector(dif);
            for (int i = 0; i < perDif && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors << u32(s + 4 * i);
            dif = u32(s + 4 * perDif);
        }
        for (quint32 s : fatSectors) {
            if (s >= m_sectors)
                damaged(QStringLiteral("FAT"));
            const char* p = sector(s);
            for (int i = 0; i < m_sector / 4; ++i)
                m_fat << u32(p + 4 * i);
        }
        // From here on a sector number below m_sectors is also a valid index into m_fat; chain()
        // depends on this.
        if (quint32(m_fat.size()) < m_sectors)
            damaged(QStringLiteral("FAT"));

        // The directory; entry 0 is the root, which holds the small streams.
        const QByteArray dir = chain(u32(h + 0x30), -1);
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const char* e = dir.constData() + at;
            const quint16 nameBytes = u16(e + 0x40);
            const quint8 type = static_cast<quint8>(e[0x42]);
            if (type == 0)
                continue;
            if (nameBytes > 64 || nameBytes % 2 != 0 || (type != 1 && type != 2 && type != 5))
                damaged(QStringLiteral("directory"));
            // The byte count includes the terminating zero: "Workbook" is stored as 18 bytes, and
            // 18 / 2 - 1 = 8 characters.
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(e),
                                                    std::max(0, nameBytes / 2 - 1));
            Entry entry{type, u32(e + 0x74), u32(e + 0x78)};
            // The upper half of a 64-bit size; Entry keeps 32 bits, so a version 4 stream beyond
            // that is refused.
            if (major == 4 && u32(e + 0x7C) != 0)
                damaged(QStringLiteral("directory"));
            if (at == 0) {
                if (type != 5)
                    damaged(QStringLiteral("root"));
                m_root = entry;
            } else if (type == 2) {
                m_streams.insert(name.toLower(), entry);
            }
        }
        // Still needed after the loop: an empty directory or an unused entry 0 leaves m_root at
        // its default.
        if (m_root.type != 5)
            damaged(QStringLiteral("root"));
    }

    bool has(const QString& name) const { return m_streams.contains(name.toLower()); }

    QByteArray stream(const QString& name) const
    {
        // An unknown name gives a default entry of size 0 and so an empty result; has() tells the
        // two apart.
        const Entry e = m_streams.value(name.toLower());
        if (e.size >= 4096)
            return chain(e.start, e.size);
        // A small stream lives in the mini stream, in 64-byte sectors.
        const QByteArray mini = chain(m_root.start, m_root.size);
        const QByteArray miniFat = chain(u32(m_f.constData() + 0x3C), -1);
        const quint32 miniSectors = static_cast<quint32>(mini.size() / 64);
        QByteArray out;
        QVector<bool> seen(miniSectors, false);
        quint32 s = e.start;
        while (quint32(out.size()) < e.size) {
            // Each small sector may be used once, so a chain that loops ends here instead of
            // running on. The end mark is a large number and fails the first test when the chain
            // is shorter than the size.
            if (s >= miniSectors || qsizetype(s) * 4 + 4 > miniFat.size() || seen[s])
                damaged(QStringLiteral("mini stream"));
            seen[s] = true;
            out += mini.mid(qsizetype(s) * 64, 64);
            s = u32(miniFat.constData() + qsizetype(s) * 4);
        }
        out.truncate(e.size);
        return out;
    }

private:
    struct Entry {
        quint8 type = 0;
        quint32 start = kEndOfChain;
        quint32 size = 0;
    };

    // Sector 0 starts after the header, hence s + 1. The caller must have checked s against
    // m_sectors.
    const char* sector(quint32 s) const { return m_f.constData() + qsizetype(s + 1) * m_sector; }

    // The sectors of a chain; size -1 takes the whole chain, else exactly
    // that many bytes, which the chain must hold.
    QByteArray chain(quint32 start, qint64 size) const
    {
        QByteArray out;
        QVector<bool> seen(m_sectors, false);
        quint32 s = start;
        // With a size given, reading stops as soon as enough bytes are there: 5000 bytes at 512 a
        // sector take 10 sectors, 5120 bytes, and the rest is cut.
        while (s != kEndOfChain && (size < 0 || out.size() < size)) {
            if (s >= m_sectors || seen[s])
                damaged(QStringLiteral("chain"));
            seen[s] = true;
            out.append(sector(s), m_sector);
            s = m_fat[s];
            if (s == kFree)
                damaged(QStringLiteral("chain"));
        }
        if (size >= 0) {
            if (out.size() < size)
                damaged(QStringLiteral("stream size"));
            out.truncate(size);
        }
        return out;
    }

    // Only a reference: the file's bytes must outlive this object.
    const QByteArray& m_f;
    int m_sector = 512;
    quint32 m_sectors = 0;
    QVector<quint32> m_fat;
    Entry m_root;
    QHash<QString, Entry> m_streams;
};

// The records of a workbook stream, each with the lengths FreeXL relies on.
class BiffWalk {
public:
    explicit BiffWalk(const QByteArray& s) : m_s(s) {}

    void run()
    {
        qsizetype pos = 0;
        bool first = true;
        while (pos < m_s.size()) {
            // Writers pad the stream with zeros after the last substream.
            if (!first && m_stack.isEmpty() &&
                std::all_of(m_s.constData() + pos, m_s.constData() + m_s.size(), [](char c) { return c == 0; }))
                break;
            if (pos + 4 > m_s.size())
                damaged(QStringLiteral("record header"));
            const quint16 type = u16(m_s.constData() + pos);
            const quint16 len = u16(m_s.constData() + pos + 2);
            if (len > kMaxRecord || pos + 4 + len > m_s.size())
                damaged(QStringLiteral("record 0x%1").arg(type, 4, 16, QLatin1Char('0')));
            const char* d = m_s.constData() + pos + 4;
            // A workbook stream has to open with a BOF record of type 0x0809; another first record
            // is reported as an older format, not as damage.
            if (first && type != 0x0809)
                throw Failure{Verdict::OldFormat, {}};
            first = false;
            // sst() also consumes the CONTINUE records that follow, so it returns the next
            // position itself.
            if (type == 0x00FC) {
                pos = sst(pos);
                continue;
            }
            record(type, d, len);
            pos += 4 + len;
        }
        // Every BOF needs its EOF, and a stream without a single record fails here too.
        if (!m_stack.isEmpty() || m_substreams == 0)
            damaged(QStringLiteral("EOF"));
        // The sheet list comes before the sheets it points to, so its offsets can be compared only
        // once all BOF positions are known.
        for (quint32 off : m_sheetOffsets)
            if (!m_bofAt.contains(off))
                damaged(QStringLiteral("BOUNDSHEET"));
    }

private:
    void need(bool ok, quint16 type) const
    {
        if (!ok)
            damaged(QStringLiteral("record 0x%1").arg(type, 4, 16, QLatin1Char('0')));
    }

    // An unformatted string with a 16-bit length and its flag byte.
    static bool fits(const char* d, int len, int at, int cch)
    {
        if (at >= len)
            return false;
        // Bit 0 of the flag byte selects two bytes per character: 5 such characters with the flag
        // at position 4 need 4 + 1 + 10 = 15 bytes.
        const int width = (static_cast<quint8>(d[at]) & 1) ? 2 : 1;
        return at + 1 + cch * width <= len;
    }

    // True only directly inside a worksheet (0x0010); an embedded chart makes the stack two deep
    // and ends this until its EOF.
    bool inSheet() const { return m_stack.size() == 1 && m_stack.first() == 0x0010; }

    // The common test of the cell records: they need a DIMENSION record ahead of them, and its
    // ends are exclusive, so with m_rows 3 the rows 0 to 2 pass. minLen must be at least 4, for
    // row and column are read right after the length test.
    void cell(quint16 type, const char* d, int len, int minLen)
    {
        need(len >= minLen && inSheet() && m_haveDim, type);
        const quint32 row = u16(d), col = u16(d + 2);
        need(row < m_rows && col < m_cols, type);
    }

    void record(quint16 type, const char* d, int len)
    {
        switch (type) {
        case 0x0809: {  // BOF
            need(len >= 8, type);
            if (u16(d) != 0x0600)
                throw Failure{Verdict::OldFormat, {}};
            // Only a chart may be embedded in another substream.
            need(m_stack.isEmpty() || u16(d + 2) == 0x0020, type);
            // Kept by the offset of the record header, 4 bytes before the data, as BOUNDSHEET
            // gives it.
            m_bofAt.insert(static_cast<quint32>(d - 4 - m_s.constData()), true);
            m_stack << u16(d + 2);
            ++m_substreams;
            // A new outermost substream must bring its own range; an embedded chart leaves that of
            // its sheet in place.
            if (m_stack.size() == 1)
                m_haveDim = false;
            return;
        }
        case 0x000A:  // EOF
            need(!m_stack.isEmpty(), type);
            m_stack.removeLast();
            return;
        case 0x002F:  // FILEPASS: what follows is encrypted
            throw Failure{Verdict::Encrypted, {}};
        case 0x0085:  // BOUNDSHEET
            need(len >= 8 && fits(d, len, 7, static_cast<quint8>(d[6])), type);
            need(u32(d) < quint32(m_s.size()), type);
            m_sheetOffsets << u32(d);
            return;
        case 0x041E:  // FORMAT
            need(len >= 5 && fits(d, len, 4, u16(d + 2)), type);
            return;
        case 0x00E0:  // XF
            need(len >= 20, type);
            return;
        case 0x0022:  // DATEMODE
        case 0x0042:  // CODEPAGE
            need(len >= 2, type);
            return;
        case 0x0200: {  // DIMENSION
            need(len >= 14, type);
            const quint32 rowFirst = u32(d), rowEnd = u32(d + 4);
            const quint32 colFirst = u16(d + 8), colEnd = u16(d + 10);
            need(rowFirst <= rowEnd && rowEnd <= 65536 && colFirst <= colEnd && colEnd <= 256, type);
            // Counted from row and column 0 whatever the first ones are: a range from row 10 with
            // ends 20 and 5 counts as 20 * 5 = 100 cells.
            if (qint64(rowEnd) * colEnd > BiffCheck::MaxCells)
                throw Failure{Verdict::TooLarge, {}};
            // A worksheet's cells lie inside its one range.
            if (!inSheet())
                return;
            need(!m_haveDim, type);
            m_rows = rowEnd;
            m_cols = colEnd;
            m_haveDim = true;
            return;
        }
        case 0x0208:  // ROW
            need(len >= 16, type);
            return;
        case 0x0204:  // LABEL
        case 0x00D6:  // RSTRING
            cell(type, d, len, 9);
            need(fits(d, len, 8, u16(d + 6)), type);
            return;
        case 0x00FD:  // LABELSST
            cell(type, d, len, 10);
            // m_strings is 0 until the SST record has been read, so that record has to come
            // before.
            need(u32(d + 6) < m_strings, type);
            return;
        case 0x027E:  // RK
            cell(type, d, len, 10);
            return;
        case 0x0203:  // NUMBER
            cell(type, d, len, 14);
            return;
        case 0x0205:  // BOOLERR
            cell(type, d, len, 8);
            return;
        case 0x0006:  // FORMULA
            cell(type, d, len, 20);
            return;
        case 0x0201:  // BLANK
            cell(type, d, len, 6);
            return;
        case 0x00BD:    // MULRK: row, first column, (xf, rk) each, last column
        case 0x00BE: {  // MULBLANK: row, first column, xf each, last column
            const int each = type == 0x00BD ? 6 : 2;
            // cell() tests the first column only; the last one is worked out and compared below.
            // With 18 bytes of MULRK, (18 - 6) / 6 = 2 cells, so a first column of 3 calls for a
            // last one of 4.
            cell(type, d, len, 6 + each);
            need((len - 6) % each == 0, type);
            const int n = (len - 6) / each;
            const quint32 lastCol = u16(d + len - 2);
            need(lastCol == u16(d + 2) + quint32(n) - 1 && lastCol < m_cols, type);
            return;
        }
        case 0x0207:  // STRING (a formula's text)
            need(len >= 3 && fits(d, len, 2, u16(d)), type);
            return;
        default:
            // Records of older formats never belong in this one.
            need(!(type <= 0x0005 || type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0043 ||
                   type == 0x0243 || type == 0x0443 || type == 0x001E || type == 0x0206 || type == 0x0406),
                 type);
            return;
        }
    }

    // The shared strings: the SST record and the CONTINUE records after it
    // hold one list of strings, which may break at any record boundary.
    qsizetype sst(qsizetype pos)
    {
        QList<QByteArray> parts;
        qsizetype next = pos;
        do {
            const quint16 len = u16(m_s.constData() + next + 2);
            // run() has checked the length of the first record only, so the CONTINUE records get
            // the same test here.
            if (len > kMaxRecord || next + 4 + len > m_s.size())
                damaged(QStringLiteral("SST"));
            parts << m_s.mid(next + 4, len);
            next += 4 + len;
        } while (next + 4 <= m_s.size() && u16(m_s.constData() + next) == 0x003C);

        int part = 0;
        // The strings start after two 4-byte counts, of which only the second, the number of
        // distinct strings, is used.
        qsizetype at = 8;
        if (parts[0].size() < 8)
            damaged(QStringLiteral("SST"));
        const quint32 unique = u32(parts[0].constData() + 4);
        qsizetype total = 0;
        for (const QByteArray& p : parts)
            total += p.size();
        // Every string takes three bytes at least.
        if (qint64(unique) * 3 > total)
            damaged(QStringLiteral("SST"));
        auto left = [&] { return parts[part].size() - at; };
        auto advance = [&](qsizetype n) {  // skips bytes across records
            while (n > 0) {
                if (left() == 0) {
                    if (++part >= parts.size())
                        damaged(QStringLiteral("SST"));
                    at = 0;
                    continue;
                }
                const qsizetype step = std::min(n, left());
                at += step;
                n -= step;
            }
        };
        auto byte = [&] {
            if (left() == 0) {
                if (++part >= parts.size())
                    damaged(QStringLiteral("SST"));
                at = 0;
            }
            if (left() == 0)
                damaged(QStringLiteral("SST"));
            return static_cast<quint8>(parts[part][at++]);
        };
        for (quint32 i = 0; i < unique; ++i) {
            const int cch = byte() | (byte() << 8);
            // Bits 0x08 and 0x04 announce a run count and an extra block's size. Both numbers
            // stand before the characters, the data they measure after them.
            const quint8 flags = byte();
            int runs = 0;
            quint32 ext = 0;
            if (flags & 0x08)
                runs = byte() | (byte() << 8);
            if (flags & 0x04)
                ext = byte() | (byte() << 8) | (quint32(byte()) << 16) | (quint32(byte()) << 24);
            // The characters; a record boundary inside them repeats the flag byte.
            int width = (flags & 1) ? 2 : 1;
            int chars = cch;
            while (chars > 0) {
                if (left() == 0) {
                    if (++part >= parts.size())
                        damaged(QStringLiteral("SST"));
                    at = 0;
                    width = (byte() & 1) ? 2 : 1;
                    continue;
                }
                // Takes what is left in this record. Of 10 one-byte characters with 6 bytes left,
                // 6 are taken; if the next record's flag byte then says two bytes, the other 4
                // take 8. A two-byte character split between records gives 0 and is refused.
                const int fitting = static_cast<int>(std::min<qsizetype>(chars, left() / width));
                if (fitting == 0)
                    damaged(QStringLiteral("SST"));
                at += qsizetype(fitting) * width;
                chars -= fitting;
            }
            advance(qsizetype(runs) * 4);
            advance(ext);
        }
        m_strings = unique;
        return next;
    }

    const QByteArray& m_s;
    QList<quint16> m_stack;  // the kinds of the open substreams
    int m_substreams = 0;
    bool m_haveDim = false;
    quint32 m_rows = 0, m_cols = 0;
    quint32 m_strings = 0;
    QList<quint32> m_sheetOffsets;
    QHash<quint32, bool> m_bofAt;
};
}  // namespace

BiffCheck::Result BiffCheck::Check(const QByteArray& file)
{
    try {
        const CompoundFile cf(file);
        // Only the stream's name tells the formats apart here: a container with Book but no
        // Workbook is reported as an older format.
        if (!cf.has(QStringLiteral("Workbook")))
            return {cf.has(QStringLiteral("Book")) ? Verdict::OldFormat : Verdict::NotXls, {}};
        const QByteArray stream = cf.stream(QStringLiteral("Workbook"));
        BiffWalk(stream).run();
    } catch (const Failure& f) {
        return {f.verdict, f.detail};
    }
    return {};
}
