/*
 * Gives a test program a fresh database for each engine and runs its test object there through the
 * global Database(). RunOnEngines first fixes process-wide state, then for each engine creates a
 * database, connects, notes the engine and connection string in g_current and g_conn, builds the
 * schema and calls QTest. The helpers for failures, second connections and configuration read
 * those two variables, so they need a run in progress. PostgreSQL databases are remembered by name
 * until DropDatabases; SQLite files go with the temporary folder.
 */
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <memory>

#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/localzone.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/paths.h"
#include "core/session.h"
#include "data/changejournal.h"
#include "data/initialscolumns.h"
#include "data/schema.h"
#include "data/telindex.h"

namespace {
// Describe the run in progress; RunOnEngines sets both once the connection stands.
Engine g_current = Engine::SQLite;
QString g_conn;
// Made on first use by tmp(); the folder and its files are deleted when this is destroyed at
// program exit.
std::unique_ptr<QTemporaryDir> g_tmp;
QStringList g_pgDatabases;
// Numbers the databases within this process, shared by both engines.
int g_counter = 0;

QString pgConn(const QString& db)
{
    // Host and port travel as one "host,port" value, which PointConfigAtCurrent takes apart again.
    const QString host = qEnvironmentVariable("AGENCY_TEST_PGHOST");
    const QString port = qEnvironmentVariable("AGENCY_TEST_PGPORT");
    QString cs = TConfiger::ServerConnectionString(
        host + QLatin1Char(',') + port, db, qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres")),
        QString());
    return cs;
}

QTemporaryDir& tmp()
{
    if (!g_tmp)
        g_tmp = std::make_unique<QTemporaryDir>();
    return *g_tmp;
}
}  // namespace

QList<Engine> TestDb::Engines()
{
    // The default applies only when the variable is unset. The given order is kept and unknown
    // names are skipped, so "postgres, other" yields PostgreSQL alone, and a variable set to
    // nothing yields an empty list, which RunOnEngines reports.
    const QString env = qEnvironmentVariable("AGENCY_TEST_ENGINES", QStringLiteral("sqlite,postgres"));
    QList<Engine> out;
    for (const QString& e : env.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (e.trimmed() == QLatin1String("sqlite"))
            out << Engine::SQLite;
        else if (e.trimmed() == QLatin1String("postgres"))
            out << Engine::PostgreSQL;
    }
    return out;
}

