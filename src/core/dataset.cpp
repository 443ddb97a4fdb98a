/*
 * Holds a table of rows in memory, column by column, with a cursor, edit buffer, sort and filter
 * on top. A row's cells sit at a fixed slot number; m_base, m_view and m_loadOrder are lists of
 * slot numbers, so sorting, filtering and deleting rearrange the lists and leave the cells in
 * place. Rows arrive in bulk through TDataSetFill, or one at a time through Append or Insert
 * followed by Post. A running TDataSetLoad adds further rows from a timer, and operations that
 * need the whole list call CompleteLoad first. While m_updateDepth is above zero, row signals are
 * held back, and the outermost EnableControls sends one reset.
 */
#include "core/dataset.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <type_traits>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/sorttext.h"
#include "core/utils.h"

namespace {
// Length that marks a null text cell, which keeps null apart from an empty text of length 0 and
// spares text columns a separate null vector.
constexpr quint32 kNullLen = std::numeric_limits<quint32>::max();
constexpr qint64 kMsPerDay = 86400000;

// One integer per moment lets date columns compare and sort as plain numbers. Example: 1970-01-01
// 00:00:01 is Julian day 2440588, so 2440588 * 86400000 + 1000 = 210866803201000. The time zone is
// not kept.
qint64 packDateTime(const QDateTime& dt)
{
    return dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime unpackDateTime(qint64 v)
{
    qint64 day = 0;
    int ms = 0;
    TStoredCells::SplitDateTime(v, &day, &ms);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
}

// The caller must make sure that s has at least pos + n characters. ok is cleared on a character
// other than 0 to 9 and is not set back to true, so several calls can share one flag and be
// checked once.
int digitsAt(QStringView s, int pos, int n, bool& ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The stored text form "yyyy-MM-dd[ HH:mm:ss[.zzz]]" packed straight away:
// building a local QDateTime per cell costs more than the whole fetch.
// Accepts exactly what ParseDateTimeText accepts.
bool packDateTimeText(QStringView s, qint64* out)
{
    // The length test comes first because the two index reads after it need at least eight
    // characters, and the date digits below need ten.
    bool ok = s.size() >= 10 && s[4] == u'-' && s[7] == u'-';
    if (!ok)
        return false;
    const QDate d(digitsAt(s, 0, 4, ok), digitsAt(s, 5, 2, ok), digitsAt(s, 8, 2, ok));
    if (!ok || !d.isValid())
        return false;
    // Stays 0 for a bare date, which therefore means midnight.
    qint64 ms = 0;
    if (s.size() >= 19 && (s[10] == u' ' || s[10] == u'T')) {
        const int h = digitsAt(s, 11, 2, ok), m = digitsAt(s, 14, 2, ok), sec = digitsAt(s, 17, 2, ok);
        int milli = 0;
        if (ok && s.size() >= 23 && s[19] == u'.')
            milli = digitsAt(s, 20, 3, ok);
        if (!ok || h > 23 || m > 59 || sec > 59)
            return false;
        // Example: "03:04:05.678" gives ((3 * 60 + 4) * 60 + 5) * 1000 + 678 = 11045678.
        ms = ((h * 60 + m) * 60 + sec) * qint64(1000) + milli;
    } else if (s.size() != 10) {
        // A text longer than a date must carry a full time after a space or T; a partial one such
        // as "2024-01-02 03:04" is refused.
        return false;
    }
    *out = d.toJulianDay() * kMsPerDay + ms;
    return true;
}

// The kinds that share the off, len and chars storage of Column. Code that touches those vectors
// checks this first.
bool isTextKind(TFieldKind k)
{
    return k == TFieldKind::String || k == TFieldKind::WideString || k == TFieldKind::Memo;
}

// Picks the field kind for a query column. A type not listed here becomes text.
TFieldKind kindOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return TFieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldKind::Float;
    case QMetaType::Bool:
        return TFieldKind::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return TFieldKind::DateTime;
    case QMetaType::QByteArray:
        return TFieldKind::Blob;
    default:
        return TFieldKind::WideString;
    }
}
}  // namespace

// One stored field, column-wise: numbers in one vector, text as UTF-16 runs
// in one arena (8 bytes of bookkeeping a cell), blobs as byte arrays.
struct TDataSet::Column {
    // Decides which vectors are in use: text kinds use off, len and chars, Float uses dbl and
    // null, Blob uses blobs, and the others use num and null. The rest stay empty. Apart from
    // chars, a vector in use has one entry per slot.
    TFieldKind kind;
    // Integers as they are, booleans as 0 or 1, and dates in the form packDateTime gives.
    std::vector<qint64> num;
    std::vector<double> dbl;
    std::vector<bool> null;
    // Start of the cell's run in chars, counted in UTF-16 units. It has no meaning while len is
    // kNullLen.
    std::vector<quint32> off;
    std::vector<quint32> len;
    std::vector<char16_t> chars;
    // A null QByteArray stands for a null cell, so an empty but non-null array remains a value.
    std::vector<QByteArray> blobs;

