#include "data/dataexport.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/dataset.h"
#include "core/errors.h"
#include "core/utf8.h"
#include "data/writeback.h"

namespace {
bool g_direct = true;

enum class Escape { Text, Html, Csv };

// The escaping of the QString helpers, in QString form: the reference every
// cell made from bytes must equal, and the way for text that is not plain.
QString escaped(const QString& s, Escape e)
{
    switch (e) {
    case Escape::Csv:
        return TDataExport::CsvValue(s);
    case Escape::Text:
        return TDataExport::TextValue(s);
    default:
        return s.toHtmlEscaped();
    }
}

// A growing byte buffer written through a plain pointer: std::string's
// appends are calls into the library, one a byte. Each on a cache line of
// its own: the slices' buffers lie side by side, each written by a worker.
class alignas(64) TBytes {
public:
    void clear() { m_size = 0; }
    const char* data() const { return m_buf.get(); }
    size_t size() const { return m_size; }
    // Room for n more bytes: write them from the pointer, then Commit the end.
    char* Room(size_t n)
    {
        if (m_size + n > m_cap)
            grow(m_size + n);
        return m_buf.get() + m_size;
    }
    void Commit(const char* end) { m_size = static_cast<size_t>(end - m_buf.get()); }
    void append(const char* s, size_t n)
    {
        std::memcpy(Room(n), s, n);
        m_size += n;
    }
    template <size_t N>
    TBytes& operator+=(const char (&s)[N])
    {
        append(s, N - 1);
        return *this;
    }
    TBytes& operator+=(char c)
    {
        *Room(1) = c;
        ++m_size;
        return *this;
    }

private:
    void grow(size_t need)
    {
        const size_t cap = std::max(need, m_cap * 2 + 4096);
        std::unique_ptr<char[]> b(new char[cap]);
        if (m_size)
            std::memcpy(b.get(), m_buf.get(), m_size);
        m_buf = std::move(b);
        m_cap = cap;
    }
    std::unique_ptr<char[]> m_buf;
    size_t m_size = 0;
    size_t m_cap = 0;
};

void appendUtf8(TBytes& out, const QByteArray& b)
{
    out.append(b.constData(), static_cast<size_t>(b.size()));
}

// UTF-16 into UTF-8 with the format's escaping, scanning the units once or
// twice (CSV decides on its quotes first). Text with surrogates goes
// through Qt's own conversion, so that odd halves come out as they always did.
template <Escape e>
void appendEscaped(TBytes& out, QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    bool quote = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (Utf8::IsSurrogate(c)) {
            appendUtf8(out, escaped(s.toString(), e).toUtf8());
            return;
        }
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            quote = true;
    }
    quote = quote && e == Escape::Csv;
    // At most six bytes a unit ("&quot;"), and the two quotes.
    char* o = out.Room(static_cast<size_t>(n) * 6 + 2);
    auto put = [&o](const char* lit, int len) {
        std::memcpy(o, lit, static_cast<size_t>(len));
        o += len;
    };
    if (quote)
        *o++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            const char a = static_cast<char>(c);
            switch (e) {
            case Escape::Csv:
                if (a == '"')
                    *o++ = '"';
                *o++ = a;
                break;
            case Escape::Text:
                *o++ = (a == '\t' || a == '\r' || a == '\n') ? ' ' : a;
                break;
            case Escape::Html:
                if (a == '<')
                    put("&lt;", 4);
                else if (a == '>')
                    put("&gt;", 4);
                else if (a == '&')
                    put("&amp;", 5);
                else if (a == '"')
                    put("&quot;", 6);
                else
                    *o++ = a;
                break;
            }
        } else {
            o = Utf8::PutUnit(c, o);
        }
    }
    if (quote)
        *o++ = '"';
    out.Commit(o);
}

// One loop a format, so that the escaping is settled outside it.
void appendText(TBytes& out, QStringView s, Escape e)
{
    switch (e) {
    case Escape::Csv:
        appendEscaped<Escape::Csv>(out, s);
        break;
    case Escape::Text:
        appendEscaped<Escape::Text>(out, s);
        break;
    default:
        appendEscaped<Escape::Html>(out, s);
    }
}

