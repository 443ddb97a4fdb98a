#include "core/database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTime>
#include <cstdio>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include "core/connectionstring.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/pgservice.h"
#include "core/utf8.h"
#include "core/utils.h"

namespace {
QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// The class of a failure, by the engine's own codes (SQLite result codes,
// PostgreSQL SQLSTATE), the text where the code alone does not tell.
DbFault faultOf(const QString& code, const QString& text, Engine engine)
{
    if (engine == Engine::SQLite) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xff;
        if (!ok)
            return DbFault::None;
        switch (primary) {
        case 5:  // busy
        case 6:  // locked
            return DbFault::Locked;
        case 8:  // read-only
            return DbFault::ReadOnly;
        case 13:  // full
            return DbFault::DiskFull;
        case 19:  // constraint
            return text.contains(QLatin1String("UNIQUE")) || text.contains(QLatin1String("PRIMARY KEY"))
                       ? DbFault::UniqueKey
                       : DbFault::None;
        case 1:
            return text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column"))
                       ? DbFault::MissingTable
                       : DbFault::None;
        default:
            return DbFault::None;
        }
    }
    if (code == QLatin1String("23505"))
        return DbFault::UniqueKey;
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        return DbFault::Locked;
    if (code == QLatin1String("25006"))
        return DbFault::ReadOnly;
    if (code == QLatin1String("53100"))
        return DbFault::DiskFull;
    if (code == QLatin1String("42P01") || code == QLatin1String("42703"))
        return DbFault::MissingTable;
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
        return DbFault::LostConnection;
    return DbFault::None;
}

DbFault faultOf(const QSqlError& e, Engine engine)
{
    if (engine == Engine::PostgreSQL && e.type() == QSqlError::ConnectionError)
        return DbFault::LostConnection;
    return faultOf(e.nativeErrorCode(), errorText(e), engine);
}

QString bare(const QString& name)
{
    QString n = name.trimmed();
    if (n.size() > 1 && (n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char('"'))))
        n = n.mid(1, n.size() - 2);
    return n;
}

// Which column each parameter of a write fills: the "Column=:Name" pairs,
// and the two lists of "insert into t(columns) values (:names)".
QHash<QString, QString> columnsOfParameters(const QString& sql)
{
    QHash<QString, QString> out;
    static const QRegularExpression pair(QStringLiteral("(\\[?\\w+\\]?)\\s*=\\s*:(\\w+)"));
    for (auto it = pair.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.insert(m.captured(2).toLower(), bare(m.captured(1)));
    }
    static const QRegularExpression insert(
        QStringLiteral("^\\s*insert\\s+into\\s+[\\w\\[\\]]+\\s*\\(([^)]*)\\)\\s*values\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    if (m.hasMatch()) {
        const QStringList columns = m.captured(1).split(QLatin1Char(','));
        const QStringList values = m.captured(2).split(QLatin1Char(','));
        for (int i = 0; i < columns.size() && i < values.size(); ++i) {
            const QString v = values[i].trimmed();
            if (v.startsWith(QLatin1Char(':')))
                out.insert(v.mid(1).toLower(), bare(columns[i]));
        }
    }
    return out;
}
}  // namespace

QString TDatabase::TooLongText(const QString& column, int width)
{
    return QStringLiteral("字段 %1 的内容过长,最多只能有 %2 个字符.").arg(column).arg(width);
}

QString TDatabase::failureText(const QSqlError& e, const QString& sql, const QStringList& names,
                               const QVariantList& values)
{
    return failureText(errorText(e), e.nativeErrorCode(), sql, names, values);
}

