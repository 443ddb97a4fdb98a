// agency_gendb: fills a database of either engine with a large agency.
//   agency_gendb --engine sqlite --file big.db
//   agency_gendb --engine postgres --host H --port P --db NAME --user U
// The server password, when one is needed, comes from PGPASSWORD.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "bench/generator.h"
#include "core/configer.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/localzone.h"
#include "core/utils.h"

namespace {
// The stream is a local static, built on the first call and shared by the failure messages and the
// progress display. Everything written here goes to stderr, so stdout carries nothing but the
// result table.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Returns the exit code 1 as well as printing, so main can stop at any point with a single return
// statement. Qt::endl also flushes, so the text is out before the process ends.
int fail(const QString& text)
{
    err() << "agency_gendb: " << text << Qt::endl;
    return 1;
}

// Asks the catalog of the connected engine, since SQLite keeps its table list in sqlite_master and
// PostgreSQL in information_schema. The name is bound as a parameter and compared exactly, so pass
// it in lower case, the form PostgreSQL stores for unquoted names.
bool tableExists(TDatabase& db, const QString& name)
{
    if (db.engine() == Engine::SQLite)
        return VarToInt(
                   db.SelectValue(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:N"),
                                  {{QStringLiteral("N"), name}})) > 0;
    return VarToInt(db.SelectValue(QStringLiteral("select count(*) from information_schema.tables where table_name=:N"),
                                   {{QStringLiteral("N"), name}})) > 0;
}
}  // namespace

