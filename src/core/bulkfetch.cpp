#include "core/bulkfetch.h"
#include "core/errors.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <libpq-fe.h>
#include <limits>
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

// How long one slice of a load reading between events may take.
constexpr qint64 kSliceNs = 12'000'000;

bool sliceOver(const QElapsedTimer& clock, int rows)
{
    return (rows & 63) == 0 && clock.nsecsElapsed() > kSliceNs;
}

// One statement read on the connection's own handle: SQLite lets the same
// connection write while a statement is still reading, so a list can load
// on between events without a second connection (whose read lock would
// keep this one's writes waiting).
class TLiteRead final : public TDataSetLoad {
public:
    TLiteRead(TDatabase& db, sqlite3* h, TDataSet* ds) : m_db(db), m_h(h), m_ds(ds) {}
    ~TLiteRead() override
    {
        m_db.RemoveCloseHook(this);
        sqlite3_finalize(m_st);
    }

    bool Prepare(const QString& text, const QVariantList& values)
    {
        m_text = text;
        const void* tail = nullptr;
        if (sqlite3_prepare16_v2(m_h, text.utf16(), int(text.size() * 2), &m_st, &tail) != SQLITE_OK || !m_st)
            return false;
        // More than one statement is QtSql's to refuse.
        const auto* begin = reinterpret_cast<const char16_t*>(text.utf16());
        const auto* rest = static_cast<const char16_t*>(tail);
        const QStringView after(rest, begin + text.size() - rest);
        if (!after.trimmed().isEmpty() && after.trimmed() != u";")
            return false;
        if (sqlite3_bind_parameter_count(m_st) != values.size())
            return false;
        for (int i = 0; i < values.size(); ++i)
            if (!bindLite(m_st, i + 1, values[i]))
                return false;
        const int cols = sqlite3_column_count(m_st);
        QStringList names;
        for (int c = 0; c < cols; ++c)
            names << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(m_st, c)))
                         .remove(QLatin1Char('"'));
        m_fill = std::make_unique<TDataSetFill>(m_ds, names);
        for (int c = 0; c < cols; ++c)
            if (m_fill->Wanted(c))
                m_wanted.push_back(c);
        return true;
    }

    // Reads up to max rows; false when a step failed.
    bool Read(int max, bool* done, const QElapsedTimer* clock = nullptr)
    {
        *done = false;
        for (int n = 1; n <= max; ++n) {
            const int rc = sqlite3_step(m_st);
            if (rc == SQLITE_DONE) {
                *done = true;
                return true;
            }
            if (rc != SQLITE_ROW)
                return false;
            readRow();
            if (clock && sliceOver(*clock, n))
                break;
        }
        return true;
    }

    void Finish() { m_fill->Finish(); }

    // From now on the set is on show and the reading goes on in slices.
    void Show()
    {
        m_fill->Show();
        // A statement left open would keep the connection from closing.
        m_db.AddCloseHook(this, [this] {
            sqlite3_finalize(m_st);
            m_st = nullptr;
        });
    }

    Progress Step(bool wait) override
    {
        if (!m_st)
            throw DbError(QStringLiteral("连接已关闭, 列表未读完"), m_text);
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        const bool ok = Read(std::numeric_limits<int>::max(), &done, wait ? nullptr : &clock);
        if (!ok) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(m_h));
            throw DbError(error, m_text);
        }
        m_fill->Show();
        if (!done)
            return More;
        m_fill->Finish();
        return Done;
    }

