#include "core/bulkfetch.h"
#include "core/errors.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "core/dataset.h"
#include "core/utils.h"

namespace {
bool g_enabled = true;

template <class T>
T* driverHandle(TDatabase& db, const char* typeName)
{
    const QVariant h = db.handle().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T* const*>(h.constData());
}

// ---- SQLite -----------------------------------------------------------

// Binds as QtSql's driver binds, so the statement sees the same values.
bool bindLite(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (VarIsNull(v))
        return sqlite3_bind_null(st, i) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(st, i, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble()) == SQLITE_OK;
    default: {
        const QString s = v.toString();
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

bool loadLite(sqlite3* h, const QString& text, const QVariantList& values, TDataSet* ds)
{
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    if (sqlite3_prepare16_v2(h, text.utf16(), int(text.size() * 2), &raw, &tail) != SQLITE_OK || !raw) {
        sqlite3_finalize(raw);
        return false;
    }
    // More than one statement is QtSql's to refuse.
    const auto* begin = reinterpret_cast<const char16_t*>(text.utf16());
    const auto* rest = static_cast<const char16_t*>(tail);
    const QStringView after(rest, begin + text.size() - rest);
    if (!after.trimmed().isEmpty() && after.trimmed() != u";") {
        sqlite3_finalize(raw);
        return false;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (sqlite3_bind_parameter_count(raw) != values.size())
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (!bindLite(raw, i + 1, values[i]))
            return false;
    const int cols = sqlite3_column_count(raw);
    QStringList names;
    for (int c = 0; c < cols; ++c)
        names
            << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(raw, c))).remove(QLatin1Char('"'));
    TDataSetFill fill(ds, names);
    std::vector<int> wanted;
    for (int c = 0; c < cols; ++c)
        if (fill.Wanted(c))
            wanted.push_back(c);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return false;
        fill.BeginRow();
        for (int c : wanted) {
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER:
                fill.SetInteger(c, sqlite3_column_int64(raw, c));
                break;
            case SQLITE_FLOAT:
                fill.SetFloat(c, sqlite3_column_double(raw, c));
                break;
            case SQLITE_NULL:
                fill.SetNull(c);
                break;
            case SQLITE_BLOB:
                fill.SetValue(
                    c, QByteArray(static_cast<const char*>(sqlite3_column_blob(raw, c)), sqlite3_column_bytes(raw, c)));
                break;
            default: {
                const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(raw, c));
                fill.SetText(c, QStringView(p, sqlite3_column_bytes16(raw, c) / 2));
            }
            }
        }
    }
    fill.Finish();
    return true;
}

// ---- PostgreSQL -------------------------------------------------------

// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700,
};

bool knownType(Oid t)
{
    switch (t) {
    case kBool:
    case kBytea:
    case kName:
    case kInt8:
    case kInt2:
    case kInt4:
    case kText:
    case kFloat4:
    case kFloat8:
    case kBpchar:
    case kVarchar:
    case kDate:
    case kTimestamp:
    case kNumeric:
        return true;
    default:
        return false;
    }
}

// "?" marks become $1, $2, ... outside quoted text.
QByteArray numbered(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

// One cell of a text-format result, as QtSql's driver would hand it over.
void pgCell(TDataSetFill& fill, int c, Oid type, const char* val, int len)
{
    const char* end = val + len;
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8: {
        qint64 v = 0;
        if (std::from_chars(val, end, v).ec == std::errc())
            fill.SetInteger(c, v);
        else
            fill.SetValue(c, QVariant(QString::fromLatin1(val, len).toLongLong()));
        return;
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        // "NaN" and "Infinity" parse too; anything else reads as Null, as through QtSql.
        double v = 0;
        if (std::from_chars(val, end, v).ec == std::errc())
            fill.SetFloat(c, v);
        else
            fill.SetNull(c);
        return;
    }
    case kBool:
        fill.SetValue(c, QVariant(val[0] == 't'));
        return;
    case kBytea: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &n);
        fill.SetValue(c, QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(n)));
        PQfreemem(bytes);
        return;
    }
    case kDate:
    case kTimestamp:
        if (fill.Kind(c) == TFieldKind::DateTime && (len == 10 || len == 19)) {
            // The server's text is ASCII: widened in place, no string made.
            char16_t wide[19];
            for (int i = 0; i < len; ++i)
                wide[i] = static_cast<unsigned char>(val[i]);
            fill.SetText(c, QStringView(wide, len));
        } else if (type == kDate) {
            fill.SetValue(c, QVariant(QDate::fromString(QString::fromLatin1(val, len), Qt::ISODate)));
        } else {
            fill.SetValue(c, QVariant(QDateTime::fromString(QString::fromLatin1(val, len), Qt::ISODate)));
        }
        return;
    default:
        fill.SetUtf8(c, QByteArrayView(val, len));
    }
}