    // Grows each vector that the kind uses by one entry, so the new cell's index is the old size.
    // If one vector were missed, later rows would read their neighbours' cells.
    void appendNull()
    {
        if (isTextKind(kind)) {
            off.push_back(0);
            len.push_back(kNullLen);
        } else if (kind == TFieldKind::Float) {
            dbl.push_back(0);
            null.push_back(true);
        } else if (kind == TFieldKind::Blob) {
            blobs.emplace_back();
        } else {
            num.push_back(0);
            null.push_back(true);
        }
    }
    // Puts the characters at the end of the arena and points the existing slot at them. The old
    // run stays behind unused until the column is cleared. s must not view this column's own
    // chars, since the insert may move them.
    void setText(int phys, QStringView s)
    {
        off[phys] = static_cast<quint32>(chars.size());
        len[phys] = static_cast<quint32>(s.size());
        const auto* p = reinterpret_cast<const char16_t*>(s.utf16());
        chars.insert(chars.end(), p, p + s.size());
    }
    // The view points into chars, so it holds only until the next write to this column. Check
    // isNull first: for a null cell the length is the kNullLen marker and not a size.
    QStringView text(int phys) const
    {
        return QStringView(chars.data() + off[phys], static_cast<qsizetype>(len[phys]));
    }
    bool isNull(int phys) const
    {
        if (isTextKind(kind))
            return len[phys] == kNullLen;
        if (kind == TFieldKind::Blob)
            return blobs[phys].isNull();
        return null[phys];
    }
    // Stores a value already converted to the column's class.
    void set(int phys, const QVariant& v)
    {
        const bool isNullValue = VarIsNull(v);
        if (isTextKind(kind)) {
            // Marking the length is enough, since isNull looks at nothing else for text.
            if (isNullValue)
                len[phys] = kNullLen;
            else
                setText(phys, v.toString());
            return;
        }
        switch (kind) {
        case TFieldKind::Float:
            dbl[phys] = isNullValue ? 0 : v.toDouble();
            null[phys] = isNullValue;
            break;
        case TFieldKind::Blob:
            blobs[phys] = isNullValue ? QByteArray() : v.toByteArray();
            break;
        case TFieldKind::DateTime:
            num[phys] = isNullValue ? 0 : packDateTime(v.toDateTime());
            null[phys] = isNullValue;
            break;
        case TFieldKind::Boolean:
            num[phys] = isNullValue ? 0 : (v.toBool() ? 1 : 0);
            null[phys] = isNullValue;
            break;
        default:
            num[phys] = isNullValue ? 0 : v.toLongLong();
            null[phys] = isNullValue;
        }
    }
    // A null cell comes back as an invalid QVariant, whatever the kind.
    QVariant get(int phys) const
    {
        if (isNull(phys))
            return {};
        switch (kind) {
        case TFieldKind::Float:
            return dbl[phys];
        case TFieldKind::Blob:
            return blobs[phys];
        case TFieldKind::DateTime:
            return unpackDateTime(num[phys]);
        case TFieldKind::Boolean:
            return num[phys] != 0;
        case TFieldKind::Integer:
            return static_cast<int>(num[phys]);
        default:
            return text(phys).toString();
        }
    }
    // Null first, then ascending.
    int compare(int a, int b) const
    {
        const bool na = isNull(a), nb = isNull(b);
        // Two nulls count as equal; a single null sorts below the other value.
        if (na || nb)
            return na == nb ? 0 : (na ? -1 : 1);
        if (isTextKind(kind)) {
            const QStringView x = text(a), y = text(b);
            const auto n = std::min(x.size(), y.size());
            // Plain comparison of code units, with no locale or case folding: "B" (66) comes
            // before "a" (97). When one text is the start of the other, the shorter goes first.
            for (qsizetype i = 0; i < n; ++i)
                if (x[i] != y[i])
                    return x[i].unicode() < y[i].unicode() ? -1 : 1;
            return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
        }
        if (kind == TFieldKind::Float)
            return dbl[a] < dbl[b] ? -1 : (dbl[a] > dbl[b] ? 1 : 0);
        if (kind == TFieldKind::Blob)
            return blobs[a] < blobs[b] ? -1 : (blobs[b] < blobs[a] ? 1 : 0);
        return num[a] < num[b] ? -1 : (num[a] > num[b] ? 1 : 0);
    }
    // Counts capacity and not size, since that is what the vectors have reserved. The null flags
    // take one bit each, hence the division by 8.
    size_t memory() const
    {
        size_t m = num.capacity() * sizeof(qint64) + dbl.capacity() * sizeof(double) + null.capacity() / 8 +
                   off.capacity() * 4 + len.capacity() * 4 + chars.capacity() * 2 +
                   blobs.capacity() * sizeof(QByteArray);
        for (const auto& b : blobs)
            m += static_cast<size_t>(b.capacity());
        return m;
    }
};

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

// Must stand after the definition of Column, because destroying the columns in m_cols needs the
// complete type.
TDataSet::~TDataSet() = default;

TField* TDataSet::AddField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label)
{
    return AddFieldT<TField>(kind, name, size, visible, label);
}

TField* TDataSet::AddCalcField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label,
                               TField::CalcFn fn)
{
    auto f = std::make_unique<TField>(kind, name, size, visible, label);
    f->m_calc = std::move(fn);
    // Cleared before adoptField, which reads it to decide whether to create a column. A calculated
    // field has no stored cells.
    f->m_wantsStore = false;
    // Taken before the move, since f is empty afterwards. The data set owns the field, and the
    // pointer dies when the fields are cleared.
    TField* raw = f.get();
    adoptField(std::move(f));
    return raw;
}

// Takes ownership of the field and gives it a column if it wants one. An open set refuses, because
// its columns already hold one cell per slot and a new column would start with none.
void TDataSet::adoptField(std::unique_ptr<TField> f)
{
    if (Active())
        throw AgencyError(QStringLiteral("数据集已打开,不能添加字段: %1").arg(f->FieldName()));
    // Fields that LoadFromQuery made up from a query give way to the first one added by hand, so
    // the two sorts are not mixed.
    if (m_autoFields) {
        m_fields.clear();
        m_cols.clear();
        m_autoFields = false;
    }
    f->m_dataSet = this;
    f->m_index = FieldCount();
    if (f->m_wantsStore) {
        // Stores are numbered apart from fields, as calculated ones take none. Example: a stored,
        // a calculated and a stored field get m_store 0, -1 and 1.
        f->m_store = static_cast<int>(m_cols.size());
        auto c = std::make_unique<Column>();
        c->kind = f->Kind();
        m_cols.push_back(std::move(c));
    } else {
        f->m_store = -1;
    }
    m_fields.push_back(std::move(f));
}

// Searches in the order the fields were added, ignoring case, so the first of two equal names
// wins. Returns null when there is none; FieldByName throws instead.
TField* TDataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        throw AgencyError(QStringLiteral("字段不存在: %1").arg(name));
    return f;
}

// Closes first, so listeners see the set go inactive before its fields disappear. Field pointers
// handed out earlier are invalid after this.
void TDataSet::ClearFields()
{
    Close();
    m_fields.clear();
    m_cols.clear();
}

// Opens the set without rows, ready for Append. A set that is already open is left as it is.
void TDataSet::Open()
{
    if (Active())
        return;
    notifyReset();
    m_state = dsBrowse;
    moveTo(-1, false);
}

void TDataSet::Close()
{
    // The background load goes first, so that no timer step can add rows to storage that is being
    // emptied.
    if (m_load) {
        m_loadTimer->stop();
        m_load.reset();
        Q_EMIT loadingChanged(false);
    }
    // Read before m_state changes below, so that the closing signal matches the opening one. With
    // updates disabled, DisableControls has already sent aboutToReset.
    const bool wasActive = Active();
    if (wasActive && m_updateDepth == 0)
        Q_EMIT aboutToReset();
    // Assigning a fresh Column gives the memory back, where clearing the vectors would keep it
    // reserved. The kind is carried over because the fields outlive the data.
    for (auto& c : m_cols) {
        const TFieldKind k = c->kind;
        *c = Column();
        c->kind = k;
    }
    m_base.clear();
    m_view.clear();
    m_loadOrder.clear();
    m_physCount = 0;
    m_buf.clear();
    m_bufPhys = -1;
    m_state = dsInactive;
    m_cur = -1;
    m_eof = m_bof = true;
    m_sort.clear();
    if (wasActive) {
        if (m_updateDepth == 0)
            Q_EMIT resetDone();
        else
            m_resetPending = true;
    }
}