private:
    void readRow()
    {
        sqlite3_stmt* raw = m_st;
        TDataSetFill& fill = *m_fill;
        fill.BeginRow();
        for (int c : m_wanted) {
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

    TDatabase& m_db;
    sqlite3* m_h;
    TDataSet* m_ds;
    sqlite3_stmt* m_st = nullptr;
    QString m_text;
    std::unique_ptr<TDataSetFill> m_fill;
    std::vector<int> m_wanted;
};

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

// One statement read in single-row mode, or a list loading on between
// events: that one reads through a connection of its own, since a result
// being read keeps its connection busy and the program's own statements
// must not wait for it, and as a cursor in batches, so that the server
// plans for the first rows.
class TPgRead final : public TDataSetLoad {
public:
    TPgRead(PGconn* conn, TDataSet* ds, std::unique_ptr<TDatabase> own = {})
        : m_own(std::move(own)), m_conn(conn), m_ds(ds)
    {
    }
    // The connection of its own goes with an unfinished statement.
    ~TPgRead() override = default;

    // cursor: the statement runs as a cursor in a transaction of the
    // connection's own, fetched in batches (see Step).
    bool Send(const QString& text, const QVariantList& values, int firstBatch = 0)
    {
        m_text = text;
        m_cursor = firstBatch > 0;
        m_firstBatch = firstBatch;
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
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
        if (m_cursor) {
            // The planner then picks the plan that gives the first rows
            // soonest (an index walk for "order by Id desc", not a sort of
            // every row before the first one leaves the server).
            const QByteArray declare = "declare agency_list no scroll cursor for " + numbered(text);
            if (!command("begin") || !command("set local cursor_tuple_fraction = 0.01"))
                return false;
            PGresult* r = PQexecParams(m_conn, declare.constData(), int(values.size()), nullptr, ptrs.data(),
                                       lengths.data(), formats.data(), 0);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            return ok && sendFetch();
        }
        // Single-row mode rather than a cursor: a cursor cannot use the
        // server's parallel scans, which the whole list gains most from.
        const QByteArray sql = numbered(text);
        if (!PQsendQueryParams(m_conn, sql.constData(), int(values.size()), nullptr, ptrs.data(), lengths.data(),
                               formats.data(), 0))
            return false;
        // One row a result: memory stays flat however long the list.
        PQsetSingleRowMode(m_conn);
        return true;
    }

    // The next batch of a cursor; the first is the first screen.
    static constexpr int Batch = 2000;
    bool sendFetch()
    {
        m_batch = m_fetched == 0 ? m_firstBatch : Batch;
        m_batchRows = 0;
        return PQsendQuery(m_conn,
                           QByteArray("fetch " + QByteArray::number(m_batch) + " from agency_list").constData());
    }

    // Reads results until max rows came, the slice is over (clock), no
    // row is ready (with a clock) or the statement ended; false once it failed.
    Progress Read(int max, const QElapsedTimer* clock)
    {
        int n = 0;
        for (;;) {
            if (clock && PQisBusy(m_conn)) {
                if (!PQconsumeInput(m_conn)) {
                    m_ok = false;
                    m_error = QString::fromUtf8(PQerrorMessage(m_conn));
                    return Done;
                }
                if (PQisBusy(m_conn))
                    return n == 0 ? Waiting : More;
            }
            PGresult* r = PQgetResult(m_conn);
            if (!r)
                return Done;
            take(r);
            PQclear(r);
            if (++n >= max || (clock && sliceOver(*clock, n)))
                return More;
        }
    }
    // The whole statement in single-row mode: a short one read here, a
    // thread receiving the rest of a long one while this one converts.
    void ReadAll()
    {
        for (size_t n = 0; n < TRowReceiver::kBatchRows; ++n) {
            PGresult* r = PQgetResult(m_conn);
            if (!r)
                return;
            take(r);
            PQclear(r);
        }
        TRowReceiver receiver(m_conn);
        for (std::vector<PGresult*> batch; !(batch = receiver.Next()).empty();) {
            for (PGresult* r : batch)
                take(r);
            receiver.Spent(std::move(batch));
        }
    }
    bool Ok() const { return m_ok && m_fill; }
    void Finish() { m_fill->Finish(); }
    void Show() { m_fill->Show(); }

    // With a cursor: reads the batch under way; Done when it ended. False
    // when it was the last (fewer rows than asked), or a new batch could
    // not be sent.
    bool NextBatch()
    {
        m_fetched += m_batchRows;
        return m_ok && m_batchRows == m_batch && sendFetch();
    }

    Progress Step(bool wait) override
    {
        QElapsedTimer clock;
        clock.start();
        Progress p = Read(std::numeric_limits<int>::max(), wait ? nullptr : &clock);
        while (m_cursor && p == Done && NextBatch())
            p = wait || !sliceOver(clock, 0) ? Read(std::numeric_limits<int>::max(), wait ? nullptr : &clock) : More;
        if (p == Done && !Ok())
            throw DbError(m_error.isEmpty() ? QStringLiteral("结果中有无法读取的列") : m_error, m_text);
        m_fill->Show();
        if (p == Done)
            m_fill->Finish();
        return p;
    }

private:
    bool command(const char* sql)
    {
        PGresult* r = PQexec(m_conn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    void take(PGresult* r)
    {
        const ExecStatusType status = PQresultStatus(r);
        if (!m_ok)
            return;
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            m_ok = false;
            m_error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            return;
        }
        if (!m_fill) {
            const int cols = PQnfields(r);
            QStringList names;
            for (int c = 0; c < cols; ++c) {
                names << QString::fromUtf8(PQfname(r, c));
                m_types.push_back(PQftype(r, c));
            }
            m_fill = std::make_unique<TDataSetFill>(m_ds, names);
            for (int c = 0; c < cols; ++c)
                if (m_fill->Wanted(c)) {
                    m_wanted.push_back(c);
                    m_ok = m_ok && knownType(m_types[size_t(c)]);
                }
            if (!m_ok)
                return;
        }
        const int rows = PQntuples(r);
        m_batchRows += rows;
        for (int row = 0; row < rows; ++row) {
            m_fill->BeginRow();
            for (int c : m_wanted) {
                if (PQgetisnull(r, row, c))
                    m_fill->SetNull(c);
                else
                    pgCell(*m_fill, c, m_types[size_t(c)], PQgetvalue(r, row, c), PQgetlength(r, row, c));
            }
        }
    }

    std::unique_ptr<TDatabase> m_own;
    PGconn* m_conn;
    TDataSet* m_ds;
    QString m_text;
    QString m_error;
    std::unique_ptr<TDataSetFill> m_fill;
    std::vector<int> m_wanted;
    std::vector<Oid> m_types;
    bool m_ok = true;
    bool m_cursor = false;
    int m_firstBatch = 0, m_batch = 0, m_batchRows = 0, m_fetched = 0;
};

PGconn* pgHandle(TDatabase& db)
{
    // QtSql names the type by its struct tag.
    PGconn* conn = driverHandle<PGconn>(db, "pg_conn*");
    return conn ? conn : driverHandle<PGconn>(db, "PGconn*");
}

// The statement in the engine's form and its values in placeholder order;
// false when a parameter has no value (QtSql reports that).
bool prepareText(TDatabase& db, const QString& sql, const TDBParameters& params, QString* text, QVariantList* values)
{
    // The same refusal as every other statement's.
    for (const TDBParameter& p : params)
        if (p.Value.typeId() == QMetaType::QString && TDatabase::HasControlCharacter(p.Value.toString()))
            throw InputError(TDatabase::ControlCharacterText(p.Name));
    db.SetConnected(true);
    QStringList names;
    *text = SqlDialect::Positional(db.Rewrite(sql), &names);
    // Values by name, the first of a name counting, compared without case.
    for (const QString& n : names) {
        const TDBParameter* found = nullptr;
        for (const TDBParameter& p : params)
            if (p.Name.compare(n, Qt::CaseInsensitive) == 0) {
                found = &p;
                break;
            }
        if (!found)
            return false;
        *values << db.BindValue(found->Value);
    }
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
    std::unique_ptr<TDataSetLoad> rest;
    return Start(db, sql, params, ds, std::numeric_limits<int>::max(), &rest);
}

bool BulkFetch::Start(TDatabase& db, const QString& sql, const TDBParameters& params, TDataSet* ds, int firstRows,
                      std::unique_ptr<TDataSetLoad>* rest)
{
    rest->reset();
    if (!g_enabled || !ds->HasDeclaredFields())
        return false;
    QString text;
    QVariantList values;
    if (!prepareText(db, sql, params, &text, &values))
        return false;
    const bool all = firstRows == std::numeric_limits<int>::max();
    if (db.engine() == Engine::SQLite) {
        sqlite3* h = driverHandle<sqlite3>(db, "sqlite3*");
        if (!h)
            return false;
        auto read = std::make_unique<TLiteRead>(db, h, ds);
        bool done = false;
        if (!read->Prepare(text, values) || !read->Read(firstRows, &done))
            return false;
        if (done) {
            read->Finish();
        } else {
            read->Show();
            *rest = std::move(read);
        }
        return true;
    }
    PGconn* conn = pgHandle(db);
    if (!conn)
        return false;
    // Inside a transaction a list reads what this connection sees.
    std::unique_ptr<TDatabase> own;
    if (!all && !db.InTransaction()) {
        own = std::make_unique<TDatabase>();
        if (own->TryConnect(db.ConnectionString(), nullptr) && pgHandle(*own))
            conn = pgHandle(*own);
        else
            own.reset();
    }
    const bool apart = own != nullptr;
    auto read = std::make_unique<TPgRead>(conn, ds, std::move(own));
    if (!read->Send(text, values, apart ? firstRows : 0))
        return false;
    // A cursor's first batch is the first screen.
    TDataSetLoad::Progress p = TDataSetLoad::Done;
    if (apart)
        p = read->Read(std::numeric_limits<int>::max(), nullptr);
    else
        read->ReadAll();
    if (!read->Ok())
        return false;
    if (apart && p == TDataSetLoad::Done && read->NextBatch())
        p = TDataSetLoad::More;
    if (p == TDataSetLoad::Done) {
        read->Finish();
    } else {
        read->Show();
        *rest = std::move(read);
    }
    return true;
}