template <class T>
void appendNumber(TBytes& out, T v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

bool appendReal(TBytes& out, double v)
{
    char buf[48];
    const int n = Utf8::FormatReal(v, buf);
    out.append(buf, static_cast<size_t>(n));
    return n > 0;
}

void appendDigits(TBytes& out, int v, int width)
{
    char buf[4];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    out.append(buf, static_cast<size_t>(width));
}

// The days on which the local clock changes its offset from UTC. On any
// other day a stored time reads back as written; on these (and the days
// beside them, for safety) a time may fall in a skipped hour, which Qt reads
// as no time at all, so their cells are made by Qt.
class TClockChanges {
public:
    TClockChanges()
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (!zone.hasTransitions()) {
            m_unknown = zone.hasDaylightTime();
            return;
        }
        const QDateTime from(QDate(1700, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2300, 1, 1), QTime(0, 0), Qt::UTC);
        for (const QTimeZone::OffsetData& t : zone.transitions(from, to))
            m_days.push_back(t.atUtc.addSecs(t.offsetFromUtc).date().toJulianDay());
        std::sort(m_days.begin(), m_days.end());
        m_first = from.date().toJulianDay() + 1;
        m_last = to.date().toJulianDay() - 1;
    }
    bool Plain(qint64 jd) const
    {
        if (m_unknown || (!m_days.empty() && (jd < m_first || jd > m_last)))
            return false;
        const auto at = std::lower_bound(m_days.begin(), m_days.end(), jd - 1);
        return at == m_days.end() || *at > jd + 1;
    }

private:
    std::vector<qint64> m_days;
    qint64 m_first = 0, m_last = 0;
    bool m_unknown = false;
};

// Where a column's text is made.
enum class Source {
    Store,   // formatted straight from the stored cells, on a worker
    Lookup,  // a lookup by a whole-number key: bytes from a table of the lookup rows
    Utf8,    // the field's own UTF-8 text, on a worker
    Worker,  // DisplayTextAt on a worker: the field says it may
    Main,    // DisplayTextAt on the interface thread, before the workers start
};

struct TColumnOut {
    TColumnOut(TField* f, bool direct) : field(f), cells(direct ? f : nullptr), data(f->DataSet()) {}
    TField* field;
    TStoredCells cells;
    const TDataSet* data;
    Source source = Source::Main;
    int mainIndex = -1;  // among the Main columns
    // Lookup: the key's cells, and the escaped text of each key's row, made
    // on the interface thread again whenever the lookup rows change.
    TStoredCells keys{nullptr};
    std::unordered_map<int, std::string> table;
    quint64 generation = 0;
    bool tableMade = false;
    bool masked = false;  // text behind a mask
    std::string mask;     // the escaped mask text
};

class TRowWriter {
public:
    TRowWriter(TDataExport::Format format, const QList<TField*>& fields, bool direct) : m_format(format)
    {
        m_escape = format == TDataExport::Html ? Escape::Html : format == TDataExport::Csv ? Escape::Csv : Escape::Text;
        for (TField* f : fields) {
            TColumnOut c(f, direct);
            const bool threadSafe = direct && f->ThreadSafeText();
            auto* lookup = dynamic_cast<TLookupField*>(f);
            // Masks on text only: other values are never empty, but their
            // text is not known before it is made.
            const bool textKind = f->Kind() == TFieldKind::String || f->Kind() == TFieldKind::WideString ||
                                  f->Kind() == TFieldKind::Memo;
            if (c.cells.Valid() && f->ShowsStoredValue() && (!f->Hidden() || textKind)) {
                c.source = Source::Store;
                c.masked = static_cast<bool>(f->Hidden());
                if (c.masked)
                    c.mask = escapedBytes(f->MaskText());
            } else if (threadSafe && lookup && typeid(*f) == typeid(TLookupField) && !f->HasShowFilter() &&
                       lookup->KeyField() && lookup->KeyField()->Kind() == TFieldKind::Integer &&
                       TStoredCells(lookup->KeyField()).Valid()) {
                c.source = Source::Lookup;
                c.keys = TStoredCells(lookup->KeyField());
            } else if (threadSafe && f->Utf8Text()) {
                c.source = Source::Utf8;
            } else if (threadSafe) {
                c.source = Source::Worker;
            } else {
                c.mainIndex = m_mainCount++;
            }
            if (lookup && c.source == Source::Worker)
                m_lookups.push_back(lookup);
            m_cols.push_back(std::move(c));
        }
    }
    bool Direct() const { return m_mainCount < static_cast<int>(m_cols.size()); }