// Fills the set from an executed query. Fields added by hand are kept and matched by name; without
// any, one visible field is made per query column.
void TDataSet::LoadFromQuery(QSqlQuery& query)
{
    DisableControls();
    Close();
    const QSqlRecord rec = query.record();
    // Fields made for an earlier query are dropped, since this one may return other columns.
    if (m_autoFields) {
        m_fields.clear();
        m_cols.clear();
    }
    if (m_fields.empty()) {
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField sf = rec.field(i);
            AddField(kindOfMeta(sf.metaType().id()), sf.name(), -1, true, sf.name());
        }
        // Set only after the loop: adoptField clears the existing fields when it finds the flag
        // on, so setting it earlier would lose the columns added so far.
        m_autoFields = true;
    }
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    TDataSetFill fill(this, names);
    const int cols = rec.count();
    while (query.next()) {
        // A row is begun first, then gets exactly one cell for each wanted column, as the setters
        // append and know nothing of row numbers.
        fill.BeginRow();
        for (int c = 0; c < cols; ++c)
            if (fill.Wanted(c))
                fill.SetValue(c, query.value(c));
    }
    // The rows can stop on an error as well as at their end: a part of the
    // list must not pass for all of it (the abandoned fill closes the set).
    if (query.lastError().isValid())
        throw DbError(query.lastError().text(), query.lastQuery());
    fill.Finish();
    EnableControls();
}

// Matches the incoming columns to stored fields by name, ignoring case, so that later calls can
// use the column number alone. The DisableControls here is balanced by Show, Finish or the
// destructor.
TDataSetFill::TDataSetFill(TDataSet* ds, const QStringList& columns) : m_ds(ds)
{
    m_ds->DisableControls();
    m_ds->Close();
    m_target.assign(static_cast<size_t>(columns.size()), nullptr);
    for (const auto& f : m_ds->m_fields) {
        // Calculated fields have no column to fill.
        if (f->m_store < 0)
            continue;
        int col = -1;
        for (int i = 0; i < columns.size() && col < 0; ++i)
            if (columns[i].compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                col = i;
        TDataSet::Column* c = m_ds->m_cols[static_cast<size_t>(f->m_store)].get();
        // An incoming column feeds one field at most. A field without a match, or a second one of
        // the same name, goes to m_unmapped and gets a null in each row.
        if (col >= 0 && !m_target[static_cast<size_t>(col)])
            m_target[static_cast<size_t>(col)] = c;
        else
            m_unmapped.push_back(c);
    }
    m_ds->m_state = TDataSet::dsBrowse;
}

TDataSetFill::~TDataSetFill()
{
    // A fill stopped after Show leaves the set to whoever stopped it.
    if (m_finished || m_shown)
        return;
    // An abandoned fill leaves the set closed, as a failed load does.
    m_ds->Close();
    // Balances the constructor's DisableControls, which neither Show nor Finish has done on this
    // path.
    m_ds->EnableControls();
}

// The column must be one that a field takes; otherwise its target is null. The same holds for the
// setters below.
TFieldKind TDataSetFill::Kind(int col) const
{
    return m_target[static_cast<size_t>(col)]->kind;
}

int TDataSetFill::Rows() const
{
    return m_ds->m_physCount;
}

// Takes the next slot number and fills the columns that get no data. The caller must then set each
// wanted column exactly once before the next row, or that column falls out of step with the slot
// numbers.
void TDataSetFill::BeginRow()
{
    const int phys = m_ds->m_physCount++;
    // Once rows are on show, new ones wait in m_pending until the next Show, which announces them
    // as one batch.
    if (m_shown)
        m_pending.push_back(phys);
    else
        m_ds->m_base.push_back(phys);
    for (TDataSet::Column* c : m_unmapped)
        c->appendNull();
}

void TDataSetFill::SetNull(int col)
{
    m_target[static_cast<size_t>(col)]->appendNull();
}

// Stores a number without building a QVariant when the column is Integer or Float; other kinds go
// through the conversions in SetValue.
void TDataSetFill::SetInteger(int col, qint64 v)
{
    TDataSet::Column* c = m_target[static_cast<size_t>(col)];
    if (c->kind == TFieldKind::Integer) {
        c->num.push_back(v);
        c->null.push_back(false);
    } else if (c->kind == TFieldKind::Float) {
        c->dbl.push_back(static_cast<double>(v));
        c->null.push_back(false);
    } else {
        SetValue(col, QVariant(static_cast<qlonglong>(v)));
    }
}

void TDataSetFill::SetFloat(int col, double v)
{
    TDataSet::Column* c = m_target[static_cast<size_t>(col)];
    if (c->kind == TFieldKind::Float) {
        c->dbl.push_back(v);
        c->null.push_back(false);
    } else {
        SetValue(col, QVariant(v));
    }
}

void TDataSetFill::SetText(int col, QStringView v)
{
    TDataSet::Column* c = m_target[static_cast<size_t>(col)];
    if (isTextKind(c->kind)) {
        // setText writes to an existing slot, so an empty cell is pushed first and then addressed
        // as the last one.
        c->off.push_back(0);
        c->len.push_back(0);
        c->setText(static_cast<int>(c->off.size()) - 1, v);
    } else if (c->kind == TFieldKind::DateTime) {
        qint64 packed = 0;
        // Text that does not parse leaves packed at 0 and is stored as null.
        const bool ok = packDateTimeText(v, &packed);
        c->num.push_back(packed);
        c->null.push_back(!ok);
    } else {
        SetValue(col, QVariant(v.toString()));
    }
}

void TDataSetFill::SetUtf8(int col, QByteArrayView v)
{
    TDataSet::Column* c = m_target[static_cast<size_t>(col)];
    if (!isTextKind(c->kind)) {
        SetText(col, QString::fromUtf8(v));
        return;
    }
    // Decoded straight into the arena: UTF-16 never needs more units than
    // UTF-8 has bytes. Well-formed text of the basic plane is decoded here;
    // anything else (and a leading byte-order mark, which the decoder drops)
    // goes through Qt's decoder.
    const size_t at = c->chars.size();
    // Reserves the upper bound of one unit per byte; the resize at the end gives back what was not
    // needed.
    c->chars.resize(at + static_cast<size_t>(v.size()));
    char16_t* const begin = c->chars.data() + at;
    char16_t* o = begin;
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const auto* const stop = p + v.size();
    while (p < stop) {
        // Two-byte forms start at 0xC2, since 0xC0 and 0xC1 could only begin overlong ones.
        // Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        const unsigned b = *p;
        if (b < 0x80) {
            *o++ = static_cast<char16_t>(b);
            ++p;
        } else if (b >= 0xC2 && b < 0xE0 && stop - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *o++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if ((b & 0xF0) == 0xE0 && stop - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            // Example: E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC. The check below turns
            // away overlong forms under 0x800, lone surrogates and a byte-order mark at the very
            // start.
            const unsigned u = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u == 0xFEFF && o == begin))
                break;
            *o++ = static_cast<char16_t>(u);
            p += 3;
        } else {
            break;
        }
    }
    // The loop stopped early, for instance at a four-byte sequence. Qt then decodes the whole of v
    // again from begin, overwriting the part already written, so the result does not mix two
    // decoders.
    if (p < stop) {
        // Stateless, so a sequence cut off at the end of one cell cannot run into the next. One
        // decoder per thread saves building it for each cell.
        static thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        o = reinterpret_cast<char16_t*>(decoder.appendToBuffer(reinterpret_cast<QChar*>(begin), v));
    }
    const auto n = static_cast<size_t>(o - begin);
    // Trims the arena to what was written, so the next cell starts right behind this one.
    c->chars.resize(at + n);
    c->off.push_back(static_cast<quint32>(at));
    c->len.push_back(static_cast<quint32>(n));
}