// Receives the results of a query in single-row mode on a thread of its
// own, in batches, while the loading thread converts the rows before:
// reading the socket and parsing rows costs about as much as converting
// them, and the two overlap. Nothing else uses the connection meanwhile.
class TRowReceiver {
public:
    explicit TRowReceiver(PGconn* conn) : m_thread([this, conn] { run(conn); }) {}
    ~TRowReceiver()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
        clear(m_batches);
        clear(m_spent);
    }
    TRowReceiver(const TRowReceiver&) = delete;
    TRowReceiver& operator=(const TRowReceiver&) = delete;

    // Results converted: freed by the receiving thread, which made them
    // (freeing into another thread's heap contends for its lock).
    void Spent(std::vector<PGresult*>&& b)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_spent.push_back(std::move(b));
        }
        m_cv.notify_all();
    }

    // The next batch; empty at the end.
    std::vector<PGresult*> Next()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return !m_batches.empty() || m_done; });
        if (m_batches.empty())
            return {};
        std::vector<PGresult*> b = std::move(m_batches.front());
        m_batches.pop_front();
        lock.unlock();
        m_cv.notify_all();
        return b;
    }

    static constexpr size_t kBatchRows = 256;

private:
    static constexpr size_t kMaxBatches = 32;  // rows waiting stay few

    static void clear(std::deque<std::vector<PGresult*>>& batches)
    {
        for (auto& b : batches)
            for (PGresult* r : b)
                PQclear(r);
        batches.clear();
    }

    void run(PGconn* conn)
    {
        std::vector<PGresult*> batch;
        batch.reserve(kBatchRows);
        std::deque<std::vector<PGresult*>> spent;
        auto hand = [&](bool last) {
            clear(spent);
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_batches.size() < kMaxBatches || m_stop; });
            spent.swap(m_spent);
            if (m_stop) {
                for (PGresult* r : batch)
                    PQclear(r);
            } else if (!batch.empty()) {
                m_batches.push_back(std::move(batch));
            }
            batch = {};
            batch.reserve(kBatchRows);
            if (last)
                m_done = true;
            lock.unlock();
            m_cv.notify_all();
        };
        // Every result is taken, even after a stop: the connection is idle
        // again only then.
        while (PGresult* r = PQgetResult(conn)) {
            batch.push_back(r);
            if (batch.size() == kBatchRows)
                hand(false);
        }
        hand(true);
        clear(spent);
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::vector<PGresult*>> m_batches;
    std::deque<std::vector<PGresult*>> m_spent;
    bool m_done = false;
    bool m_stop = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