QString TDatabase::failureText(const QString& text, const QString& code, const QString& sql, const QStringList& names,
                               const QVariantList& values)
{
    if (m_engine == Engine::SQLite) {
        // The check that the schema puts on every text column.
        static const QRegularExpression check(
            QStringLiteral("CHECK constraint failed:\\s*length\\(\\s*[\"\\[`]?(\\w+)[\"\\]`]?\\s*\\)\\s*<=\\s*(\\d+)"));
        const QRegularExpressionMatch m = check.match(text);
        return m.hasMatch() ? TooLongText(m.captured(1), m.captured(2).toInt()) : text;
    }
    // The server names the type, not the column: find the value that does
    // not fit, by the statement's columns and the catalogue's widths.
    static const QRegularExpression varchar(QStringLiteral("character varying\\((\\d+)\\)"));
    const QRegularExpressionMatch m = varchar.match(text);
    if (code != QLatin1String("22001") || !m.hasMatch())
        return text;
    const int width = m.captured(1).toInt();
    static const QRegularExpression target(QStringLiteral("^\\s*(?:insert\\s+into|update)\\s+([\\w\\[\\]]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString table = bare(target.match(sql).captured(1)).toLower();
    if (!m_inTrans)
        loadColumnWidths();
    const QHash<QString, QString> columns = columnsOfParameters(sql);
    QString guess;
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        if (values[i].typeId() != QMetaType::QString || values[i].toString().size() <= width)
            continue;
        const QString column = columns.value(names[i].toLower(), names[i]);
        const int stored = m_widths.value(table + QLatin1Char('.') + column.toLower(), -1);
        if (stored == width)
            return TooLongText(column, width);
        // Without the catalogue the first value that is too long is the best guess.
        if (m_widths.isEmpty() && guess.isEmpty())
            guess = column;
    }
    return guess.isEmpty() ? text : TooLongText(guess, width);
}

void TDatabase::loadColumnWidths()
{
    if (m_engine != Engine::PostgreSQL || !m_widths.isEmpty() || !Connected())
        return;
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select c.relname, a.attname, a.atttypmod - 4 from pg_attribute a "
                               "join pg_class c on c.oid = a.attrelid "
                               "join pg_namespace n on n.oid = c.relnamespace "
                               "where n.nspname = current_schema() and c.relkind = 'r' and a.attnum > 0 "
                               "and not a.attisdropped and a.atttypid = 'varchar'::regtype and a.atttypmod > 4")))
        return;
    while (q.next())
        m_widths.insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString(), q.value(2).toInt());
}

QString TDatabase::ControlCharacterText(const QString& name)
{
    const QString text = QStringLiteral("含有不能保存的控制字符(制表符和换行符以外),请删除后再试.");
    return name.isEmpty() ? text : name + QStringLiteral(" 中") + text;
}

int TDatabase::s_busyTimeoutMs = 10000;

void TDatabase::SetBusyTimeout(int ms)
{
    s_busyTimeoutMs = ms;
}

TxDBParameter TxDBParameter::fromDevice(const QString& name, QIODevice* stream)
{
    return {name, stream ? stream->readAll() : QByteArray()};
}