// Converts by the kind of the column and not by the type of the value, and appends exactly one
// cell on each path.
void TDataSetFill::SetValue(int col, const QVariant& v)
{
    TDataSet::Column* c = m_target[static_cast<size_t>(col)];
    if (VarIsNull(v)) {
        c->appendNull();
        return;
    }
    switch (c->kind) {
    case TFieldKind::Integer:
        c->num.push_back(v.toLongLong());
        c->null.push_back(false);
        break;
    case TFieldKind::Boolean:
        c->num.push_back(VarToBool(v) ? 1 : 0);
        c->null.push_back(false);
        break;
    case TFieldKind::Float:
        c->dbl.push_back(v.toDouble());
        c->null.push_back(false);
        break;
    case TFieldKind::DateTime: {
        qint64 packed = 0;
        bool ok;
        // A date that arrives as text is read in place, without a QDateTime or a copy of the
        // string.
        if (v.typeId() == QMetaType::QString) {
            ok = packDateTimeText(*static_cast<const QString*>(v.constData()), &packed);
        } else {
            const QDateTime dt = VarToDateTime(v);
            ok = dt.isValid();
            if (ok)
                packed = packDateTime(dt);
        }
        c->num.push_back(packed);
        // A value that yields no valid date is kept as null with 0 in num, so both vectors stay
        // the same length.
        c->null.push_back(!ok);
        break;
    }
    case TFieldKind::Blob:
        c->blobs.push_back(v.toByteArray());
        break;
    default:
        c->off.push_back(0);
        c->len.push_back(0);
        if (v.typeId() == QMetaType::QString)
            c->setText(static_cast<int>(c->off.size()) - 1, *static_cast<const QString*>(v.constData()));
        else
            c->setText(static_cast<int>(c->off.size()) - 1, VarToStr(v));
    }
}

// The first call opens the rows read so far to listeners and enables the controls; later calls add
// the rows gathered since as one batch at the end.
void TDataSetFill::Show()
{
    TDataSet* ds = m_ds;
    if (!m_shown) {
        m_shown = true;
        // Nothing has been sorted yet, so m_base still has the rows in the order they came.
        ds->m_loadOrder = ds->m_base;
        ds->refilter();
        ds->moveTo(ds->rows().empty() ? -1 : 0, false);
        // A set with rows starts on its first one with both flags off; an empty set is at its
        // beginning and end at once.
        ds->m_eof = ds->m_bof = ds->rows().empty();
        ds->m_resetPending = true;
        ds->EnableControls();
        return;
    }
    if (m_pending.empty())
        return;
    // The filter is applied before any signal, because aboutToAppend has to name the exact range
    // of visible rows.
    std::vector<int> shown;
    if (ds->m_filter)
        std::copy_if(m_pending.begin(), m_pending.end(), std::back_inserter(shown), ds->m_filter);
    const int added = static_cast<int>(ds->m_filter ? shown.size() : m_pending.size());
    const bool notify = ds->m_updateDepth == 0;
    const int first = ds->RecordCount();
    // Example: 100 visible rows and 20 new ones that pass give first = 100 and last = 119.
    const int last = first + added - 1;
    if (notify && added > 0)
        Q_EMIT ds->aboutToAppend(first, last);
    // Rows the filter hides join m_base and m_loadOrder too, so they turn up when the filter
    // changes. SetSort completes a running load before it sorts, so its batches join a list still
    // in load order.
    ds->m_base.insert(ds->m_base.end(), m_pending.begin(), m_pending.end());
    ds->m_loadOrder.insert(ds->m_loadOrder.end(), m_pending.begin(), m_pending.end());
    if (ds->m_filter)
        ds->m_view.insert(ds->m_view.end(), shown.begin(), shown.end());
    // Emptied before appended goes out, so a handler that leads back into Show cannot add the same
    // rows twice.
    m_pending.clear();
    if (added == 0)
        return;
    // The first visible rows of an empty set bring a current row with them, which listeners are
    // told about after the rows themselves.
    const bool wasEmpty = ds->m_cur < 0;
    if (wasEmpty) {
        ds->m_cur = 0;
        ds->m_eof = ds->m_bof = false;
    }
    if (notify) {
        Q_EMIT ds->appended(first, last);
        if (wasEmpty)
            Q_EMIT ds->currentChanged(ds->m_cur);
    } else {
        ds->m_resetPending = true;
    }
}

void TDataSetFill::Finish()
{
    TDataSet* ds = m_ds;
    // Show has already enabled the controls, so only the last batch is left to add. A second
    // EnableControls would undo a DisableControls made by someone else.
    if (m_shown) {
        Show();
        m_finished = true;
        return;
    }
    // Tells the destructor to leave the set open.
    m_finished = true;
    ds->m_loadOrder = ds->m_base;
    ds->moveTo(ds->m_base.empty() ? -1 : 0, false);
    ds->m_eof = ds->m_bof = ds->m_base.empty();
    ds->m_resetPending = true;
    ds->EnableControls();
}

// Gives direct pointers into one column for reading many cells without a QVariant for each. They
// hold only while the column is not written to, extended or cleared.
TStoredCells::TStoredCells(const TField* field)
{
    const TDataSet* ds = field ? field->DataSet() : nullptr;
    // Stays invalid for a calculated field, which has no column, and during an edit or insert,
    // when the current row's values are in m_buf and not in the column.
    if (!ds || field->m_store < 0 || ds->m_state != TDataSet::dsBrowse)
        return;
    const TDataSet::Column& c = *ds->m_cols[static_cast<size_t>(field->m_store)];
    // Inside the class the plain name is its own constant. Both must agree, since readers compare
    // the raw lengths with theirs.
    static_assert(kNullLen == ::kNullLen);
    m_valid = true;
    if (isTextKind(c.kind)) {
        m_shape = Shape::Text;
        m_len = c.len.data();
        m_off = c.off.data();
        m_chars = c.chars.data();
    } else if (c.kind == TFieldKind::Blob) {
        m_shape = Shape::Blob;
        m_blobs = &c.blobs;
    } else {
        m_null = &c.null;
        m_num = c.num.data();
        m_dbl = c.dbl.data();
    }
}

void TStoredCells::SplitDateTime(qint64 packed, qint64* julianDay, int* msecs)
{
    qint64 day = packed / kMsPerDay;
    qint64 ms = packed % kMsPerDay;
    // Division in C++ rounds toward zero, so a negative value needs a step back. Example: -1 gives
    // day 0 and ms -1, corrected to day -1 and ms 86399999.
    if (ms < 0) {
        ms += kMsPerDay;
        --day;
    }
    *julianDay = day;
    *msecs = static_cast<int>(ms);
}

// The columns grow together with m_physCount, so that one slot number is valid in all of them.
int TDataSet::appendPhys()
{
    const int phys = m_physCount++;
    for (auto& c : m_cols)
        c->appendNull();
    m_base.push_back(phys);
    return phys;
}