QString TestDb::EngineName(Engine e)
{
    return e == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

Engine TestDb::Current()
{
    return g_current;
}

QString TestDb::CurrentConnectionString()
{
    return g_conn;
}

// Returns an empty string on failure with the reason in *error, so error must not be null.
QString TestDb::CreateDatabase(Engine e, QString* error)
{
    ++g_counter;
    if (e == Engine::SQLite) {
        const QString file = tmp().filePath(QStringLiteral("test%1.db").arg(g_counter));
        QFile f(file);
        // Opening for writing leaves a zero-length file, which SQLite accepts as an empty
        // database.
        if (!f.open(QIODevice::WriteOnly)) {
            *error = f.errorString();
            return {};
        }
        f.close();
        return TConfiger::LocalConnectionString(file, TConfiger::LocalDbPassword());
    }
    if (qEnvironmentVariable("AGENCY_TEST_PGHOST").isEmpty()) {
        *error = QStringLiteral("no PostgreSQL test cluster: run the tests through scripts/run-tests.sh");
        return {};
    }
    // The process id keeps test programs sharing a cluster apart: process 4711 making its second
    // database gets agency_t4711_2, a name that needs no quoting.
    const QString name = QStringLiteral("agency_t%1_%2").arg(QCoreApplication::applicationPid()).arg(g_counter);
    // A database is created from a connection to another one, here the maintenance database, and
    // outside a transaction, as PostgreSQL demands.
    TDatabase admin;
    if (!admin.TryConnect(pgConn(QStringLiteral("postgres")), error))
        return {};
    try {
        admin.ExecuteDirect(QStringLiteral("create database %1").arg(name));
    } catch (const AgencyError& ex) {
        *error = ex.message();
        return {};
    }
    // Noted only after the creation succeeded, so DropDatabases has just the names that came to
    // exist.
    g_pgDatabases << name;
    return pgConn(name);
}

void TestDb::DropDatabases()
{
    // A run on SQLite alone ends here and needs no server.
    if (g_pgDatabases.isEmpty())
        return;
    TDatabase admin;
    QString error;
    if (!admin.TryConnect(pgConn(QStringLiteral("postgres")), &error))
        return;
    for (const QString& name : std::as_const(g_pgDatabases)) {
        try {
            // The force option ends sessions a test left open, which would otherwise block the
            // drop. A failure is swallowed so that the remaining names still get their turn.
            admin.ExecuteDirect(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        } catch (const AgencyError&) {
        }
    }
    g_pgDatabases.clear();
}

void TestDb::ClearTables(const QStringList& tables)
{
    for (const QString& t : tables) {
        // The telephone numbers go with their rows, as a deletion takes them.
        if (t == QStringLiteral("house") || t == QStringLiteral("client"))
            Database().ExecuteDirect(QStringLiteral("delete from %1").arg(TelIndex::TableOf(t)));
        Database().ExecuteDirect(QStringLiteral("delete from %1").arg(t));
    }
}

void TestDb::ReloadDelivered(const QStringList& tables)
{
    ClearTables(tables);
    for (const QString& st : Schema::SplitScript(Schema::DataScript())) {
        QString body = st.trimmed();
        // section() from index 1 drops the first line; a body that is nothing but a comment
        // becomes empty and ends the loop.
        while (body.startsWith(QLatin1String("--")))  // leading comment lines
            body = body.section(QLatin1Char('\n'), 1).trimmed();
        // The text before the first parenthesis, with blanks collapsed: "INSERT INTO  tax (Id"
        // becomes "INSERT INTO tax" and matches tax, but not a longer table name starting with it.
        // A statement needs its column list to be recognised.
        const QString head = body.section(QLatin1Char('('), 0, 0).simplified();
        // Statements run in script order, not in the order of tables. A table listed twice would
        // have its rows inserted twice.
        for (const QString& t : tables)
            if (head.compare(QStringLiteral("insert into ") + t, Qt::CaseInsensitive) == 0)
                Database().ExecuteDirect(st);
    }
    // As a new database has them.
    if (tables.contains(QStringLiteral("house")) || tables.contains(QStringLiteral("client")))
        InitialsColumns::FillMissing(Database());
}

void TestDb::ReloadAllDelivered()
{
    // One transaction: quick on a file, where every statement would sync.
    TTransaction tx;
    ReloadDelivered(Schema::TableNames());
    tx.commit();
}

void TestDb::GrantDemoShopRights()
{
    ClearTables({QStringLiteral("shopsright")});
    const struct {
        int shop;
        const char* login;
    } rights[] = {{1, "wangfang"}, {1, "zhangwei"}, {1, "lina"}, {2, "wangfang"}, {2, "liuyang"}};
    int id = 0;
    for (const auto& r : rights)
        Database().Execute(
            QStringLiteral("insert into shopsright(Id, ShopId, LoginId) values (:Id, :ShopId, :LoginId)"),
            {{"Id", ++id}, {"ShopId", r.shop}, {"LoginId", QString::fromLatin1(r.login)}});
}

void TestDb::FailOn(const QString& table, const QString& event, const QString& when)
{
    // The name depends on the table alone, so a table can have one failure at a time; StopFailing
    // must come before another FailOn for it.
    const QString name = QStringLiteral("tst_fail_") + table;
    // For "old.Id=3" this gives " when (old.Id=3)", placed straight after "for each row" in both
    // dialects.
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" when (%1)").arg(when);
    if (Current() == Engine::PostgreSQL) {
        // A PostgreSQL trigger can only call a function, so that has to exist first.
        Database().ExecuteDirect(QStringLiteral("create function %1() returns trigger language plpgsql as "
                                                "$$ begin raise exception 'table locked'; end $$")
                                     .arg(name));
        Database().ExecuteDirect(
            QStringLiteral("create trigger %1 before %2 on %3 for each row%4 execute function %1()")
                .arg(name, event, table, condition));
    } else {
        // abort undoes the failing statement but leaves the surrounding transaction open.
        Database().ExecuteDirect(QStringLiteral("create trigger %1 before %2 on %3 for each row%4 "
                                                "begin select raise(abort, 'table locked'); end")
                                     .arg(name, event, table, condition));
    }
}

void TestDb::StopFailing(const QString& table)
{
    const QString name = QStringLiteral("tst_fail_") + table;
    if (Current() == Engine::PostgreSQL) {
        // The trigger goes first, since PostgreSQL refuses to drop a function a trigger still
        // uses.
        Database().ExecuteDirect(QStringLiteral("drop trigger %1 on %2").arg(name, table));
        Database().ExecuteDirect(QStringLiteral("drop function %1()").arg(name));
    } else {
        Database().ExecuteDirect(QStringLiteral("drop trigger %1").arg(name));
    }
}

void TestDb::WriteElsewhere(const QString& loginId, const QString& table, int id, const QString& column,
                            const QVariant& value, const QString& code)
{
    TDatabase other;
    QString error;
    // QFAIL marks the test as failed and leaves this function only; the caller runs on.
    if (!other.TryConnect(CurrentConnectionString(), &error))
        QFAIL(qPrintable(error));
    // The session belongs to the whole process, so it is lent to loginId for the update and its
    // journal entry and then given back; the shop stays the same.
    const QString me = Session::LoginId();
    const int shop = Session::ShopId();
    Session::Set(loginId, shop);
    // The changed row and its journal entry become visible together at the commit.
    TTransaction tx(other);
    other.Execute(QStringLiteral("update %1 set %2=:Value where Id=:Id").arg(table, column),
                  {{"Value", value}, {"Id", id}});
    ChangeJournal::Record(other, table, id, ChangeJournal::TKind::Edit, code);
    tx.commit();
    Session::Set(me, shop);
}

void TestDb::SetReachable(bool reachable)
{
    const ConnectionString cs(g_conn);
    if (Current() == Engine::SQLite) {
        const QString file = cs.value(QStringLiteral("Data Source"));
        const QString away = file + QStringLiteral(".away");
        // Closed before the rename, because an open connection could go on using the moved file
        // or, on Windows, block the move.
        if (!reachable)
            Database().Close();
        QFile::rename(reachable ? away : file, reachable ? file : away);
        return;
    }
    // The server stays up for the other tests: only this database refuses connections.
    TDatabase admin;
    if (!admin.TryConnect(pgConn(QStringLiteral("postgres")), nullptr))
        return;
    admin.ExecuteDirect(QStringLiteral("alter database %1 with allow_connections %2")
                            .arg(cs.value(QStringLiteral("Initial Catalog")),
                                 reachable ? QStringLiteral("true") : QStringLiteral("false")));
    // Refusing connections leaves existing sessions alive, so the global one is closed here.
    // Making the database reachable again does not reconnect it.
    if (!reachable)
        Database().Close();
}

bool TestDb::PointConfigAtCurrent()
{
    TConfiger cfg;
    const ConnectionString cs(g_conn);
    if (Current() == Engine::SQLite) {
        cfg.providerIdx = 1;
        cfg.defaultCon = false;
        cfg.jetfile = cs.value(QStringLiteral("Data Source"));
    } else {
        cfg.providerIdx = 0;
        const QString source = cs.value(QStringLiteral("Data Source"));
        // "localhost,5433" gives server localhost and port 5433; without a comma the port becomes
        // 0.
        cfg.mssqlServer = source.section(QLatin1Char(','), 0, 0);
        cfg.mssqlPort = source.section(QLatin1Char(','), 1, 1).toInt();
        cfg.mssqlDb = cs.value(QStringLiteral("Initial Catalog"));
        cfg.mssqlUser = cs.value(QStringLiteral("User ID"));
    }
    return cfg.Save();
}

bool TestDb::PrepareProgramStart(bool upgradeOffered)
{
    if (!PointConfigAtCurrent())
        return false;
    const QString section = QStringLiteral("upgrade"), key = QStringLiteral("upgraded");
    IniFile ini(Paths::CfgIniPath());
    // "Never offered" is expressed by the absence of the key, not by a false value.
    if (upgradeOffered)
        ini.writeBool(section, key, true);
    else
        ini.deleteKey(section, key);
    return ini.save(true);
}

// Returns the failed tests of all runs plus one for each engine that could not be prepared, so
// zero means that everything ran and passed.
int TestDb::RunOnEngines(QObject* test, int argc, char** argv, Content content)
{
    LocalZone::Pin();
    Messages::setScripted(true);
    ModalHook::setStrict(true);
    // Sends the program folder to the temporary one, so that a configuration saved by a test lands
    // there.
    Paths::SetProgramFolderOverride(tmp().path());
    qputenv("PGSERVICEFILE", QFile::encodeName(tmp().filePath(QStringLiteral("pg_service.conf"))));
    const QList<Engine> engines = Engines();
    if (engines.isEmpty()) {
        QTextStream(stderr) << "AGENCY_TEST_ENGINES names no engine\n";
        return 1;
    }
    int failures = 0;
    for (Engine e : engines) {
        QTextStream(stdout) << "=== engine: " << EngineName(e) << " ===" << Qt::endl;
        QString error;
        const QString conn = CreateDatabase(e, &error);
        if (conn.isEmpty() || !Database().TryConnect(conn, &error)) {
            QTextStream(stderr) << "cannot prepare the " << EngineName(e) << " test database: " << error << Qt::endl;
            ++failures;
            continue;
        }
        // Set before the schema is built, so Current() already names the right engine if that step
        // asks.
        g_current = e;
        g_conn = conn;
        try {
            if (content != Empty)
                Schema::Create(Database(), content == Delivered);
        } catch (const AgencyError& ex) {
            QTextStream(stderr) << "cannot create the schema: " << ex.message() << Qt::endl;
            ++failures;
            Database().Close();
            continue;
        }
        QStringList args;
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        // The same test object serves every engine, so its members carry over from one run to the
        // next unless its init() resets them.
        failures += QTest::qExec(test, args);
        Database().Close();
    }
    // Comes after the loop, when the global connection is closed.
    DropDatabases();
    return failures;
}