    // On the interface thread before the workers take rows [from, to): the
    // texts of its own columns, and what the workers' lookups read.
    void Prepare(int from, int to, std::vector<QString>& out)
    {
        // A lookup builds its index of keys on first use: here, not on a
        // worker.
        for (TLookupField* l : m_lookups)
            l->KeyIndex();
        // The views point into the store, which may have grown meanwhile.
        for (TColumnOut& c : m_cols) {
            if (c.source == Source::Store)
                c.cells = TStoredCells(c.field);
            if (c.source == Source::Lookup) {
                c.keys = TStoredCells(static_cast<const TLookupField*>(c.field)->KeyField());
                makeTable(c);
            }
        }
        out.clear();
        out.reserve(static_cast<size_t>((to - from) * m_mainCount));
        for (int r = from; r < to; ++r)
            for (const TColumnOut& c : m_cols)
                if (c.source == Source::Main)
                    out.push_back(c.field->DisplayTextAt(r));
    }

    // The bytes of rows [from, to); main holds the Main texts from row base
    // on, phys is room for the rows' places in the store.
    void Rows(int from, int to, int base, const std::vector<QString>& main, std::vector<int>& phys, TBytes& out) const
    {
        const bool html = m_format == TDataExport::Html;
        // -1: a row gone since the export began.
        phys.clear();
        const int present = m_cols.empty() ? 0 : m_cols.front().data->RecordCount();
        for (int r = from; r < to; ++r)
            phys.push_back(r < present ? m_cols.front().data->PhysOf(r) : -1);
        std::string own;  // a field's own UTF-8 text, before it is escaped
        for (int r = from; r < to; ++r) {
            if (html)
                out += "<tr>\r\n";
            for (const TColumnOut& c : m_cols) {
                if (html)
                    out += "<td nowrap>";
                appendCell(out, c, r, phys[static_cast<size_t>(r - from)], base, main, own);
                endCell(out);
            }
            if (html)
                out += "</tr>\r\n";
            else
                out += "\r\n";
        }
    }