QVariant TDataSet::StoredValue(int store, int phys) const
{
    return m_cols[static_cast<size_t>(store)]->get(phys);
}

// Writes straight to the column, past the edit buffer and without a signal.
void TDataSet::setStored(int store, int phys, const QVariant& v)
{
    m_cols[static_cast<size_t>(store)]->set(phys, v);
}

// Tells whether a row's values come from m_buf. A row being inserted has no slot yet and goes by
// -1; during an edit just the edited slot reads the buffer, and other rows read their columns.
bool TDataSet::readsBuffer(int phys) const
{
    if (m_state == dsInsert)
        return phys == -1;
    return m_state == dsEdit && phys == m_bufPhys;
}

int TDataSet::CurrentPhys() const
{
    if (m_state == dsInsert || m_cur < 0 || m_cur >= RecordCount())
        return -1;
    return PhysOf(m_cur);
}

// Keeps the row within the list: with 5 rows, 9 becomes 4 and -1 becomes 0, while an empty list
// gives -1. It does not touch m_bof or m_eof; that is left to the callers.
void TDataSet::moveTo(int row, bool notify)
{
    const int n = RecordCount();
    if (n == 0)
        row = -1;
    else
        row = std::clamp(row, 0, n - 1);
    const bool changed = row != m_cur;
    m_cur = row;
    if (notify && changed && m_updateDepth == 0)
        Q_EMIT currentChanged(m_cur);
}

// Checks only that the set is open; a set in edit or insert state passes as well.
void TDataSet::requireBrowse(const char* op) const
{
    if (m_state == dsInactive)
        throw AgencyError(QStringLiteral("数据集未打开(%1)").arg(QLatin1String(op)));
}

void TDataSet::SetRecNo(int row)
{
    // Saved before anything is computed, since posting a new row can change the row count.
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
    // Judged by the row asked for, before moveTo clamps it. With 5 rows, row 5 sets m_eof and
    // leaves the cursor on row 4.
    m_bof = row < 0;
    m_eof = row >= RecordCount();
    moveTo(row, true);
    if (IsEmpty())
        m_bof = m_eof = true;
}

// On the last row it just sets m_eof: the cursor stays and a pending edit is not posted. An empty
// set ends here too, as -1 >= -1.
void TDataSet::Next()
{
    if (m_cur >= RecordCount() - 1) {
        m_eof = true;
        return;
    }
    SetRecNo(m_cur + 1);
}

void TDataSet::Prior()
{
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    SetRecNo(m_cur - 1);
}

void TDataSet::Append()
{
    requireBrowse("Append");
    // A new row takes its place among all the rows.
    CompleteLoad();
    // An edit or insert still open is saved before the buffer is reused.
    if (m_state != dsBrowse)
        Post();
    // One entry per stored column, indexed by m_store; a column nobody assigns stays null.
    m_buf.assign(m_cols.size(), QVariant());
    m_changed.assign(m_cols.size(), false);
    // The row gets its slot in Post, so Cancel has nothing to take back from the columns.
    m_bufPhys = -1;
    // Tells Post to place the row by the list's order and not before the current row.
    m_appending = true;
    m_state = dsInsert;
}

void TDataSet::Insert()
{
    Append();
    // Has to follow Append, which sets the flag. Post then puts the row before the current one, or
    // by the list's order if there is no current row.
    m_appending = false;
}

void TDataSet::EditRecord()
{
    requireBrowse("Edit");
    // A second call during an edit or insert keeps the values already entered.
    if (m_state != dsBrowse)
        return;
    if (IsEmpty()) {
        Append();
        return;
    }
    const int phys = PhysOf(m_cur);
    // The whole row is copied out, and the columns stay untouched until Post.
    m_buf.resize(m_cols.size());
    for (size_t i = 0; i < m_cols.size(); ++i)
        m_buf[i] = m_cols[i]->get(phys);
    m_changed.assign(m_cols.size(), false);
    m_bufPhys = phys;
    m_state = dsEdit;
}

// Writes the buffer back. An edited row keeps its place even if its sort key changed or the filter
// would now reject it; a new row gets a slot and a place in each list.
void TDataSet::Post()
{
    if (m_state == dsEdit) {
        // The others hold what the row holds; a text written again would
        // only grow the column's character store.
        for (size_t i = 0; i < m_cols.size(); ++i)
            if (m_changed[i])
                m_cols[i]->set(m_bufPhys, m_buf[i]);
        // The state changes before the signal, so a handler reads the stored cells and not the
        // buffer.
        m_state = dsBrowse;
        m_bufPhys = -1;
        m_buf.clear();
        if (m_updateDepth == 0)
            Q_EMIT rowChanged(m_cur);
        return;
    }
    if (m_state != dsInsert)
        return;
    const int phys = m_physCount++;
    for (size_t i = 0; i < m_cols.size(); ++i) {
        // set only writes to an existing slot, so the slot is created first.
        m_cols[i]->appendNull();
        m_cols[i]->set(phys, m_buf[i]);
    }
    m_state = dsBrowse;
    m_buf.clear();
    // Asked after the cells are stored, because the filter gets nothing but the slot number and
    // reads the row from there.
    const bool passes = !m_filter || m_filter(phys);
    int row, basePos, loadPos;
    if (m_appending || m_cur < 0) {
        // The place the list's order gives the new row: a binary search in
        // the load order, and in the sorted rows by the sort, ties broken
        // by the load order.
        const std::vector<SortKey> loadKeys = sortKeys(m_loadOrderText, false);
        // The load keys follow the sort keys as tie breakers. Example: sorted by price and loaded
        // by id, rows compare by price first and by id when the prices are equal.
        std::vector<SortKey> viewKeys = sortKeys(m_sort, false);
        viewKeys.insert(viewKeys.end(), loadKeys.begin(), loadKeys.end());
        loadPos = placeIn(m_loadOrder, loadKeys, phys);
        basePos = placeIn(m_base, viewKeys, phys);
        row = !m_filter ? basePos : placeIn(m_view, viewKeys, phys);
    } else {
        // Insert: before the current row.
        const auto& vis = rows();
        row = m_cur;
        // Hidden rows make the two positions differ. Example: with m_base {4, 7, 9}, slot 7
        // filtered out and m_cur 1, the current slot is 9, so row is 1 but basePos is 2.
        basePos = static_cast<int>(std::find(m_base.begin(), m_base.end(), vis[static_cast<size_t>(row)]) -
                                   m_base.begin());
        // In the load order the row goes last, so a later SetSort, which starts from that order,
        // does not keep it before its old neighbour.
        loadPos = static_cast<int>(m_loadOrder.size());
    }
    m_loadOrder.insert(m_loadOrder.begin() + loadPos, phys);
    // A row the filter rejects is stored but not shown, so the cursor stays and no signal goes
    // out.
    if (!passes) {
        m_base.insert(m_base.begin() + basePos, phys);
        return;
    }
    if (m_updateDepth == 0)
        Q_EMIT aboutToInsert(row);
    m_base.insert(m_base.begin() + basePos, phys);
    if (m_filter)
        m_view.insert(m_view.begin() + row, phys);
    m_cur = row;
    if (m_updateDepth == 0) {
        Q_EMIT inserted(row);
        Q_EMIT currentChanged(m_cur);
    }
}