TDatabase::TDatabase()
{
    static QAtomicInt counter;
    m_name = QStringLiteral("agency-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

TDatabase::~TDatabase()
{
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase TDatabase::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

// A statement prepared once: its engine text, the parameter names in the
// order of its placeholders, and the query that runs it.
struct TDatabase::Statement {
    QString text;
    QStringList names;
    QSet<QString> keySet;
    QSqlQuery query;
};

void TDatabase::Close()
{
    for (const auto& hook : std::exchange(m_closeHooks, {}))
        hook();
    m_widths.clear();
    m_statements.clear();
    // Before the driver closes the handle, which fails while any is left.
    finalizeLite();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_afterCommit.clear();
    m_inTrans = false;
}

bool TDatabase::Connected() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

QString TDatabase::Provider() const
{
    return ::ConnectionString(m_connStr).value(QStringLiteral("Provider"));
}

QString TDatabase::DataSource() const
{
    return ::ConnectionString(m_connStr).value(QStringLiteral("Data Source"));
}

bool TDatabase::IsSqlServer() const
{
    return Provider() != ConnectionString::LocalProvider;
}

bool TDatabase::open(QString* error)
{
    Close();
    const ::ConnectionString cs(m_connStr);
    const QString provider = cs.value(QStringLiteral("Provider"));
    if (provider == ConnectionString::LocalProvider) {
        m_engine = Engine::SQLite;
        const QString file = cs.value(QStringLiteral("Data Source"));
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            *error = QStringLiteral("数据库文件不存在: %1").arg(file);
            return false;
        }
        const QFileInfo info(file);
        // A file marked read-only (by anyone's write bits, so the mark holds
        // for an administrator too) or in a folder that takes no journal is
        // opened for reading only: every write then fails as read-only.
        constexpr auto kWriteBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        m_readOnly = !info.isWritable() || !(info.permissions() & kWriteBits) ||
                     !QFileInfo(info.absolutePath()).isWritable();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // Two programs on one file wait for each other instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(s_busyTimeoutMs)
                                 .arg(m_readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open()) {
            *error = errorText(db.lastError());
            return false;
        }
        // Opening is lazy: read the catalogue so a file that is no database fails here.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master")) || !q.next()) {
            *error = errorText(q.lastError());
            q.finish();
            return false;
        }
        q.finish();
        q.exec(QStringLiteral("pragma foreign_keys=off"));
        // 16 MB of pages instead of 2: a long import's transaction spills
        // far fewer of its index pages before the commit.
        q.exec(QStringLiteral("pragma cache_size=-16384"));
        return true;
    }
    if (provider == ConnectionString::ServerProvider) {
        m_engine = Engine::PostgreSQL;
        QString source = cs.value(QStringLiteral("Data Source"));
        QString host = source;
        int port = 5432;
        QString aliasHost;
        int aliasPort = 0;
        if (PgService::Resolve(source, &aliasHost, &aliasPort)) {
            host = aliasHost;
            port = aliasPort;
        } else if (const int comma = source.lastIndexOf(QLatin1Char(',')); comma > 0) {
            bool ok = false;
            const int p = source.mid(comma + 1).trimmed().toInt(&ok);
            if (ok) {
                host = source.left(comma).trimmed();
                port = p;
            }
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(host);
        db.setPort(port);
        db.setDatabaseName(cs.value(QStringLiteral("Initial Catalog")));
        db.setUserName(cs.value(QStringLiteral("User ID")));
        db.setPassword(cs.value(QStringLiteral("Password")));
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=agency"));
        if (!db.open()) {
            *error = errorText(db.lastError());
            return false;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("set client_min_messages to warning"));
        q.exec(QStringLiteral("set standard_conforming_strings to on"));
        // A row another workstation holds is waited for as long as SQLite waits for the file.
        q.exec(QStringLiteral("set lock_timeout = %1").arg(s_busyTimeoutMs));
        m_readOnly = false;
        return true;
    }
    *error = provider.isEmpty() ? QStringLiteral("连接字符串为空或未指定提供者")
                                : QStringLiteral("未知的数据库提供者: %1").arg(provider);
    return false;
}

bool TDatabase::TryConnect(const QString& connectionString, QString* error)
{
    m_connStr = connectionString;
    QString err;
    const bool ok = open(&err);
    if (!ok)
        Close();
    if (error)
        *error = err;
    return ok;
}

bool TDatabase::Connect(const QString& connectionString)
{
    QString err;
    if (TryConnect(connectionString, &err))
        return true;
    ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(err));
    return false;
}

void TDatabase::SetConnected(bool openIt)
{
    if (!openIt) {
        Close();
        return;
    }
    if (Connected())
        return;
    QString err;
    if (!open(&err)) {
        Close();
        m_lastOpenError = err;
        // Exactly this text tells the main window to reconnect.
        throw AgencyError(QStringLiteral("连接失败"));
    }
}

QVariant TDatabase::BindValue(const QVariant& v) const
{
    if (VarIsNull(v))
        return v.isValid() ? v : QVariant();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kDateTimeFormat);
    case QMetaType::QDate:
        return v.toDate().toString(kDateFormat) + QStringLiteral(" 00:00:00");
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

std::shared_ptr<TDatabase::Statement> TDatabase::run(const QString& sql, const TDBParameters& params,
                                                     const TxDBParameters& blobs, bool keep)
{
    // Keeps the last prepared statements for reuse; a handful of texts make up every save.
    constexpr int kKept = 64;
    SetConnected(true);
    for (const auto& p : params)
        if (p.Value.typeId() == QMetaType::QString && HasControlCharacter(p.Value.toString()))
            throw InputError(ControlCharacterText(p.Name));
    std::shared_ptr<Statement> st = keep ? m_statements.value(sql) : nullptr;
    const bool fresh = !st;
    if (fresh) {
        st = std::make_shared<Statement>();
        st->text = SqlDialect::Positional(Rewrite(sql), &st->names);
        st->keySet = QSet<QString>(st->names.begin(), st->names.end());
        st->query = QSqlQuery(handle());
        st->query.setForwardOnly(true);
    }
    QSqlQuery& q = st->query;
    if (fresh && !q.prepare(st->text)) {
        const QSqlError e = q.lastError();
        const bool broken = lost(e);
        throw DbError(errorText(e), sql, broken ? DbFault::LostConnection : faultOf(e, m_engine));
    }
    // Runs what is bound; a failure names the statement and its values.
    auto execute = [&]() -> std::shared_ptr<Statement> {
        if (!q.exec()) {
            m_statements.remove(sql);
            const QSqlError e = q.lastError();
            QVariantList bound;
            for (int i = 0; i < st->names.size(); ++i)
                bound << q.boundValue(i);
            const QString err = failureText(e, sql, st->names, bound);
            q.finish();
            const bool broken = lost(e);
            throw DbError(err, sql, broken ? DbFault::LostConnection : faultOf(e, m_engine));
        }
        if (keep && fresh) {
            if (m_statements.size() >= kKept)
                m_statements.clear();
            m_statements.insert(sql, st);
        }
        return st;
    };
    // Values given once each in the statement's order (every save) are bound
    // as they come; anything else goes by name below.
    bool inOrder = blobs.isEmpty() && params.size() == st->names.size();
    for (qsizetype i = 0; inOrder && i < params.size(); ++i)
        inOrder = params[i].Name == st->names[i];
    if (inOrder) {
        for (qsizetype i = 0; i < params.size(); ++i)
            q.bindValue(int(i), BindValue(params[i].Value));
        return execute();
    }
    // Values by name; the statement's own spelling is found at once, any
    // other is compared without case.
    QHash<QString, QVariant> values;
    values.reserve(params.size() + blobs.size());
    auto put = [&](const QString& name, const QVariant& v) {
        QString key = name;
        if (!st->keySet.contains(key)) {
            key.clear();
            for (const QString& n : st->names)
                if (n.compare(name, Qt::CaseInsensitive) == 0) {
                    key = n;
                    break;
                }
            if (key.isEmpty())
                throw DbError(QStringLiteral("参数 %1 不在语句中").arg(name), sql);
        }
        // The first value of a name counts, a plain value before a binary one.
        if (!values.contains(key))
            values.insert(key, v);
    };
    for (const auto& p : params)
        put(p.Name, BindValue(p.Value));
    for (const auto& b : blobs)
        put(b.Name, b.Data.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(b.Data));
    for (int i = 0; i < st->names.size(); ++i) {
        auto v = values.constFind(st->names[i]);
        for (auto it = values.cbegin(); v == values.cend() && it != values.cend(); ++it)
            if (it.key().compare(st->names[i], Qt::CaseInsensitive) == 0)
                v = it;
        if (v == values.cend())
            throw DbError(QStringLiteral("参数 %1 没有值").arg(st->names[i]), sql);
        q.bindValue(i, *v);
    }
    return execute();
}

bool TDatabase::lost(const QSqlError& e)
{
    // SQLite's driver files every failed step as a connection error: a local
    // file never goes away like that, and closing it would drop an open
    // transaction with its earlier writes.
    if (m_engine != Engine::PostgreSQL)
        return false;
    const QString code = e.nativeErrorCode();
    bool broken = e.type() == QSqlError::ConnectionError || code.startsWith(QLatin1String("08")) ||
                  code.startsWith(QLatin1String("57P"));
    if (!broken) {
        // The server may have ended the session without a word: ask it. In a
        // failed transaction it answers that the transaction is aborted.
        QSqlQuery probe(handle());
        broken = !probe.exec(QStringLiteral("select 1")) &&
                 probe.lastError().nativeErrorCode() != QLatin1String("25P02");
    }
    // Closed, so the next statement opens it again.
    if (broken)
        Close();
    return broken;
}

QSqlQuery TDatabase::prepared(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    return std::move(run(sql, params, blobs, false)->query);
}

int TDatabase::ExecSQL(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    const std::shared_ptr<Statement> st = run(sql, params, blobs, true);
    const int n = st->query.numRowsAffected();
    st->query.finish();
    return n;
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    const std::shared_ptr<Statement> st = run(sql, params, blobs, true);
    st->query.finish();
}

void TDatabase::ExecuteDirect(const QString& sql)
{
    SetConnected(true);
    QSqlQuery q(handle());
    if (!q.exec(Rewrite(sql)))
        throw DbError(failureText(q.lastError(), sql, {}, {}), sql, faultOf(q.lastError(), m_engine));
    q.finish();
}

QSqlQuery TDatabase::Select(const QString& sql, const TDBParameters& params)
{
    return prepared(sql, params, {});
}

QVariant TDatabase::SelectValue(const QString& sql, const TDBParameters& params)
{
    const std::shared_ptr<Statement> st = run(sql, params, {}, true);
    QSqlQuery& q = st->query;
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QString TDatabase::DateLiteral(const QDate& date) const
{
    return QLatin1Char('\'') + date.toString(kDateFormat) + QStringLiteral(" 00:00:00'");
}

QDateTime TDatabase::ServerNow()
{
    return VarToDateTime(SelectValue(QStringLiteral("select GetDate()")));
}

void TDatabase::BeginTrans()
{
    SetConnected(true);
    loadColumnWidths();
    // SQLite takes the write lock at once: two writers that both read first
    // would otherwise deadlock when the second asks to write.
    if (m_engine == Engine::SQLite) {
        QSqlQuery q(handle());
        if (!q.exec(QStringLiteral("begin immediate")))
            throw DbError(errorText(q.lastError()), QStringLiteral("begin transaction"),
                          faultOf(q.lastError(), m_engine));
    } else if (!handle().transaction()) {
        const QSqlError e = handle().lastError();
        const bool broken = lost(e);
        throw DbError(errorText(e), QStringLiteral("begin transaction"),
                      broken ? DbFault::LostConnection : faultOf(e, m_engine));
    }
    m_inTrans = true;
}

void TDatabase::LockForWrite(const QString& name)
{
    if (m_engine == Engine::PostgreSQL && m_inTrans)
        SelectValue(QStringLiteral("select pg_advisory_xact_lock(hashtext(:Name))"), {{"Name", name}});
}

void TDatabase::ExecuteUndoable(const QString& sql, const TDBParameters& params)
{
    // On PostgreSQL a failed statement spoils its transaction unless a savepoint undoes it.
    const bool mark = m_inTrans && m_engine == Engine::PostgreSQL;
    if (mark)
        ExecuteDirect(QStringLiteral("savepoint agency_write"));
    try {
        Execute(sql, params);
    } catch (const DbError& e) {
        if (mark && e.fault() != DbFault::LostConnection)
            ExecuteDirect(QStringLiteral("rollback to savepoint agency_write"));
        throw;
    }
    if (mark)
        ExecuteDirect(QStringLiteral("release savepoint agency_write"));
}

namespace {
// A text as SQLite's C API takes it: whether it may go in as UTF-8 (it
// has no surrogates, so the UTF-8 is exactly what SQLite would make of its
// UTF-16), and whether it holds a control character that is refused.
struct TTextTraits {
    bool control = false, surrogate = false;
};
TTextTraits traitsOf(QStringView text)
{
    TTextTraits t;
    for (const QChar q : text) {
        const char16_t c = q.unicode();
        if (c < 0x20)
            t.control = t.control || (c != u'\t' && c != u'\r' && c != u'\n');
        else if (c >= 0x7f && c <= 0x9f)
            t.control = true;
        else if (Utf8::IsSurrogate(c))
            t.surrogate = true;
    }
    return t;
}
}  // namespace

bool TDatabase::HasControlCharacter(const QString& text)
{
    // The control characters (QChar::Other_Control) are exactly U+0000-U+001F
    // and U+007F-U+009F; compared by code unit, since every value a save
    // binds passes here.
    return traitsOf(text).control;
}

void TDatabase::ExecuteInOrder(const QString& sql, const QStringList& names, std::span<const QVariant> values,
                               bool undoable)
{
    const size_t width = size_t(names.size());
    if (width == 0 ? !values.empty() : values.size() % width != 0)
        throw DbError(QStringLiteral("参数个数与语句不符"), sql);
    const size_t rows = width == 0 ? 1 : values.size() / width;
    if (rows == 0)
        return;
    // Every value is checked before the first row is written.
    std::vector<bool> utf8(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].typeId() != QMetaType::QString)
            continue;
        const QString& text = *static_cast<const QString*>(values[i].constData());
        const TTextTraits t = traitsOf(text);
        if (t.control)
            throw InputError(ControlCharacterText(names[qsizetype(i % width)]));
        utf8[i] = !text.isNull() && !t.surrogate;
    }
    if (m_engine == Engine::SQLite) {
        SetConnected(true);
        // SQLite undoes a failed statement alone and keeps the transaction.
        if (executeLite(sql, values, rows, utf8))
            return;
    }
    TDBParameters params;
    for (size_t r = 0; r < rows; ++r) {
        params.clear();
        for (size_t i = r * width; i < (r + 1) * width; ++i)
            params.append({names[qsizetype(i - r * width)], values[i]});
        if (undoable)
            ExecuteUndoable(sql, params);
        else
            Execute(sql, params);
    }
}