    // A line of labels or any text cell made the way every cell was made
    // before the cells came from the store.
    void AppendCell(TBytes& out, const QString& s) const
    {
        if (m_format == TDataExport::Html)
            out += "<td nowrap>";
        appendMain(out, s);
        endCell(out);
    }

private:
    void appendCell(TBytes& out, const TColumnOut& c, int r, int phys, int base, const std::vector<QString>& main,
                    std::string& own) const
    {
        switch (c.source) {
        case Source::Main:
            appendMain(out, main[static_cast<size_t>((r - base) * m_mainCount + c.mainIndex)]);
            break;
        case Source::Utf8:
            own.clear();
            if (phys >= 0 && c.field->Utf8Text()(phys, own))
                appendEscapedUtf8(out, own);
            else
                appendText(out, c.field->DisplayTextAt(r), m_escape);
            break;
        case Source::Worker:
            appendText(out, c.field->DisplayTextAt(r), m_escape);
            break;
        case Source::Lookup:
            appendLookup(out, c, phys);
            break;
        case Source::Store:
            appendStored(out, c, phys);
            break;
        }
    }
    std::string escapedBytes(const QString& s) const
    {
        TBytes b;
        appendText(b, s, m_escape);
        return std::string(b.data(), b.size());
    }
    void makeTable(TColumnOut& c)
    {
        const auto* l = static_cast<const TLookupField*>(c.field);
        const QHash<QString, int>& index = l->KeyIndex();
        if (c.tableMade && c.generation == l->Generation())
            return;
        c.table.clear();
        // A key's text is that of a whole number read back as int, so only
        // such texts can ever be found.
        for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
            bool ok = false;
            const int key = it.key().toInt(&ok);
            if (ok && QString::number(key) == it.key())
                c.table.emplace(key, escapedBytes(l->FormatValue(l->ResultAt(it.value()))));
        }
        c.generation = l->Generation();
        c.tableMade = true;
    }
    void appendLookup(TBytes& out, const TColumnOut& c, int phys) const
    {
        if (phys < 0 || c.keys.IsNull(phys))
            return;
        const auto it = c.table.find(static_cast<int>(c.keys.Number(phys)));
        if (it != c.table.end())
            out.append(it->second.data(), it->second.size());
    }
    // UTF-8 without surrogates, escaped for the format: the same bytes as
    // appendText gives for its UTF-16 form.
    void appendEscapedUtf8(TBytes& out, const std::string& s) const
    {
        bool plain = true;
        for (const char a : s)
            if (a == ',' || a == '"' || a == '\n' || a == '\r' || a == '\t' || a == '<' || a == '>' || a == '&') {
                plain = false;
                break;
            }
        if (plain) {
            out.append(s.data(), s.size());
            return;
        }
        appendText(out, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())), m_escape);
    }
    void appendMain(TBytes& out, const QString& s) const
    {
        if (Direct())
            appendText(out, s, m_escape);
        else
            appendUtf8(out, escaped(s, m_escape).toUtf8());
    }
    void endCell(TBytes& out) const
    {
        switch (m_format) {
        case TDataExport::Html:
            out += "&nbsp;</td>\r\n";
            break;
        case TDataExport::Csv:
            out += ',';
            break;
        default:
            out += '\t';
        }
    }
    void appendStored(TBytes& out, const TColumnOut& c, int phys) const
    {
        if (phys < 0 || c.cells.IsNull(phys))
            return;
        // A masked value reads as its mask unless it is empty.
        if (c.masked && !c.cells.Text(phys).isEmpty() && c.field->Hidden()(phys)) {
            out.append(c.mask.data(), c.mask.size());
            return;
        }
        switch (c.field->Kind()) {
        case TFieldKind::Integer:
            // Whole numbers read back as int, as the grid shows them.
            appendNumber(out, static_cast<int>(c.cells.Number(phys)));
            return;
        case TFieldKind::Boolean:
            if (c.cells.Number(phys) != 0)
                out += "True";
            else
                out += "False";
            return;
        case TFieldKind::Float:
            if (!appendReal(out, c.cells.Real(phys)))
                appendText(out, c.field->DisplayTextAtPhys(phys), m_escape);
            return;
        case TFieldKind::DateTime: {
            qint64 jd = 0;
            int ms = 0;
            TStoredCells::SplitDateTime(c.cells.Number(phys), &jd, &ms);
            int y = 0, m = 0, d = 0;
            QDate::fromJulianDay(jd).getDate(&y, &m, &d);
            if (y < 1000 || y > 9999 || !m_clock.Plain(jd)) {
                appendText(out, c.field->DisplayTextAtPhys(phys), m_escape);
                return;
            }
            const int secs = ms / 1000;
            appendDigits(out, y, 4);
            out += '-';
            appendDigits(out, m, 2);
            out += '-';
            appendDigits(out, d, 2);
            out += ' ';
            appendDigits(out, secs / 3600, 2);
            out += ':';
            appendDigits(out, secs / 60 % 60, 2);
            out += ':';
            appendDigits(out, secs % 60, 2);
            return;
        }
        default:
            appendText(out, c.cells.Text(phys), m_escape);
        }
    }

    TDataExport::Format m_format;
    Escape m_escape;
    std::vector<TColumnOut> m_cols;
    std::vector<TLookupField*> m_lookups;
    TClockChanges m_clock;
    int m_mainCount = 0;
};

// Rows a worker takes at a time.
constexpr int kSliceRows = 250;
}  // namespace

bool TDataExport::DirectCells()
{
    return g_direct;
}

void TDataExport::SetDirectCells(bool on)
{
    g_direct = on;
}

