#include "core/database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "core/connectionstring.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/pgservice.h"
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
}  // namespace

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

void TDatabase::Close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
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
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // Two programs on one file wait for each other instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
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

QSqlQuery TDatabase::prepared(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    SetConnected(true);
    QStringList names;
    const QString text = SqlDialect::Positional(Rewrite(sql), &names);
    auto findValue = [&](const QString& name, QVariant* out) {
        for (const auto& p : params)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
                *out = BindValue(p.Value);
                return true;
            }
        for (const auto& b : blobs)
            if (b.Name.compare(name, Qt::CaseInsensitive) == 0) {
                *out = b.Data.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(b.Data);
                return true;
            }
        return false;
    };
    for (const auto& p : params)
        if (!names.contains(p.Name, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("参数 %1 不在语句中").arg(p.Name), sql);
    for (const auto& b : blobs)
        if (!names.contains(b.Name, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("参数 %1 不在语句中").arg(b.Name), sql);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw DbError(errorText(q.lastError()), sql);
    for (const auto& name : names) {
        QVariant v;
        if (!findValue(name, &v))
            throw DbError(QStringLiteral("参数 %1 没有值").arg(name), sql);
        q.addBindValue(v);
    }
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        const QString err = errorText(e);
        q.finish();
        // A connection that went away is closed, so the next statement opens it again.
        bool broken = e.type() == QSqlError::ConnectionError;
        if (!broken && m_engine == Engine::PostgreSQL && !m_inTrans) {
            QSqlQuery probe(handle());
            broken = !probe.exec(QStringLiteral("select 1"));
        }
        if (broken)
            Close();
        throw DbError(err, sql);
    }
    return q;
}

int TDatabase::ExecSQL(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    QSqlQuery q = prepared(sql, params, blobs);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs)
{
    QSqlQuery q = prepared(sql, params, blobs);
    q.finish();
}

void TDatabase::ExecuteDirect(const QString& sql)
{
    SetConnected(true);
    QSqlQuery q(handle());
    if (!q.exec(Rewrite(sql)))
        throw DbError(errorText(q.lastError()), sql);
    q.finish();
}

QSqlQuery TDatabase::Select(const QString& sql, const TDBParameters& params)
{
    return prepared(sql, params, {});
}

QVariant TDatabase::SelectValue(const QString& sql, const TDBParameters& params)
{
    QSqlQuery q = prepared(sql, params, {});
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
    if (!handle().transaction())
        throw DbError(errorText(handle().lastError()), QStringLiteral("begin transaction"));
    m_inTrans = true;
}

void TDatabase::CommitTrans()
{
    const bool ok = handle().commit();
    if (!ok) {
        const QString err = errorText(handle().lastError());
        handle().rollback();
        m_inTrans = false;
        throw DbError(err, QStringLiteral("commit"));
    }
    m_inTrans = false;
}

void TDatabase::RollbackTrans()
{
    if (Connected())
        handle().rollback();
    m_inTrans = false;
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