namespace {
// A date-time as BindValue writes it ("yyyy-MM-dd HH:mm:ss"), made by hand
// for the years of four digits; false for any other.
bool dateTimeText(const QVariant& v, char (&out)[20])
{
    const bool whole = v.typeId() == QMetaType::QDateTime;
    const QDateTime* dt = whole ? static_cast<const QDateTime*>(v.constData()) : nullptr;
    const QDate d = whole ? dt->date() : *static_cast<const QDate*>(v.constData());
    const QTime t = whole ? dt->time() : QTime(0, 0);
    if ((whole && !dt->isValid()) || !d.isValid() || d.year() < 1 || d.year() > 9999 || !t.isValid())
        return false;
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return true;
}

// Binds as QtSql's SQLite driver binds the value TDatabase::BindValue
// makes (Qt 6): Null for a null value or a null text or byte array, int for
// int and bool, int64 for unsigned and long long, double, blob, the time
// with its milliseconds, anything else as its text. A text that may goes in
// as UTF-8, already made (utf8, its length in bytes); any other as UTF-16,
// so that an unpaired surrogate is stored as QtSql stores it.
int bindLite(sqlite3_stmt* st, int i, const QVariant& v, const char* utf8, int length)
{
    if (utf8)
        return sqlite3_bind_text(st, i, utf8, length, SQLITE_STATIC);
    if (VarIsNull(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return sqlite3_bind_null(st, i);
        const QString s = t.toString(QStringLiteral("hh:mm:ss.zzz"));
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    default: {
        const QString s = v.toString();
        if (s.isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    }
}
}  // namespace

bool TDatabase::executeLite(const QString& sql, std::span<const QVariant> values, size_t rows,
                            const std::vector<bool>& utf8)
{
    const QVariant h = handle().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    if (!db)
        return false;
    // The text and class as QtSql's would give them: the engine's message
    // (read before a reset) and its result code.
    auto fail = [&](int rc, const QString& text) {
        const QString code = QString::number(rc);
        return DbError(failureText(text, code, sql, {}, {}), sql, faultOf(code, text, m_engine));
    };
    const size_t width = values.size() / rows;
    sqlite3_stmt* st = m_lite.value(sql);
    if (!st) {
        // The same few texts run thousands of times in one import.
        constexpr int kKept = 16;
        if (m_lite.size() >= kKept)
            finalizeLite();
        QStringList names;
        const QByteArray text = SqlDialect::Positional(Rewrite(sql), &names).toUtf8();
        const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                          nullptr);
        if (rc != SQLITE_OK || !st) {
            const DbError e = fail(rc, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_finalize(st);
            throw e;
        }
        if (size_t(sqlite3_bind_parameter_count(st)) != width) {
            sqlite3_finalize(st);
            throw DbError(QStringLiteral("参数个数与语句不符"), sql);
        }
        m_lite.insert(sql, st);
    }
    QStringEncoder encoder(QStringEncoder::Utf8);
    for (size_t r = 0; r < rows; ++r) {
        // The row's texts as UTF-8 first, then bound in place: the buffer
        // never moves meanwhile, and serves the next row again.
        qsizetype room = 0;
        for (size_t i = r * width; i < (r + 1) * width; ++i)
            room += utf8[i] ? 3 * static_cast<const QString*>(values[i].constData())->size() : 0;
        if (m_liteText.size() < room)
            m_liteText.resize(room);
        char* out = m_liteText.data();
        int rc = SQLITE_OK;
        for (size_t i = r * width; i < (r + 1) * width && rc == SQLITE_OK; ++i) {
            const QVariant& v = values[i];
            const int at = int(i - r * width + 1);
            char stamp[20];
            if (utf8[i]) {
                char* end = encoder.appendToBuffer(out, *static_cast<const QString*>(v.constData()));
                rc = bindLite(st, at, v, out, int(end - out));
                out = end;
            } else if ((v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) &&
                       dateTimeText(v, stamp)) {
                rc = sqlite3_bind_text(st, at, stamp, 19, SQLITE_TRANSIENT);
            } else {
                rc = bindLite(st, at, BindValue(v), nullptr, 0);
            }
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        const QString text = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(st);
        if (!ok) {
            sqlite3_clear_bindings(st);
            throw fail(rc, text);
        }
    }
    // The texts bound in place go with this call.
    sqlite3_clear_bindings(st);
    return true;
}

void TDatabase::finalizeLite()
{
    for (sqlite3_stmt* st : std::as_const(m_lite))
        sqlite3_finalize(st);
    m_lite.clear();
    m_liteText = QByteArray();
}

void TDatabase::CommitTrans()
{
    const bool ok = handle().commit();
    std::vector<std::function<void()>> after = std::exchange(m_afterCommit, {});
    m_inTrans = false;
    if (!ok) {
        const QSqlError e = handle().lastError();
        handle().rollback();
        throw DbError(errorText(e), QStringLiteral("commit"), faultOf(e, m_engine));
    }
    for (const auto& step : after)
        step();
}

void TDatabase::RollbackTrans()
{
    if (Connected())
        handle().rollback();
    m_afterCommit.clear();
    m_inTrans = false;
}

void TDatabase::AfterCommit(std::function<void()> step)
{
    if (m_inTrans)
        m_afterCommit.push_back(std::move(step));
    else
        step();
}

namespace {
TDatabase* g_database = nullptr;
void closeDatabaseAtExit()
{
    if (g_database)
        g_database->Close();
}
}  // namespace

TDatabase& Database()
{
    // Never destroyed by static teardown (Qt SQL may already be gone then);
    // the connection closes when the application object goes.
    if (!g_database) {
        g_database = new TDatabase();
        qAddPostRoutine(closeDatabaseAtExit);
    }
    return *g_database;
}

TTransaction::TTransaction(TDatabase& db) : m_db(db)
{
    m_db.BeginTrans();
}

TTransaction::~TTransaction()
{
    if (!m_done)
        m_db.RollbackTrans();
}

void TTransaction::commit()
{
    m_db.CommitTrans();
    m_done = true;
}