// Runs in a fixed order: parse and check the options, connect (creating the file or database when
// it is missing), compare the schema state with --append, fill, then print the timings. Bad
// numbers and dates are refused before any file or database is touched. Each failure ends with
// exit code 1 and a message on stderr.
int main(int argc, char** argv)
{
    LocalZone::Pin();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("agency_gendb"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Fills an agency database with generated houses, clients and their records."));
    p.addHelpOption();
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite or postgres"),
                                    QStringLiteral("name"), QStringLiteral("sqlite"));
    // Has no default, unlike the server options, so an omitted path reads as empty and is refused
    // in the sqlite branch.
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("SQLite database file"),
                                  QStringLiteral("path"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("server host or socket folder"),
                                  QStringLiteral("host"), QStringLiteral("localhost"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("n"),
                                  QStringLiteral("5432"));
    const QCommandLineOption dbName(QStringLiteral("db"), QStringLiteral("database name (created when missing)"),
                                    QStringLiteral("name"), QStringLiteral("agency_bench"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("server user"), QStringLiteral("name"),
                                  QStringLiteral("postgres"));
    const QCommandLineOption houses(QStringLiteral("houses"), QStringLiteral("houses"), QStringLiteral("n"),
                                    QStringLiteral("100000"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("clients"), QStringLiteral("n"),
                                     QStringLiteral("100000"));
    const QCommandLineOption visits(QStringLiteral("visits"), QStringLiteral("visits of houses and clients together"),
                                    QStringLiteral("n"), QStringLiteral("1000000"));
    const QCommandLineOption deals(QStringLiteral("deals"), QStringLiteral("deals"), QStringLiteral("n"),
                                   QStringLiteral("300000"));
    const QCommandLineOption changes(QStringLiteral("changes"), QStringLiteral("change-log rows of houses and clients"),
                                     QStringLiteral("n"), QStringLiteral("300000"));
    const QCommandLineOption events(QStringLiteral("events"), QStringLiteral("operation log entries"),
                                    QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption today(QStringLiteral("today"), QStringLiteral("last day of the history (yyyy-MM-dd)"),
                                   QStringLiteral("date"));
    const QCommandLineOption batch(QStringLiteral("rows-per-statement"), QStringLiteral("rows per insert statement"),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption append(QStringLiteral("append"),
                                    QStringLiteral("add to a database that already has the schema"));
    p.addOptions({engine, file, host, port, dbName, user, houses, clients, visits, deals, changes, events, seed, today,
                  batch, append});
    // Prints the help or reports an unknown option and then exits the process itself, so the code
    // below sees only options declared above.
    p.process(app);

    // Accepts 0 up to 2147483647. Text such as "1e6" or a larger number fails in toInt, while "-5"
    // parses but is turned down by the second test.
    auto number = [&](const QCommandLineOption& o, int* out) {
        bool ok = false;
        *out = p.value(o).toInt(&ok);
        return ok && *out >= 0;
    };
    // These start uninitialised, and the chain of checks stops at the first bad value, leaving the
    // later ones unset. They may be read only after the whole condition has passed.
    int nHouses, nClients, nVisits, nDeals, nChanges, nEvents, nBatch, nSeed;
    if (!number(houses, &nHouses) || !number(clients, &nClients) || !number(visits, &nVisits) ||
        !number(deals, &nDeals) || !number(changes, &nChanges) || !number(events, &nEvents) ||
        !number(batch, &nBatch) || !number(seed, &nSeed))
        return fail(QStringLiteral("sizes and seed must be whole numbers of at least 0"));

    BenchGenerator::Options options;
    options.createSchema = !p.isSet(append);
    options.rowsPerStatement = nBatch;
    // Without --today the default of the options object stays in force. A day that does not exist,
    // such as 30 February, gives an invalid date and is refused like a wrong format.
    if (p.isSet(today)) {
        options.today = QDate::fromString(p.value(today), kDateFormat);
        if (!options.today.isValid())
            return fail(QStringLiteral("--today wants yyyy-MM-dd"));
    }
    // The carriage return rewrites the same console line, and the trailing spaces wipe what a
    // longer earlier text left behind. The line break comes only when done reaches total, so the
    // next table starts on its own line. Without the explicit flush the unfinished line would stay
    // in the buffer.
    options.progress = [](const QString& table, qint64 done, qint64 total) {
        err() << "\r" << table << ": " << done << " / " << total << "      ";
        if (done == total)
            err() << Qt::endl;
        err().flush();
    };

    TDatabase db;
    QString error;
    if (p.value(engine) == QLatin1String("sqlite")) {
        const QString path = p.value(file);
        if (path.isEmpty())
            return fail(QStringLiteral("--file is required for sqlite"));
        // A new database starts as an empty file, which SQLite opens as a database without tables.
        // With --append a missing file is an error instead, as there would be nothing to add to.
        // An existing file is never opened for writing here, so its content is kept.
        if (!QFileInfo::exists(path)) {
            if (p.isSet(append))
                return fail(QStringLiteral("%1 does not exist").arg(path));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return fail(f.errorString());
        }
        if (!db.TryConnect(TConfiger::LocalConnectionString(path, TConfiger::LocalDbPassword()), &error))
            return fail(error);
    } else if (p.value(engine) == QLatin1String("postgres")) {
        // The name goes into a create statement, so only plain identifiers pass.
        const QString name = p.value(dbName);
        // One leading character plus up to 62 more gives 63, the longest identifier PostgreSQL
        // keeps by default. A name such as "my-db" is refused.
        if (!QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$")).match(name).hasMatch())
            return fail(QStringLiteral("--db must be a plain identifier"));
        const QString server = p.value(host) + QLatin1Char(',') + p.value(port);
        // Any failed connection leads to the creation attempt, not just a missing database. If the
        // server is unreachable, the second connection fails too and its error is the one
        // reported.
        if (!db.TryConnect(TConfiger::ServerConnectionString(server, name, p.value(user), QString()), &error)) {
            // A database can only be created from a session on another one, so this connects to
            // "postgres", which a server normally has from the start.
            TDatabase admin;
            if (!admin.TryConnect(
                    TConfiger::ServerConnectionString(server, QStringLiteral("postgres"), p.value(user), QString()),
                    &error))
                return fail(error);
            try {
                // PostgreSQL refuses this statement inside a transaction block, so do not wrap it
                // in one.
                admin.ExecuteDirect(QStringLiteral("create database %1").arg(name));
            } catch (const AgencyError& e) {
                return fail(e.message());
            }
            admin.Close();
            if (!db.TryConnect(TConfiger::ServerConnectionString(server, name, p.value(user), QString()), &error))
                return fail(error);
        }
    } else {
        return fail(QStringLiteral("--engine must be sqlite or postgres"));
    }

    try {
        // The house table stands for the whole schema. Work goes on only when exactly one holds:
        // the schema exists, or it is to be created. A fresh file without --append passes, and so
        // does a filled one with it.
        const bool hasSchema = tableExists(db, QStringLiteral("house"));
        if (hasSchema && options.createSchema)
            return fail(QStringLiteral("the database already holds the schema; use --append to add rows"));
        if (!hasSchema && !options.createSchema)
            return fail(QStringLiteral("the database has no schema to append to"));
        QElapsedTimer t;
        t.start();
        BenchGenerator::Sizes sizes = BenchGenerator::Sizes::Totals(nHouses, nClients, nVisits, nDeals, nChanges);
        // The operation log size is not among the arguments of Totals, so it has to be set before
        // Fill reads the sizes.
        sizes.events = nEvents;
        const auto filled = BenchGenerator::Fill(db, sizes, quint32(nSeed), options);
        QTextStream out(stdout);
        // A negative width aligns to the left, a positive one to the right. The rows below must
        // use the same widths to stay under these headings.
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QStringLiteral("table"), -16)
                   .arg(QStringLiteral("rows"), 10)
                   .arg(QStringLiteral("first Id"), 10)
                   .arg(QStringLiteral("seconds"), 9);
        for (const auto& f : filled)
            out << QStringLiteral("%1 %2 %3 %4\n")
                       .arg(f.table, -16)
                       .arg(f.rows, 10)
                       .arg(f.firstId, 10)
                       .arg(f.elapsedMs / 1000.0, 9, 'f', 1);
        // The width 31 spans the last three columns with their two spaces (10 + 1 + 10 + 1 + 9),
        // so the total ends under the seconds. The timer began after connecting and the schema
        // check, so neither is counted.
        out << QStringLiteral("%1 %2\n")
                   .arg(QStringLiteral("total seconds"), -16)
                   .arg(t.elapsed() / 1000.0, 31, 'f', 1);
    } catch (const AgencyError& e) {
        return fail(e.message());
    }
    return 0;
}