bool loadPg(PGconn* conn, const QString& text, const QVariantList& values, TDataSet* ds)
{
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;
    std::vector<QByteArray> bytes(size_t(values.size()));
    std::vector<const char*> ptrs(size_t(values.size()), nullptr);
    std::vector<int> lengths(size_t(values.size()), 0), formats(size_t(values.size()), 0);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (VarIsNull(v))
            continue;
        QByteArray& b = bytes[size_t(i)];
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            b = v.toByteArray();
            formats[size_t(i)] = 1;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            b = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::Bool:
            b = v.toBool() ? "1" : "0";
            break;
        default:
            b = v.toString().toUtf8();
        }
        ptrs[size_t(i)] = b.constData();
        lengths[size_t(i)] = int(b.size());
    }
    // Single-row mode rather than a cursor: a cursor cannot use the
    // server's parallel scans, which the whole list gains most from.
    const QByteArray sql = numbered(text);
    if (!PQsendQueryParams(conn, sql.constData(), int(values.size()), nullptr, ptrs.data(), lengths.data(),
                           formats.data(), 0))
        return false;
    // One row a result: memory stays flat however long the list.
    PQsetSingleRowMode(conn);
    std::unique_ptr<TDataSetFill> fill;
    std::vector<int> wanted;
    std::vector<Oid> types;
    bool ok = true;
    auto convert = [&](PGresult* r) {
        const ExecStatusType status = PQresultStatus(r);
        if (!ok || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK)) {
            ok = false;
            return;
        }
        if (!fill) {
            const int cols = PQnfields(r);
            QStringList names;
            for (int c = 0; c < cols; ++c) {
                names << QString::fromUtf8(PQfname(r, c));
                types.push_back(PQftype(r, c));
            }
            fill = std::make_unique<TDataSetFill>(ds, names);
            for (int c = 0; c < cols; ++c)
                if (fill->Wanted(c)) {
                    wanted.push_back(c);
                    ok = ok && knownType(types[size_t(c)]);
                }
        }
        const int rows = ok ? PQntuples(r) : 0;
        for (int row = 0; row < rows; ++row) {
            fill->BeginRow();
            for (int c : wanted) {
                if (PQgetisnull(r, row, c))
                    fill->SetNull(c);
                else
                    pgCell(*fill, c, types[size_t(c)], PQgetvalue(r, row, c), PQgetlength(r, row, c));
            }
        }
    };
    // A short list is read here; a thread receives the rest of a long one.
    bool more = true;
    for (size_t n = 0; n < TRowReceiver::kBatchRows; ++n) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            more = false;
            break;
        }
        convert(r);
        PQclear(r);
    }
    if (more) {
        TRowReceiver receiver(conn);
        for (std::vector<PGresult*> batch; !(batch = receiver.Next()).empty();) {
            for (PGresult* r : batch)
                convert(r);
            receiver.Spent(std::move(batch));
        }
    }
    if (!ok || !fill)
        return false;
    fill->Finish();
    return true;
}
}  // namespace

bool BulkFetch::Enabled()
{
    return g_enabled;
}

void BulkFetch::SetEnabled(bool on)
{
    g_enabled = on;
}

bool BulkFetch::Load(TDatabase& db, const QString& sql, const TDBParameters& params, TDataSet* ds)
{
    if (!g_enabled || !ds->HasDeclaredFields())
        return false;
    // The same refusal as every other statement's.
    for (const TDBParameter& p : params)
        if (p.Value.typeId() == QMetaType::QString && TDatabase::HasControlCharacter(p.Value.toString()))
            throw InputError(TDatabase::ControlCharacterText(p.Name));
    db.SetConnected(true);
    QStringList names;
    const QString text = SqlDialect::Positional(db.Rewrite(sql), &names);
    // Values by name, the first of a name counting, compared without case.
    QVariantList values;
    for (const QString& n : names) {
        const TDBParameter* found = nullptr;
        for (const TDBParameter& p : params)
            if (p.Name.compare(n, Qt::CaseInsensitive) == 0) {
                found = &p;
                break;
            }
        if (!found)
            return false;
        values << db.BindValue(found->Value);
    }
    if (db.engine() == Engine::SQLite) {
        sqlite3* h = driverHandle<sqlite3>(db, "sqlite3*");
        return h && loadLite(h, text, values, ds);
    }
    // QtSql names the type by its struct tag.
    PGconn* conn = driverHandle<PGconn>(db, "pg_conn*");
    if (!conn)
        conn = driverHandle<PGconn>(db, "PGconn*");
    return conn && loadPg(conn, text, values, ds);
}