QString TDataExport::CsvValue(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString TDataExport::TextValue(const QString& value)
{
    QString v = value;
    for (QChar& c : v)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return v;
}

int TDataExport::Write(const QString& path, Format format, TDataSet* ds, const QList<TField*>& fields,
                       const QStringList& labels, const TExportProgress& progress)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw AgencyError(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
    const int rows = ds ? ds->RecordCount() : 0;
    TRowWriter writer(format, fields, g_direct);
    auto put = [&f](const TBytes& bytes) { f.write(bytes.data(), static_cast<qint64>(bytes.size())); };
    TWriteBack writeBack(f);
    auto tell = [&](int done) {
        if (progress && !progress(done, rows)) {
            f.cancelWriting();
            throw SilentAbort();
        }
    };
    TBytes head;
    // Spreadsheet programs read the text formats as UTF-8 only with the mark.
    if (format == Text || format == Excel)
        head += "\xEF\xBB\xBF";
    if (format == Html)
        head +=
            "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title></title>\r\n</head>\r\n<body>\r\n"
            "<table>\r\n<tr>\r\n";
    for (const QString& l : labels)
        writer.AppendCell(head, l);
    if (format == Html)
        head += "</tr>\r\n";
    else
        head += "\r\n";
    put(head);

    // Workers format the slices of a batch while this thread writes the
    // batch before; between batches, and only then, the progress call lets
    // the windows paint, so nothing changes the data set while it is read.
    struct Batch {
        int from = 0, to = 0;
        std::vector<QString> main;
        std::vector<TBytes> out;
        std::vector<std::vector<int>> phys;
        std::vector<std::exception_ptr> errors;
    };
    const int slices = (ProgressStep + kSliceRows - 1) / kSliceRows;
    Batch batches[2];
    for (Batch& b : batches) {
        b.out.resize(static_cast<size_t>(slices));
        b.phys.resize(static_cast<size_t>(slices));
        b.errors.resize(static_cast<size_t>(slices));
    }
    const bool parallel = writer.Direct();
    const int workers = parallel ? std::clamp(QThread::idealThreadCount() - 1, 1, 8) : 1;
    auto formatRows = [&](Batch& b, int slice, int from, int to) {
        TBytes& out = b.out[static_cast<size_t>(slice)];
        out.clear();
        try {
            writer.Rows(from, to, b.from, b.main, b.phys[static_cast<size_t>(slice)], out);
        } catch (...) {
            b.errors[static_cast<size_t>(slice)] = std::current_exception();
        }
    };
    auto finish = [&](Batch& b) {
        for (const std::exception_ptr& e : b.errors)
            if (e)
                std::rethrow_exception(e);
        for (const TBytes& s : b.out)
            put(s);
        writeBack.Written();
    };
    std::atomic<int> next{0};
    // Last, so that it is gone (its tasks ended) before what they read.
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    Batch* written = nullptr;
    for (int r = 0; r < rows; r += ProgressStep) {
        tell(r);
        Batch& b = batches[(r / ProgressStep) % 2];
        b.from = r;
        b.to = std::min(rows, r + ProgressStep);
        writer.Prepare(b.from, b.to, b.main);
        std::fill(b.errors.begin(), b.errors.end(), nullptr);
        if (!parallel) {
            for (TBytes& s : b.out)
                s.clear();
            formatRows(b, 0, b.from, b.to);
            finish(b);
            continue;
        }
        next = 0;
        for (int w = 0; w < workers; ++w)
            pool.start([&, bp = &b] {
                for (int s; (s = next++) < slices;) {
                    const int from = std::min(bp->to, bp->from + s * kSliceRows);
                    formatRows(*bp, s, from, std::min(bp->to, from + kSliceRows));
                }
            });
        if (written)
            finish(*written);
        pool.waitForDone();
        written = &b;
    }
    if (written)
        finish(*written);
    TBytes tail;
    if (format == Html)
        tail += "</table>\r\n</body>\r\n</html>\r\n";
    put(tail);
    tell(rows);
    writeBack.Stop();
    if (!f.commit())
        throw AgencyError(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
    return rows;
}
