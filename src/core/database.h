#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/sqldialect.h"

class QSqlError;
class QSqlQuery;
class QIODevice;
struct sqlite3_stmt;

struct TDBParameter {
    QString Name;  // without the colon
    QVariant Value;
};

// A binary parameter: its bytes become a blob value.
struct TxDBParameter {
    QString Name;
    QByteArray Data;
    static TxDBParameter fromDevice(const QString& name, QIODevice* stream);
};
using TDBParameters = QList<TDBParameter>;
using TxDBParameters = QList<TxDBParameter>;

// The connection. Engine and target come from a connection string:
//   Provider=SQLite;Data Source=<file>;...
//   Provider=PostgreSQL;Data Source=<server or service name>;Initial Catalog=<db>;User ID=..;Password=..
// Every statement is written in the program's form and rewritten here.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Closes, sets the string, opens; on failure shows
    // "连接时失败,提示如下:\r\n%s" and returns false.
    bool Connect(const QString& connectionString);
    // The same without any message.
    bool TryConnect(const QString& connectionString, QString* error);
    bool Connected() const;
    // Reopens with the last string when true; failing, it raises "连接失败"
    // (the reconnect signal) and keeps the reason in LastOpenError().
    void SetConnected(bool open);
    QString LastOpenError() const { return m_lastOpenError; }
    void Close();
    // Runs before the connection closes, once per key (a list still reading
    // through the connection stops there).
    void AddCloseHook(const void* key, std::function<void()> hook) { m_closeHooks.insert(key, std::move(hook)); }
    void RemoveCloseHook(const void* key) { m_closeHooks.remove(key); }

    QString ConnectionString() const { return m_connStr; }
    QString Provider() const;
    QString DataSource() const;
    bool IsSqlServer() const;  // true for the server engine
    Engine engine() const { return m_engine; }
    // A local file opened for reading only, since it cannot be written.
    bool ReadOnly() const { return m_readOnly; }
    // How long a statement waits for another workstation's lock before it
    // fails as locked; for the connections opened after the call.
    static void SetBusyTimeout(int ms);

    int ExecSQL(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
    void Execute(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
    // DDL and other statements without values; unprepared on the server engine.
    void ExecuteDirect(const QString& sql);
    // A forward-only query, already executed; throws DbError on failure.
    QSqlQuery Select(const QString& sql, const TDBParameters& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant SelectValue(const QString& sql, const TDBParameters& params = {});

    // Midnight at the start of the day, as a literal both engines compare
    // correctly with stored date-times.
    QString DateLiteral(const QDate& date) const;
    QDateTime ServerNow();

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTrans; }
    // Inside a transaction: runs once it has committed, in the order given,
    // and is dropped when it rolls back. Outside one it runs at once.
    void AfterCommit(std::function<void()> step);
    // Inside a transaction: waits until no other workstation holds the same
    // name, and holds it to the end of the transaction. SQLite holds the
    // whole file from the start of a transaction already.
    void LockForWrite(const QString& name);
    // Runs one write; on a key clash (DbFault::UniqueKey) undoes only that
    // write, so an open transaction survives it, and rethrows.
    void ExecuteUndoable(const QString& sql, const TDBParameters& params);
    // A write run once for each row of values (one row, or none for a
    // statement without parameters), the values of a row in the order of
    // its parameters, each named once (names as the statement spells them):
    // the bulk writes of an import. On SQLite the statement stays prepared on
    // the driver's own handle and the values go in through the engine's C
    // API as QtSql's driver binds them (the same storage classes and values,
    // text as UTF-8), without QtSql's work per value; every value is checked
    // before the first row is written. A failure gives the text and class
    // that Execute gives for that row; the rows before it stay written, for
    // the transaction to keep or drop. On the server each row runs as
    // Execute. undoable: a failure undoes only its row, as ExecuteUndoable.
    void ExecuteInOrder(const QString& sql, const QStringList& names, std::span<const QVariant> values,
                        bool undoable = false);

    QString Rewrite(const QString& sql) const { return SqlDialect::Rewrite(sql, m_engine); }
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }

    // Value as bound for the active engine (date-times as text, booleans as 0/1).
    QVariant BindValue(const QVariant& v) const;

    // Control characters other than tab, CR and LF never reach a statement:
    // a text value holding one is refused with ControlCharacterText (an
    // InputError), alike on both engines.
    static bool HasControlCharacter(const QString& text);
    // name: the column or parameter; empty where the caller names it.
    static QString ControlCharacterText(const QString& name);

    // The one text both engines give for a value longer than its column.
    static QString TooLongText(const QString& column, int width);

private:
    struct Statement;
    bool open(QString* error);
    // Prepares, binds and runs a statement. keep: it stays prepared for the
    // next run of the same text (writes and single values, whose result
    // never leaves this class).
    std::shared_ptr<Statement> run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                                   bool keep);
    QSqlQuery prepared(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs);
    // Whether a failure means the server connection is gone; closes it then.
    bool lost(const QSqlError& e);
    // The driver's text, or the common text when a value was too long.
    QString failureText(const QSqlError& e, const QString& sql, const QStringList& names, const QVariantList& values);
    QString failureText(const QString& text, const QString& code, const QString& sql, const QStringList& names,
                        const QVariantList& values);
    // ExecuteInOrder on SQLite's handle; false when the driver gives none.
    bool executeLite(const QString& sql, std::span<const QVariant> values, size_t rows, const std::vector<bool>& utf8);
    void finalizeLite();
    // The server's varchar widths ("table.column" in lower case), read once
    // per connection; read before a transaction, since a failed statement
    // blocks the catalogue until the rollback.
    void loadColumnWidths();

    QString m_name;
    // Prepared write statements by their text; emptied when the connection closes.
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    // ExecuteInOrder's statements on SQLite's own handle, by their text.
    QHash<QString, sqlite3_stmt*> m_lite;
    QByteArray m_liteText;  // the UTF-8 of the texts bound in place, reused
    QString m_connStr;
    Engine m_engine = Engine::SQLite;
    bool m_inTrans = false;
    std::vector<std::function<void()>> m_afterCommit;
    bool m_readOnly = false;
    static int s_busyTimeoutMs;
    QString m_lastOpenError;
    QHash<QString, int> m_widths;
    QHash<const void*, std::function<void()>> m_closeHooks;
};

// The process-wide connection and its lifetime.
TDatabase& Database();

// Rolls back on scope exit unless committed: a failing statement never leaves
// a transaction open.
class TTransaction {
public:
    explicit TTransaction(TDatabase& db = Database());
    ~TTransaction();
    void commit();

private:
    TDatabase& m_db;
    bool m_done = false;
};