// Turns a sort text into fields and directions. strict is for a sort the caller asked for, where a
// bad text or unknown field must throw; Post passes false, because the new row has to be placed in
// any case.
std::vector<TDataSet::SortKey> TDataSet::sortKeys(const QString& sortText, bool strict) const
{
    QList<TSortKey> parsed;
    try {
        parsed = ParseSortText(sortText);
    } catch (const AgencyError&) {
        if (strict)
            throw;
        return {};  // an order the list cannot follow: new rows go last
    }
    std::vector<SortKey> keys;
    for (const TSortKey& key : parsed) {
        TField* f = strict ? FieldByName(key.Field) : FindField(key.Field);
        // The keys before an unknown one still order the rows.
        if (!f)
            break;
        keys.push_back({f, key.Desc});
    }
    return keys;
}

int TDataSet::compareRows(const std::vector<SortKey>& keys, int a, int b) const
{
    for (const SortKey& k : keys) {
        int c;
        if (k.field->m_store >= 0) {
            c = m_cols[static_cast<size_t>(k.field->m_store)]->compare(a, b);
        } else {
            // Calculated fields are worked out for both rows. Values that cannot be ordered
            // against each other count as equal, and the next key decides.
            const auto o = QVariant::compare(k.field->ValueAtPhys(a), k.field->ValueAtPhys(b));
            c = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
        }
        if (c != 0)
            return k.desc ? -c : c;
    }
    return 0;
}

// seq must already be ordered by keys. The result is the place after all equal rows: a new 20
// among 10, 20, 20, 30 goes to position 3. Without keys it is the end.
int TDataSet::placeIn(const std::vector<int>& seq, const std::vector<SortKey>& keys, int phys) const
{
    if (keys.empty())
        return static_cast<int>(seq.size());
    const auto it = std::upper_bound(seq.begin(), seq.end(), phys,
                                     [&](int value, int elem) { return compareRows(keys, value, elem) < 0; });
    return static_cast<int>(it - seq.begin());
}

// The columns were not touched since the edit began, so dropping the buffer restores the old
// values.
void TDataSet::Cancel()
{
    if (m_state == dsEdit || m_state == dsInsert) {
        m_state = dsBrowse;
        m_buf.clear();
        m_bufPhys = -1;
    }
}

void TDataSet::Delete()
{
    requireBrowse("Delete");
    Cancel();
    if (IsEmpty() || m_cur < 0)
        return;
    const int row = m_cur;
    const int phys = PhysOf(row);
    if (m_updateDepth == 0)
        Q_EMIT aboutToRemove(row);
    // row is a position among the visible rows, so it fits m_view directly, while the other two
    // lists must be searched for the slot.
    m_base.erase(std::find(m_base.begin(), m_base.end(), phys));
    if (m_filter)
        m_view.erase(m_view.begin() + row);
    m_loadOrder.erase(std::find(m_loadOrder.begin(), m_loadOrder.end(), phys));
    // Free the slot's heavy values; the slot itself is not reused.
    for (auto& c : m_cols)
        if (c->kind == TFieldKind::Blob)
            c->blobs[static_cast<size_t>(phys)] = QByteArray();
    m_cur = -2;  // force a change notification below
    // The cursor keeps its row number and so lands on the row that followed. After deleting the
    // last of 3 rows it goes from 2 to 1, and in an emptied list to -1.
    moveTo(row, false);
    if (m_updateDepth == 0) {
        Q_EMIT removed(row);
        Q_EMIT currentChanged(m_cur);
    }
}

// Takes visible row numbers in any order; those out of range or given twice are ignored.
void TDataSet::DeleteRows(const std::vector<int>& rows)
{
    requireBrowse("Delete");
    CompleteLoad();
    Cancel();
    const auto& vis = this->rows();
    const int n = static_cast<int>(vis.size());
    // Marks are kept by slot, so the three lists can each be cleaned in one pass, whatever their
    // order.
    std::vector<char> dead(static_cast<size_t>(m_physCount), 0);
    int count = 0, firstRow = n;
    for (int r : rows) {
        if (r < 0 || r >= n)
            continue;
        char& mark = dead[static_cast<size_t>(vis[static_cast<size_t>(r)])];
        if (mark)
            continue;
        mark = 1;
        ++count;
        firstRow = std::min(firstRow, r);
    }
    deletePhys(dead, count, firstRow);
}

// Deletes the visible rows only; rows hidden by a filter stay in the set.
void TDataSet::DeleteAllRows()
{
    requireBrowse("Delete");
    CompleteLoad();
    Cancel();
    std::vector<char> dead(static_cast<size_t>(m_physCount), 0);
    for (int p : rows())
        dead[static_cast<size_t>(p)] = 1;
    deletePhys(dead, RecordCount(), 0);
}

// Removes the marked slots and sends one reset in place of a signal per row. dead must have an
// entry for each slot.
void TDataSet::deletePhys(const std::vector<char>& dead, int count, int firstRow)
{
    if (count == 0)
        return;
    const bool notify = m_updateDepth == 0;
    if (notify)
        Q_EMIT aboutToReset();
    const auto gone = [&](int p) { return dead[static_cast<size_t>(p)] != 0; };
    std::erase_if(m_base, gone);
    std::erase_if(m_view, gone);
    std::erase_if(m_loadOrder, gone);
    if (m_loadOrder.empty()) {
        // Nothing left, filtered out or not: the storage goes too.
        for (auto& c : m_cols) {
            const TFieldKind k = c->kind;
            *c = Column();
            c->kind = k;
        }
        // Slot numbers start again from 0, which is possible because no list refers to an old slot
        // any more.
        m_physCount = 0;
        m_base.clear();
        m_view.clear();
    } else {
        // Free the slots' heavy values; the slots themselves are not reused.
        for (auto& c : m_cols)
            if (c->kind == TFieldKind::Blob)
                for (size_t p = 0; p < dead.size(); ++p)
                    if (dead[p])
                        c->blobs[p] = QByteArray();
    }
    m_cur = -2;
    // The cursor goes to the place of the first deleted row. Example: deleting rows 2 and 4 of 6
    // leaves it at 2, on what was row 3.
    moveTo(firstRow, false);
    m_eof = m_bof = IsEmpty();
    if (notify) {
        Q_EMIT resetDone();
        Q_EMIT currentChanged(m_cur);
    } else {
        m_resetPending = true;
    }
}

// Goes to the first visible row from the top that holds the value; a null value finds a null cell.
// When nothing matches, the cursor stays where it is.
bool TDataSet::Locate(const QString& fieldName, const QVariant& value)
{
    CompleteLoad();
    TField* f = FieldByName(fieldName);
    const QVariant want = f->Normalize(value);
    const auto& vis = rows();
    const int n = static_cast<int>(vis.size());
    // Stored text is compared in the arena, without building a QVariant per row. The match is
    // exact, including case.
    if (f->m_store >= 0 && isTextKind(f->Kind()) && !VarIsNull(want)) {
        const Column& c = *m_cols[static_cast<size_t>(f->m_store)];
        const QString s = want.toString();
        for (int r = 0; r < n; ++r) {
            const int p = vis[static_cast<size_t>(r)];
            if (c.len[p] != kNullLen && c.text(p) == s) {
                SetRecNo(r);
                return true;
            }
        }
        return false;
    }
    for (int r = 0; r < n; ++r) {
        const QVariant v = f->ValueAtPhys(vis[static_cast<size_t>(r)]);
        if (VarIsNull(v) ? VarIsNull(want) : (!VarIsNull(want) && v == want)) {
            SetRecNo(r);
            return true;
        }
    }
    return false;
}

void TDataSet::SetSort(const QString& sortText)
{
    // Parsed before anything is changed, so a bad text throws and leaves the present order alone.
    const std::vector<SortKey> keys = sortKeys(sortText, true);
    CompleteLoad();
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
    // The slot number identifies the row across the sort, which its row number would not.
    const int curPhys = CurrentPhys();
    // Each sort starts from the load order, so ties do not depend on an earlier sort, and no keys
    // at all brings the load order back.
    m_base = m_loadOrder;
    const Column* single = keys.size() == 1 && keys[0].field->m_store >= 0
                               ? m_cols[static_cast<size_t>(keys[0].field->m_store)].get()
                               : nullptr;
    if (single && !isTextKind(single->kind) && single->kind != TFieldKind::Blob) {
        // One number or date (a header click): sort the extracted keys, not
        // row numbers through the column, which costs a cache miss a compare.
        if (single->kind == TFieldKind::Float)
            sortByKey(single->dbl, single->null, keys[0].desc);
        else
            sortByKey(single->num, single->null, keys[0].desc);
    } else if (!keys.empty()) {
        // Calculated keys are computed once per row before sorting.
        std::vector<std::vector<QVariant>> calc(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].field->m_store >= 0)
                continue;
            // Sized by slot, not by row, so the comparison can index it with the same numbers as
            // the columns.
            calc[k].resize(static_cast<size_t>(m_physCount));
            for (int p : m_base)
                calc[k][static_cast<size_t>(p)] = keys[k].field->ValueAtPhys(p);
        }
        auto cmp = [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                int c;
                if (keys[k].field->m_store >= 0) {
                    c = m_cols[static_cast<size_t>(keys[k].field->m_store)]->compare(a, b);
                } else {
                    const QVariant& x = calc[k][static_cast<size_t>(a)];
                    const QVariant& y = calc[k][static_cast<size_t>(b)];
                    const auto o = QVariant::compare(x, y);
                    c = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
                }
                if (c != 0)
                    return keys[k].desc ? c > 0 : c < 0;
            }
            return false;
        };
        std::stable_sort(m_base.begin(), m_base.end(), cmp);
    }
    // Kept so that Post can place new rows in the same order.
    m_sort = sortText;
    refilter();
    int row = -1;
    const auto& vis = rows();
    if (curPhys >= 0) {
        auto it = std::find(vis.begin(), vis.end(), curPhys);
        if (it != vis.end())
            row = static_cast<int>(it - vis.begin());
    }
    // The current row is followed to its new place; if there was none, the first row is taken, and
    // an empty list gives -1.
    m_cur = row < 0 && !vis.empty() ? 0 : row;
    notifyReset();
}

// Sorts m_base by one column. values and nulls are the column's own vectors, indexed by slot,
// while seq is a position in m_base, which must be in load order on entry.
template <class T>
void TDataSet::sortByKey(const std::vector<T>& values, const std::vector<bool>& nulls, bool desc)
{
    // Ties keep the load order, as the general stable sort does; Null sorts
    // below every value.
    struct Entry {
        T key;
        int seq;
    };
    // Integers take the radix sort. It declines when all rows are null, and the code below handles
    // that case.
    if constexpr (std::is_same_v<T, qint64>) {
        if (sortPacked(values, nulls, desc))
            return;
    }
    std::vector<Entry> entries;
    std::vector<int> nullRows;
    entries.reserve(m_base.size());
    for (size_t i = 0; i < m_base.size(); ++i) {
        const int p = m_base[i];
        if (nulls[static_cast<size_t>(p)])
            nullRows.push_back(p);
        else
            entries.push_back({values[static_cast<size_t>(p)], static_cast<int>(i)});
    }
    // Descending reverses only the keys: seq still rises among equal ones, so ties stay in load
    // order both ways.
    if (desc)
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key > b.key || (a.key == b.key && a.seq < b.seq); });
    else
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.seq < b.seq); });
    std::vector<int> sorted;
    sorted.reserve(m_base.size());
    if (!desc)
        sorted = nullRows;
    for (const Entry& e : entries)
        sorted.push_back(m_base[static_cast<size_t>(e.seq)]);
    if (desc)
        sorted.insert(sorted.end(), nullRows.begin(), nullRows.end());
    m_base.swap(sorted);
}

// Returns false with m_base unchanged when there is no value to sort by; otherwise m_base is in
// its final order.
bool TDataSet::sortPacked(const std::vector<qint64>& values, const std::vector<bool>& nulls, bool desc)
{
    // A stable radix sort of the keys taken relative to the smallest (dates
    // of whole seconds without their milliseconds), eleven bits a pass: ties
    // keep the load order by construction, and many equal keys (dates at
    // midnight) cost nothing extra.
    const size_t n = m_base.size();
    bool any = false;
    qint64 lo = 0, hi = 0;
    bool wholeSeconds = true;
    for (int p : m_base) {
        if (nulls[static_cast<size_t>(p)])
            continue;
        const qint64 v = values[static_cast<size_t>(p)];
        // any tells whether lo and hi already hold a real value, so the starting zeros do not
        // count as one.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
        wholeSeconds = wholeSeconds && v % 1000 == 0;
    }
    if (!any)
        return false;
    // Unsigned subtraction gives the right distance even where the signed one would overflow.
    // Dropping the milliseconds can save a pass: a year is 31536000 seconds, which takes three
    // passes, while in milliseconds it takes four.
    const quint64 range = (static_cast<quint64>(hi) - static_cast<quint64>(lo)) / (wholeSeconds ? 1000 : 1);
    struct Item {
        quint64 key;
        int phys;
    };
    // Scratch kept between sorts: fresh megabytes a click cost more in page
    // faults than the sort itself.
    static thread_local std::vector<Item> items, spare;
    static thread_local std::vector<int> nullRows;
    items.clear();
    nullRows.clear();
    items.reserve(n);
    // The divisor is a constant in each loop: a division by a variable per
    // row costs as much as a pass.
    const auto extract = [&](auto div) {
        for (int p : m_base) {
            if (nulls[static_cast<size_t>(p)]) {
                nullRows.push_back(p);
                continue;
            }
            const quint64 key = (static_cast<quint64>(values[static_cast<size_t>(p)]) - static_cast<quint64>(lo)) /
                                decltype(div)::value;
            // Descending mirrors the key, so the passes can sort upward and still keep ties in
            // load order. With range 9, the keys 0, 5, 9 become 9, 4, 0.
            items.push_back({desc ? range - key : key, p});
        }
    };
    if (wholeSeconds)
        extract(std::integral_constant<quint64, 1000>());
    else
        extract(std::integral_constant<quint64, 1>());
    // Lists often load in an order the key follows (newest first, and the
    // dates with it): then the result is the load order, or its runs of
    // equal keys taken from the end, in one pass.
    const auto ordered = [&](auto before) {
        // Only a strict step the wrong way fails, so runs of equal keys pass in both directions.
        for (size_t i = 1; i < items.size(); ++i)
            if (before(items[i].key, items[i - 1].key))
                return false;
        return true;
    };
    const bool rising = ordered(std::less<quint64>());
    const bool falling = !rising && ordered(std::greater<quint64>());
    if (falling) {
        spare.clear();
        spare.reserve(items.size());
        // Example: rows a, b, c, d with keys 9, 5, 5, 2 come out as d, b, c, a. Taking whole runs
        // keeps b before c, which a plain reversal would not.
        for (size_t end = items.size(); end > 0;) {
            size_t start = end - 1;
            while (start > 0 && items[start - 1].key == items[end - 1].key)
                --start;
            spare.insert(spare.end(), items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
            end = start;
        }
        items.swap(spare);
    }
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    // The passes write to spare by index, so it must have its full size beforehand.
    if (!rising && !falling)
        spare.resize(items.size());
    // Keys do not exceed range, so once range >> shift is 0 the remaining digits are all zero. The
    // test against 64 comes first because a shift by the full width is undefined.
    for (int shift = 0; !rising && !falling && shift < 64 && (range >> shift) != 0; shift += kBits) {
        // Counts are stored one place up, so the running sum turns them into start positions.
        // Digits 1, 0, 1 count as {0, 1, 2} and sum to {0, 1, 3}: digit 0 starts at 0 and digit 1
        // at 1.
        std::vector<size_t> count(kBuckets + 1, 0);
        for (const Item& it : items)
            ++count[((it.key >> shift) & (kBuckets - 1)) + 1];
        for (size_t i = 1; i <= kBuckets; ++i)
            count[i] += count[i - 1];
        // Going from front to back keeps equal digits in their order, which the later passes rely
        // on.
        for (const Item& it : items)
            spare[count[(it.key >> shift) & (kBuckets - 1)]++] = it;
        items.swap(spare);
    }
    // The rows the key came from are in items: the order is rewritten in place.
    m_base.clear();
    if (!desc)
        m_base.insert(m_base.end(), nullRows.begin(), nullRows.end());
    for (const Item& it : items)
        m_base.push_back(it.phys);
    if (desc)
        m_base.insert(m_base.end(), nullRows.begin(), nullRows.end());
    return true;
}

// Rebuilds m_view in the order of m_base, so it must run after each change of order or filter.
// Without a filter m_view stays empty and m_base serves as the visible rows.
void TDataSet::refilter()
{
    m_view.clear();
    if (!m_filter)
        return;
    for (int p : m_base)
        if (m_filter(p))
            m_view.push_back(p);
}

// The predicate gets a slot number, not a visible row; an empty one removes the filter. The cursor
// stays on its row if that is still visible and otherwise goes to the first.
void TDataSet::SetFilter(std::function<bool(int)> pred)
{
    CompleteLoad();
    // A pending edit is posted while the old filter is still in force.
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
    const int curPhys = CurrentPhys();
    m_filter = std::move(pred);
    refilter();
    const auto& vis = rows();
    auto it = std::find(vis.begin(), vis.end(), curPhys);
    m_cur = it != vis.end() ? static_cast<int>(it - vis.begin()) : (vis.empty() ? -1 : 0);
    notifyReset();
}

void TDataSet::notifyReset()
{
    if (m_updateDepth > 0) {
        m_resetPending = true;
        return;
    }
    Q_EMIT aboutToReset();
    Q_EMIT resetDone();
    Q_EMIT currentChanged(m_cur);
}

// Calls nest. The first one sends aboutToReset, before the changes it covers, and each needs its
// own EnableControls.
void TDataSet::DisableControls()
{
    if (m_updateDepth++ == 0)
        Q_EMIT aboutToReset();
}

void TDataSet::EnableControls()
{
    // A surplus call is ignored, so the depth cannot go below zero.
    if (m_updateDepth == 0)
        return;
    // The reset is finished even if nothing changed, because the first DisableControls has already
    // announced it.
    if (--m_updateDepth == 0) {
        m_resetPending = false;
        Q_EMIT resetDone();
        Q_EMIT currentChanged(m_cur);
    }
}

// Takes over a load and reads on in slices from the event loop. A load still running is dropped,
// and a null one starts nothing new.
void TDataSet::ContinueLoad(std::unique_ptr<TDataSetLoad> load)
{
    if (m_load)
        m_load.reset();
    m_load = std::move(load);
    if (!m_load)
        return;
    if (!m_loadTimer) {
        // Created once and used again for later loads; as a child of the data set it is deleted
        // with it.
        m_loadTimer = new QTimer(this);
        connect(m_loadTimer, &QTimer::timeout, this, &TDataSet::loadSlice);
    }
    m_loadTimer->start(0);
    Q_EMIT loadingChanged(true);
}

// Fetches the remaining rows at once, for operations that need the whole list. Without a running
// load it does nothing.
void TDataSet::CompleteLoad()
{
    if (m_load)
        stepLoad(true);
}

void TDataSet::loadSlice()
{
    // A slice is no user's command, but its failure reaches the user as one.
    CommandRunner::run([this] {
        if (m_load)
            stepLoad(false);
    });
}

void TDataSet::stepLoad(bool all)
{
    // This copy keeps the load alive during Step, even if a handler closes the set and so resets
    // m_load.
    const std::shared_ptr<TDataSetLoad> load = m_load;
    TDataSetLoad::Progress p;
    try {
        p = load->Step(all);
    } catch (...) {
        // Part of a list is no list: closed, as after a failed statement.
        if (m_load == load)
            Close();
        // Passed on to the command runner for a timer slice, or to whoever called CompleteLoad.
        throw;
    }
    // Closed, reopened or completed meanwhile by a handler of the rows.
    if (m_load != load)
        return;
    if (p == TDataSetLoad::Done)
        endLoad();
    else if (m_loadTimer)
        // Nothing ready yet: look again shortly instead of spinning.
        m_loadTimer->start(p == TDataSetLoad::Waiting ? 2 : 0);
}

void TDataSet::endLoad()
{
    // The timer exists here, since ContinueLoad creates it before any step. m_load is empty before
    // the signal, so handlers see the load as over.
    m_loadTimer->stop();
    m_load.reset();
    Q_EMIT loadingChanged(false);
}

// Adds up the row lists and the columns; the edit buffer and the field objects are not counted.
size_t TDataSet::MemoryUsage() const
{
    size_t m = (m_base.capacity() + m_view.capacity() + m_loadOrder.capacity()) * sizeof(int);
    for (const auto& c : m_cols)
        m += c->memory();
    return m;
}
