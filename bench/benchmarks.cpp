/*
 * Measures the program's lists, searches, sorting, exports, imports, start-up and saving on a
 * generated database, and sets each figure beside a yardstick run in the same process.
 * RunBenchmarks makes one EngineRun per engine, which builds a large and a small database through
 * Databases, runs the chosen groups and appends rows and plans to a shared Result. The groups all
 * work through the one global Database() connection, so whichever database was connected last is
 * the one measured, and a group that switches it matters to those after it. An exception ends the
 * remaining groups of its engine only. FormatTable and FormatPlans then turn the Result into text.
 */
#include "bench/benchmarks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/agencyapp.h"
#include "bench/generator.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/datasetmodel.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/countset.h"
#include "data/dataexport.h"
#include "data/dataimport.h"
#include "data/houseset.h"
#include "data/schema.h"
#include "data/shopset.h"
#include "data/telindex.h"
#include "data/workbookreader.h"
#include "operations/eventmgr.h"
#include "operations/hintmgr.h"
#include "operations/registermgr.h"
#include "operations/sn.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/grids/gridexport.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/notices/eventreportfrm.h"
#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace AgencyBench {
namespace {

// Works from nanoseconds and keeps the fraction, so 1,500,000 ns is 1.5 ms. Whole milliseconds
// would turn many short measurements into 0 and spoil their ratios.
double elapsedMs(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A measurement and its yardstick, run in turns so that a change in the
// machine's load touches both alike; short ones get more rounds (up to
// four times as many, about two seconds in all).
std::pair<double, double> bestOfPair(int rounds, const std::function<void()>& ours,
                                     const std::function<void()>& yardstick)
{
    QElapsedTimer warm;
    warm.start();
    ours();
    yardstick();
    // The untimed first pass warms the caches for both sides and tells how long one pair takes.
    // The lower bound keeps the division below from running into zero.
    const double once = std::max(0.001, elapsedMs(warm));
    rounds = std::max(1, rounds);
    // With 3 rounds asked for, a pair of 100 ms would fit 20 times into two seconds and is cut to
    // 12, a pair of 250 ms runs 8 times, and a pair of one second, which fits twice, is raised to
    // 3.
    const int n = std::clamp(static_cast<int>(2000.0 / once), rounds, 4 * rounds);
    double a = 0, b = 0;
    for (int r = 0; r < n; ++r) {
        QElapsedTimer t;
        t.start();
        ours();
        const double x = elapsedMs(t);
        t.restart();
        yardstick();
        const double y = elapsedMs(t);
        // The smallest time counts, since other load on the machine can only make a run longer.
        // The first round sets the value because 0 as a start would win every comparison.
        a = r == 0 ? x : std::min(a, x);
        b = r == 0 ? y : std::min(b, y);
    }
    return {a, b};
}

// Takes its values by copy because it sorts them. An odd count gives the middle value (3, 1, 2
// gives 2), an even one the mean of the two middle ones (1, 2, 3, 4 gives 2.5), and no values give
// 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The yardstick of a list or search: the same statement with the same
// values, fetched forward-only, every column of every row read through the
// driver.
qint64 rawFetch(const QString& sql, const TDBParameters& params)
{
    // Goes through Database().Select like the program's own statements, so the comparison leaves
    // out only the record set built on top of it.
    QSqlQuery q = Database().Select(sql, params);
    const int cols = q.record().count();
    qint64 n = 0;
    while (q.next()) {
        for (int c = 0; c < cols; ++c) {
            const QVariant v = q.value(c);
            // Counting the values that are not Null gives the loop a result that depends on each
            // value fetched.
            n += v.isNull() ? 0 : 1;
        }
    }
    q.finish();
    return n;
}

// The floor of a list load: the same statement through the engine's own C
// library, every value of every row read (text as the engine hands it over).
qint64 cFetch(const QString& sql, const TDBParameters& params)
{
    QStringList names;
    // names receives the parameter names in the order of their marks. Both libraries bind by
    // position, so values must end up in exactly this order and length.
    const QString text = SqlDialect::Positional(Database().Rewrite(sql), &names);
    if (!names.isEmpty() && params.isEmpty())
        throw AgencyError(QStringLiteral("no values for the statement"));
    QVariantList values;
    // One value is looked up per mark, so a name used twice in the statement is added twice. The
    // search ignores case and stops at the first parameter of that name.
    for (const QString& n : names)
        for (const TDBParameter& p : params)
            if (p.Name.compare(n, Qt::CaseInsensitive) == 0) {
                values << Database().BindValue(p.Value);
                break;
            }
    // The driver hands out its native connection as a pointer wrapped in a QVariant, hence the
    // cast to a pointer to that pointer. The connection still belongs to Qt and must not be closed
    // here.
    const QVariant h = Database().handle().driver()->handle();
    qint64 n = 0;
    if (Database().engine() == Engine::SQLite) {
        sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
        sqlite3_stmt* st = nullptr;
        // The length is given in bytes, and a UTF-16 unit has two, so the text size is doubled.
        if (sqlite3_prepare16_v2(db, text.utf16(), int(text.size() * 2), &st, nullptr) != SQLITE_OK)
            throw AgencyError(QString::fromUtf8(sqlite3_errmsg(db)));
        for (int i = 0; i < values.size(); ++i) {
            // v lives for one pass of the loop only. SQLITE_TRANSIENT makes SQLite take its own
            // copy, which it needs when the statement is stepped later.
            const QString v = values[i].toString();
            if (values[i].typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, values[i].toDouble());
            else if (values[i].typeId() == QMetaType::Int || values[i].typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, values[i].toLongLong());
            else
                sqlite3_bind_text16(st, i + 1, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
        }
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c)
                switch (sqlite3_column_type(st, c)) {
                // Each value is read in the type SQLite stored it in, so no conversion is added to
                // the floor. Adding to n makes the result depend on the values.
                case SQLITE_INTEGER:
                    n += sqlite3_column_int64(st, c) != 0;
                    break;
                case SQLITE_FLOAT:
                    n += sqlite3_column_double(st, c) != 0;
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    // The byte count is asked for in UTF-16 like the text itself, so both calls
                    // work on the same form of the value.
                    n += sqlite3_column_bytes16(st, c) + (sqlite3_column_text16(st, c) != nullptr);
                }
        // The statement has to be released before returning, since the connection goes on being
        // used by the rest of the run.
        sqlite3_finalize(st);
        return n;
    }
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());  // "pg_conn*"
    QString numbered;
    int k = 0;
    // libpq wants numbered marks, so "a=? and b=?" becomes "a=$1 and b=$2". Question marks are
    // replaced wherever they stand, so the statement must not hold one inside a quoted text.
    for (const QChar c : text)
        numbered += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++k) : QString(c);
    std::vector<QByteArray> bytes;
    std::vector<const char*> ptrs;
    for (const QVariant& v : values)
        bytes.push_back(v.toString().toUtf8());
    // ptrs points into the buffers of bytes, so bytes must stay alive and unchanged until
    // PQexecParams has returned.
    for (const QByteArray& b : bytes)
        ptrs.push_back(b.constData());
    // No types are passed, so the server works them out from the statement. Text parameters end at
    // their zero byte and need no lengths, and the final 0 asks for the result as text.
    PGresult* r = PQexecParams(conn, numbered.toUtf8().constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr,
                               nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message belongs to the result r, so it is copied into a QString before PQclear frees
        // it.
        const QString e = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        throw AgencyError(e);
    }
    // PQexecParams has already brought the whole result into memory; the loop then looks at the
    // length and first byte of each value that is not Null.
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < cols; ++c)
            n += PQgetisnull(r, row, c) ? 0 : PQgetlength(r, row, c) + (*PQgetvalue(r, row, c) != 0);
    PQclear(r);
    return n;
}

// A value as a literal, for showing a plan only: the values are the
// benchmark's own, never user input, and EXPLAIN cannot be prepared on
// PostgreSQL.
QString literal(const QVariant& bound)
{
    if (bound.isNull())
        return QStringLiteral("NULL");
    switch (bound.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(bound.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough to bring back exactly the same double, so the plan is
        // made for the value that was measured.
        return QString::number(bound.toDouble(), 'g', 17);
    default: {
        QString s = bound.toString();
        // A quote inside the text is doubled, so O'Neil becomes 'O''Neil' and does not end the
        // literal early.
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Replaces each :name in the rewritten statement by its value as a literal and asks the engine for
// the plan. With Code set to the text 01, "Code=:Code and Note='a:b'" becomes "Code='01' and
// Note='a:b'", the quoted colon being left alone.
QStringList explain(const QString& sql, const TDBParameters& params)
{
    const QString text = Database().Rewrite(sql);
    QString out;
    for (int i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text is copied as it stands. A doubled quote needs no special case: 'a''b' is
            // copied as 'a' and then as 'b', which joins up to the same text. A quote without an
            // end takes the rest of the statement.
            const int end = text.indexOf(QLatin1Char('\''), i + 1);
            const int stop = end < 0 ? text.size() : end + 1;
            out += text.mid(i, stop - i);
            i = stop;
            continue;
        }
        // A PostgreSQL cast such as x::text must not be taken for a parameter. Its first colon is
        // followed by no letter and its second has a colon before it, so both are copied.
        if (c == QLatin1Char(':') && i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == '_') &&
            !(i > 0 && text[i - 1] == QLatin1Char(':'))) {
            int e = i + 1;
            while (e < text.size() && (text[e].isLetterOrNumber() || text[e] == QLatin1Char('_')))
                ++e;
            const QString name = text.mid(i + 1, e - i - 1);
            // A name without a matching parameter leaves v null, and literal() then writes NULL.
            QVariant v;
            for (const auto& p : params)
                if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                    v = Database().BindValue(p.Value);
            out += literal(v);
            i = e;
            continue;
        }
        out += c;
        ++i;
    }
    const bool lite = Database().engine() == Engine::SQLite;
    // The text has been rewritten for the engine already, so the query goes straight to the
    // connection and not through Database() again.
    QSqlQuery q(Database().handle());
    QStringList lines;
    // A failed EXPLAIN becomes a line of the plan in place of an exception, so a missing plan does
    // not cost the engine its remaining measurements.
    if (!q.exec((lite ? QStringLiteral("explain query plan ") : QStringLiteral("explain ")) + out))
        return {QStringLiteral("(no plan: %1)").arg(q.lastError().text())};
    // SQLite puts the readable step in the fourth column of its answer, PostgreSQL a line of the
    // plan in its only one.
    while (q.next())
        lines << (lite ? q.value(3).toString() : q.value(0).toString());
    return lines;
}

// Server and port are joined as "host,port", with 5432 when no port is given. writeProgramFolder
// takes the same text apart at the comma, so the two must change together.
QString pgServer(const Config& c)
{
    return c.pgHost + QLatin1Char(',') + (c.pgPort.isEmpty() ? QStringLiteral("5432") : c.pgPort);
}

// One engine's pair of databases: the large one and one with only the
// delivered data.
class Databases {
public:
    Databases(const Config& c, const QString& engine) : m_c(c), m_engine(engine)
    {
        if (engine == QLatin1String("sqlite")) {
            if (!m_dir.isValid())
                throw AgencyError(QStringLiteral("no temporary folder"));
            m_large = TConfiger::LocalConnectionString(m_dir.filePath(QStringLiteral("large.db")),
                                                       TConfiger::LocalDbPassword());
            m_empty = TConfiger::LocalConnectionString(m_dir.filePath(QStringLiteral("empty.db")),
                                                       TConfiger::LocalDbPassword());
            // A file of no length is a valid empty SQLite database, so creating the files is
            // enough before the first connection fills them.
            for (const char* f : {"large.db", "empty.db"}) {
                QFile file(m_dir.filePath(QString::fromLatin1(f)));
                if (!file.open(QIODevice::WriteOnly))
                    throw AgencyError(file.errorString());
            }
        } else {
            if (c.pgHost.isEmpty())
                throw AgencyError(QStringLiteral("no PostgreSQL server given (AGENCY_TEST_PGHOST or --host)"));
            // The process id keeps two runs on one server apart, for instance
            // agency_bench_4711_large and agency_bench_4711_empty. A database left by an earlier
            // process of the same number is dropped first.
            const QString stem = QStringLiteral("agency_bench_%1").arg(QCoreApplication::applicationPid());
            admin([&](TDatabase& a) {
                for (const QString& suffix : {QStringLiteral("_large"), QStringLiteral("_empty")}) {
                    a.ExecuteDirect(QStringLiteral("drop database if exists %1").arg(stem + suffix));
                    a.ExecuteDirect(QStringLiteral("create database %1").arg(stem + suffix));
                    // The order matters: the large name is entry 0 and the empty one entry 1, as
                    // read just below. The destructor drops what stands in this list.
                    m_pgNames << stem + suffix;
                }
            });
            m_large = TConfiger::ServerConnectionString(pgServer(c), m_pgNames[0], c.pgUser, QString());
            m_empty = TConfiger::ServerConnectionString(pgServer(c), m_pgNames[1], c.pgUser, QString());
        }
    }
    ~Databases()
    {
        // PostgreSQL refuses to drop a database that still has connections, so the shared one is
        // closed first.
        Database().Close();
        if (m_pgNames.isEmpty())
            return;
        // An exception that left the destructor would end the program, above all when another one
        // is already on its way up.
        try {
            admin([&](TDatabase& a) {
                for (const QString& name : m_pgNames)
                    a.ExecuteDirect(QStringLiteral("drop database if exists %1").arg(name));
            });
        } catch (...) {
            // a database left behind dies with the throwaway cluster
        }
    }
    void UseLarge() { use(m_large); }
    void UseEmpty() { use(m_empty); }
    QString Large() const { return m_large; }
    QString Empty() const { return m_empty; }
    QString Folder() const { return m_dir.path(); }

private:
    // Points the global connection at another database. The old connection is closed first, and a
    // failure throws, so no group goes on measuring without a database.
    void use(const QString& conn)
    {
        Database().Close();
        QString error;
        if (!Database().TryConnect(conn, &error))
            throw AgencyError(error);
    }
    // Runs fn on a connection of its own to the server's "postgres" database, because a database
    // cannot be dropped by a session that is connected to it. The global Database() is left as it
    // is.
    void admin(const std::function<void(TDatabase&)>& fn)
    {
        TDatabase a;
        QString error;
        if (!a.TryConnect(
                TConfiger::ServerConnectionString(pgServer(m_c), QStringLiteral("postgres"), m_c.pgUser, QString()),
                &error))
            throw AgencyError(error);
        fn(a);
    }
    const Config& m_c;
    QString m_engine;
    // Made for both engines: it holds the SQLite files, and on PostgreSQL still the program
    // folders and service file of withProgramFolders.
    QTemporaryDir m_dir;
    QString m_large, m_empty;
    QStringList m_pgNames;
};

// All measurements of one engine. Each group opens its own record sets, times the program's way
// and a yardstick, and hands both to add(). The rows go straight into the shared Result, so what
// was measured before an exception still reaches the table.
class EngineRun {
public:
    EngineRun(const Config& c, const QString& engine, Result& out) : m_c(c), m_engine(engine), m_out(out) {}

    void Run()
    {
        // A local object, so the databases are removed when the run ends, by an exception as well.
        Databases dbs(m_c, m_engine);
        say(QStringLiteral("[%1] filling the large database").arg(m_engine));
        dbs.UseLarge();
        BenchGenerator::Options opt;
        QString lastTable;
        opt.progress = [this, &lastTable](const QString& table, qint64 done, qint64 total) {
            // Logs a table once, when its last row is done; a second final call for the same table
            // prints nothing.
            if (done == total && table != lastTable)
                say(QStringLiteral("[%1]   %2: %3 rows").arg(m_engine, table).arg(total));
            if (done == total)
                lastTable = table;
        };
        BenchGenerator::Sizes sizes = BenchGenerator::Sizes::Totals(m_c.houses, m_c.clients, m_c.visits, m_c.deals,
                                                                    m_c.changes);
        sizes.events = m_c.events;
        BenchGenerator::Fill(Database(), sizes, m_c.seed, opt);
        dbs.UseEmpty();
        Schema::Create(Database(), true);

        dbs.UseLarge();
        // The shop list and the signed-in user are global state that the program sets up at login,
        // so they are set by hand here before any record set is opened.
        SharedShopSet().OpenAll();
        Session::Set(QStringLiteral("sa"), 0);
        // By the numbers of the table, in the order they run.
        const std::pair<int, std::function<void()>> groups[] = {{1, [this] { lists(); }},
                                                                {2, [this] { searches(); }},
                                                                {3, [this] { sorting(); }},
                                                                {4, [this] { scrolling(); }},
                                                                {6, [this] { memory(); }},
                                                                {8, [this] { exports(); }},
                                                                {10, [this] { counting(); }},
                                                                {9, [this] { importing(); }},
                                                                {11, [this] { logDelete(); }},
                                                                {7, [this, &dbs] { startup(dbs); }},
                                                                {12, [this, &dbs] { firstScreens(dbs); }},
                                                                {5, [this, &dbs] { saving(dbs); }}};
        // --only picks groups but does not reorder them, so "9,10" runs 10 first. Saving has to
        // stay last: it adds houses to the large database and clears the house table of the small
        // one, and firstScreens waits for painted house rows in both.
        for (const auto& [group, run] : groups)
            if (m_c.only.isEmpty() || m_c.only.contains(group))
                run();
    }

private:
    void say(const QString& s) const
    {
        if (m_c.log)
            m_c.log(s);
    }
    // Logs a figure and keeps it as a row. The item must start with its group number, which
    // FormatTable sorts by, and be worded alike on both engines, since it is what joins their
    // columns. A goal of 0 means there is none.
    void add(const QString& item, const QString& against, double value, double yardstick, double goal,
             const QString& note = {})
    {
        Row r{m_engine, item, against, value, yardstick, goal, note};
        say(QStringLiteral("[%1] %2: %3 against %4 -> %5 (%6)")
                .arg(m_engine, item)
                .arg(value, 0, 'f', 3)
                .arg(yardstick, 0, 'f', 3)
                .arg(r.ratio(), 0, 'f', 2)
                .arg(note));
        m_out.rows << r;
    }
    // The statement is explained on the current connection, so this has to be called while the
    // measured database is still connected.
    void plan(const QString& item, const QString& sql, const TDBParameters& params)
    {
        m_out.plans << Plan{m_engine, item, explain(sql, params)};
    }

    // A record-set statement against the same statement run raw.
    template <class S>
    void statement(const QString& item, double goal, S& set, const std::function<int()>& open, bool withPlan)
    {
        // The set is opened once before timing because its statement and parameters can only be
        // read after it has run. The open function must work on this same set, or the yardstick
        // would time something else.
        const int rows = open();
        const QString sql = set.SqlText();
        const TDBParameters params = set.LastParams();
        const auto [ours, raw] = bestOfPair(
            m_c.rounds, [&] { open(); }, [&] { rawFetch(sql, params); });
        add(item, QStringLiteral("raw statement"), ours, raw, goal, QStringLiteral("%1 rows").arg(rows));
        if (withPlan)
            plan(item, sql, params);
    }

    // The check before a registration, from the telephone text to the
    // earlier records, against its statement run raw.
    void telLookup(const QString& item, const QString& table, const QString& houseName)
    {
        // The number comes from the newest record of the table, so the lookup works on a telephone
        // text as the data really holds it.
        const QString tel = VarToStr(Database().SelectValue(
            QStringLiteral("select LinkTel from %1 where Id=(select max(Id) from %1)").arg(table)));
        const QStringList numbers = TelIndex::Numbers(tel);
        const QString sql = TelIndex::FindSql(table, int(numbers.size()), !houseName.isEmpty());
        TDBParameters params;
        // The parameters are named T0, T1 and so on, one for each number, and have to fit the
        // names in the statement from TelIndex::FindSql, which is built for the same count.
        for (int i = 0; i < numbers.size(); ++i)
            params.append({QStringLiteral("T%1").arg(i), numbers[i]});
        if (!houseName.isEmpty())
            params.append({QStringLiteral("HouseName"), houseName});
        const qsizetype rows = TelIndex::Find(table, numbers, houseName).size();
        // Our side splits the telephone text anew in each run, as part of the check; the yardstick
        // gets the numbers ready split.
        const auto [ours, raw] = bestOfPair(
            m_c.rounds, [&] { TelIndex::Find(table, TelIndex::Numbers(tel), houseName); },
            [&] { rawFetch(sql, params); });
        add(item, QStringLiteral("raw statement"), ours, raw, 1.2, QStringLiteral("%1 rows").arg(rows));
        plan(item, sql, params);
    }

    // Opening a list: the load and the first screen of every column, the
    // calculated and lookup ones included.
    static void firstScreen(TDataSet* ds)
    {
        // Forty rows stand for a screen, fewer when the list is shorter. The texts are thrown
        // away, as only the work of making them is wanted.
        const int n = std::min(40, ds->RecordCount());
        for (int r = 0; r < n; ++r)
            for (int f = 0; f < ds->FieldCount(); ++f)
                ds->Field(f)->DisplayTextAt(r);
    }

    // Opening both full lists with blank criteria, the first screen's texts included. The broad
    // search in between leaves the screen out and compares the load alone with the C library.
    void lists()
    {
        THouseSet houses;
        statement(
            QStringLiteral("1 house list open"), 1.5, houses,
            [&] {
                houses.Find(THouseCriteria{});
                firstScreen(houses.DataSet());
                return houses.DataSet()->RecordCount();
            },
            false);
        // The broad search ("全部") to the complete list, against the C library.
        const int rows = houses.Find(THouseCriteria{});
        // The statement and its values are taken from the search just made, so the C library runs
        // exactly what Find ran.
        const QString sql = houses.SqlText();
        const TDBParameters params = houses.LastParams();
        const auto [ours, floor] = bestOfPair(
            m_c.rounds, [&] { houses.Find(THouseCriteria{}); }, [&] { cFetch(sql, params); });
        add(QStringLiteral("1 broad house search, whole list loaded"), QStringLiteral("same statement, C library"),
            ours, floor, 1.3, QStringLiteral("%1 rows").arg(rows));
        TClientSet clients;
        statement(
            QStringLiteral("1 client list open"), 1.5, clients,
            [&] {
                clients.Find(TClientCriteria{});
                firstScreen(clients.DataSet());
                return clients.DataSet()->RecordCount();
            },
            false);
    }

    // Each search is timed against its own statement and its plan is kept. Values that must occur
    // in the data are read from row 1 of the generated tables, since a fixed word might match
    // nothing and make the search look cheap.
    void searches()
    {
        // Criteria as staff would enter them, with values the data holds.
        const QString district = VarToStr(
            Database().SelectValue(QStringLiteral("select District from house where Id=1")));
        const QString handman = VarToStr(
            Database().SelectValue(QStringLiteral("select Handman from housevisits where Id=1")));
        THouseSet houses;
        THouseCriteria quick;
        quick.DealType = QStringLiteral("出售");
        quick.Room = 3;
        quick.AreaFrom = 80;
        quick.AreaTo = 120;
        quick.FundFrom = 50;
        quick.FundTo = 150;
        statement(
            QStringLiteral("2 house quick search"), 1.2, houses, [&] { return houses.Find(quick); }, true);
        THouseCriteria code;
        code.Code = QStringLiteral("01");
        statement(
            QStringLiteral("2 house quick search by code"), 1.2, houses, [&] { return houses.Find(code); }, true);
        THouseCriteria advanced;
        advanced.DealType = QStringLiteral("出租");
        advanced.District = district;
        advanced.BillFrom = QDate::currentDate().addYears(-1);
        advanced.VisitHandman = handman;
        statement(
            QStringLiteral("2 house advanced search"), 1.2, houses, [&] { return houses.Find(advanced); }, true);
        // Latin letters in the name box: the name and its pinyin initials.
        THouseCriteria initials;
        // Takes the first word of the stored initials and its first two letters, so "abcd ef"
        // becomes "ab".
        initials.HouseName = VarToStr(
                                 Database().SelectValue(QStringLiteral("select HouseNamePy from house where Id=1")))
                                 .section(QLatin1Char(' '), 0, 0)
                                 .left(2);
        statement(
            QStringLiteral("2 house search by initials"), 1.2, houses, [&] { return houses.Find(initials); }, true);
        statement(
            QStringLiteral("2 houses matching a client"), 1.2, houses,
            [&] { return houses.MatchForClient(2, 3, 70, 110, 500000, 1500000); }, true);

        TClientSet clients;
        TClientCriteria cq;
        cq.DealType = QStringLiteral("求购");
        cq.Rooms = 3;
        cq.Area = 90;
        cq.Price = 1000000;
        statement(
            QStringLiteral("2 client quick search"), 1.2, clients, [&] { return clients.Find(cq); }, true);
        TClientCriteria byInitials;
        byInitials.Linkman = VarToStr(Database().SelectValue(QStringLiteral("select LinkmanPy from client where Id=1")))
                                 .section(QLatin1Char(' '), 0, 0)
                                 .left(2);
        statement(
            QStringLiteral("2 client search by initials"), 1.2, clients, [&] { return clients.Find(byInitials); },
            true);
        statement(
            QStringLiteral("2 clients matching a house"), 1.2, clients,
            [&] { return clients.MatchForHouse(3, 95, 1000000, 3000); }, true);

        // The empty last argument leaves the house name out of the statement. The owner check
        // below passes one, read from the same newest house as the telephone text, so both belong
        // to one record.
        telLookup(QStringLiteral("2 client phone registered before"), QStringLiteral("client"), {});
        telLookup(QStringLiteral("2 owner phone registered before"), QStringLiteral("house"),
                  VarToStr(Database().SelectValue(
                      QStringLiteral("select HouseName from house where Id=(select max(Id) from house)"))));

        THouseVisitHintSet hv;
        statement(
            QStringLiteral("2 house visit reminders"), 1.2, hv, [&] { return hv.OpenDue(); }, true);
        THouseDealHintSet dh;
        statement(
            QStringLiteral("2 deal reminders"), 1.2, dh, [&] { return dh.OpenDue(); }, true);
        TClientVisitHintSet cv;
        statement(
            QStringLiteral("2 client visit reminders"), 1.2, cv, [&] { return cv.OpenDue(); }, true);
    }

    // Sorting a loaded list by one column against std::sort on the bare values of that column, for
    // a text, a number and a date.
    void sorting()
    {
        THouseSet houses;
        houses.Find(THouseCriteria{});
        TDataSet* ds = houses.DataSet();
        TDataSetModel model(ds);  // a header click sorts under a bound grid
        const int n = ds->RecordCount();
        auto sortBy = [&](const QString& item, const QString& column, auto extract) {
            TField* f = ds->FieldByName(column);
            using T = decltype(extract(f, 0));
            // The values are taken out while the list is still unsorted, so the yardstick starts
            // from the same order as the list does.
            std::vector<T> column0;
            column0.reserve(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                column0.push_back(extract(f, r));
            // The copy of the column is made outside the yardstick's clock.
            std::vector<T> v;
            QElapsedTimer t;
            double raw = 0, ours = 0;
            // One sort ahead of the clock, as a warm-up before the counted rounds.
            ds->SetSort(column);
            // Sorting is short, so it gets three times the rounds asked for and at least 3: with 3
            // rounds it runs 9 times.
            for (int r = 0; r < std::max(3, 3 * m_c.rounds); ++r) {
                // A fresh copy for each round; sorting the sorted result of the last round would
                // be a different and often cheaper job.
                v = column0;
                t.start();
                std::sort(v.begin(), v.end());
                const double y = elapsedMs(t);
                // The sort is taken off before the clock starts, so the timed call has the whole
                // work to do again.
                ds->SetSort(QString());
                t.start();
                ds->SetSort(column);
                const double x = elapsedMs(t);
                raw = r == 0 ? y : std::min(raw, y);
                ours = r == 0 ? x : std::min(ours, x);
            }
            // Leaves the list unsorted for the next column, whose values are read in the order
            // they then have.
            ds->SetSort(QString());
            add(item, QStringLiteral("std::sort of the column"), ours, raw, 2.0, QStringLiteral("%1 rows").arg(n));
        };
        sortBy(QStringLiteral("3 sort by text (Code)"), QStringLiteral("Code"),
               [](TField* f, int r) { return f->ValueAt(r).toString(); });
        sortBy(QStringLiteral("3 sort by number (BuildArea)"), QStringLiteral("BuildArea"),
               [](TField* f, int r) { return f->ValueAt(r).toDouble(); });
        // Dates against their extracted 64-bit keys (day and time of day), not QDateTime.
        sortBy(QStringLiteral("3 sort by date (BillTime)"), QStringLiteral("BillTime"), [](TField* f, int r) {
            // The key is the day number times the milliseconds of a day plus the time of day, so
            // one second past midnight on day 2460000 is 2460000 * 86400000 + 1000. An invalid
            // date gets the smallest number and sorts before all real ones.
            const QDateTime dt = f->ValueAt(r).toDateTime();
            return dt.isValid() ? dt.date().toJulianDay() * qint64(86400000) + dt.time().msecsSinceStartOfDay()
                                : std::numeric_limits<qint64>::min();
        });
    }

    // Pages through the house grid and compares how often the view asks the model for data with
    // the number of cells in sight. This is a count and not a time, so it does not depend on the
    // machine's speed, and no goal is set.
    void scrolling()
    {
        THouseSet houses;
        houses.Find(THouseCriteria{});
        TDataSetModel model(houses.DataSet());
        QTableView view;
        view.setModel(&model);
        view.resize(1280, 800);
        view.show();
        // Showing and laying out the view needs events; only then does the scroll bar have its
        // range, on which the end of the loop depends.
        QCoreApplication::processEvents();
        QScrollBar* bar = view.verticalScrollBar();
        int pages = 0;
        quint64 calls = 0;
        double cells = 0;
        QElapsedTimer t;
        t.start();
        for (;;) {
            // The counter is read right before and after the repaint, which paints at once, so
            // calls made by scrolling or by the position lookups are left out.
            const quint64 before = model.dataCalls();
            view.viewport()->repaint();
            calls += model.dataCalls() - before;
            const int top = view.rowAt(0);
            // rowAt gives -1 below the last row, as in a list shorter than the view; the last row
            // is then the lower edge. The right edge is found the same way.
            int bottom = view.rowAt(view.viewport()->height() - 1);
            if (bottom < 0)
                bottom = model.rowCount() - 1;
            int right = view.columnAt(view.viewport()->width() - 1);
            if (right < 0)
                right = model.columnCount() - 1;
            // Rows 10 to 35 in columns 0 to 11 count as 26 * 12 = 312 cells. An empty list has no
            // top row and adds none.
            if (top >= 0)
                cells += double(bottom - top + 1) * double(right - view.columnAt(0) + 1);
            ++pages;
            // The test comes after the page has been counted, so the last page is included and an
            // empty list still counts as one. pages is therefore at least 1 in the divisions
            // below.
            if (bar->value() >= bar->maximum())
                break;
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
        say(QStringLiteral("[%1] scrolled %2 pages in %3 ms").arg(m_engine).arg(pages).arg(elapsedMs(t), 0, 'f', 0));
        add(QStringLiteral("4 scroll house grid, model calls per page"), QStringLiteral("visible cells per page"),
            double(calls) / pages, cells / pages, 0, QStringLiteral("%1 pages").arg(pages));
    }

    // Resident memory in bytes: now, or the peak since the last reset.
    static double residentBytes(bool peak)
    {
        // This file exists on Linux; where it cannot be opened the result is 0.
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // A line such as "VmRSS:   2048 kB" loses its key and the blanks, its first word gives
        // 2048, and times 1024 that is 2097152 bytes.
        const QByteArray key = peak ? "VmHWM:" : "VmRSS:";
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() * 1024;
        return 0;
    }
    // How far resident memory rose above where it stood while fn ran.
    static double peakGrowth(const std::function<void()>& fn)
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");  // the peak starts again from here
        // QFile may hold the write in its buffer until it is closed, so the close has to come
        // before the memory is read and fn runs.
        reset.close();
        const double before = residentBytes(false);
        fn();
        // Cut off at 0, so a peak that cannot be read gives no negative growth.
        return std::max(0.0, residentBytes(true) - before);
    }

    // The whole house list through the exports as the grid's commands run
    // them (progress dialog included), against writing the same bytes raw,
    // or for the workbook the same cells through libxlsxwriter alone; the
    // peak memory growth of each export stands in the note.
    void exports()
    {
        THouseSet houses;
        houses.Find(THouseCriteria{});
        TGridExportSource src;
        src.DataSet = houses.DataSet();
        // Takes the visible columns and leaves out blobs. Captions and Fields grow together, so
        // the same index means the same column in both.
        for (int i = 0; i < src.DataSet->FieldCount(); ++i) {
            TField* f = src.DataSet->Field(i);
            if (f->Visible() && f->Kind() != TFieldKind::Blob) {
                src.Captions << f->DisplayLabel();
                src.Fields << f;
            }
        }
        // Only the parent of the progress dialogs; it is not shown itself.
        QWidget window;
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("export"));
        const QString raw = dir.filePath(QStringLiteral("raw"));
        auto rawWrite = [&](const QByteArray& bytes) {
            QFile f(raw);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        // The same bytes the way the export keeps its file: a save file,
        // flushed to the disk and put in place.
        auto savedWrite = [&](const QByteArray& bytes) {
            // QSaveFile writes to a temporary file beside the target, and commit puts it in place.
            // Without the commit the data would be thrown away.
            QSaveFile f(raw);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(bytes);
                f.commit();
            }
        };
        auto fileSize = [](const QString& path) { return QFileInfo(path).size() / 1048576.0; };
        auto bytesOf = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto mb = [](double bytes) { return QString::number(bytes / 1048576.0, 'f', 0); };
        // The dialog is made inside the lambda, so building it and taking it down count in each
        // timed run.
        auto csvExport = [&] {
            TExportProgressDialog progress(&window, QStringLiteral("正在导出..."));
            TDataExport::Write(out + QStringLiteral(".csv"), TDataExport::Csv, src.DataSet, src.Fields, src.Captions,
                               progress.Progress());
        };
        auto htmlExport = [&] {
            TExportProgressDialog progress(&window, QStringLiteral("正在导出到网页文件..."));
            TGridExport::WriteHtml(out + QStringLiteral(".html"), src, progress.Progress());
        };
        auto xlsxExport = [&] {
            TExportProgressDialog progress(&window, QStringLiteral("正在导出到Excel文档..."));
            TGridExport::WriteXlsx(out + QStringLiteral(".xlsx"), src, progress.Progress());
        };
        // The peak is taken from the very first export. Memory freed by one run often stays with
        // the process, so a later run would show less growth. This run also writes the file that
        // is read back below.
        const double csvPeak = peakGrowth(csvExport);
        {
            // The block lets go of this copy of the file before the memory of the HTML export is
            // measured.
            const QByteArray csv = bytesOf(out + QStringLiteral(".csv"));
            const auto [c, cr] = bestOfPair(m_c.rounds, csvExport, [&] { rawWrite(csv); });
            add(QStringLiteral("8 house list to CSV"), QStringLiteral("same bytes written raw"), c, cr, 0,
                QStringLiteral("%1 MB, peak memory +%2 MB").arg(csv.size() / 1048576.0, 0, 'f', 1).arg(mb(csvPeak)));
            // The plain write above has no goal because it may end in the system's cache; this
            // fairer pairing, with a synced file on both sides, carries the goal of 1.5.
            const auto [cs, crs] = bestOfPair(m_c.rounds, csvExport, [&] { savedWrite(csv); });
            add(QStringLiteral("8 house list to CSV, file synced"), QStringLiteral("same bytes, synced save file"), cs,
                crs, 1.5,
                QStringLiteral("%1 MB, peak memory +%2 MB").arg(csv.size() / 1048576.0, 0, 'f', 1).arg(mb(csvPeak)));
        }
        const double htmlPeak = peakGrowth(htmlExport);
        {
            const QByteArray html = bytesOf(out + QStringLiteral(".html"));
            const auto [h, hr] = bestOfPair(m_c.rounds, htmlExport, [&] { rawWrite(html); });
            add(QStringLiteral("8 house list to HTML"), QStringLiteral("same bytes written raw"), h, hr, 0,
                QStringLiteral("%1 rows, %2 MB, peak memory +%3 MB")
                    .arg(src.DataSet->RecordCount())
                    .arg(html.size() / 1048576.0, 0, 'f', 1)
                    .arg(mb(htmlPeak)));
            const auto [hs, hrs] = bestOfPair(m_c.rounds, htmlExport, [&] { savedWrite(html); });
            add(QStringLiteral("8 house list to HTML, file synced"), QStringLiteral("same bytes, synced save file"), hs,
                hrs, 1.5,
                QStringLiteral("%1 MB, peak memory +%2 MB").arg(html.size() / 1048576.0, 0, 'f', 1).arg(mb(htmlPeak)));
        }
        const double xlsxPeak = peakGrowth(xlsxExport);
        // The same cells, as UTF-8 made beforehand, through the library in
        // the same mode.
        std::vector<QByteArray> cells;
        const int rows = src.DataSet->RecordCount(), cols = int(src.Fields.size());
        // The cells lie row after row: with 10 columns, row 2 starts at index 20. The library loop
        // below reads them back in the same order with a running index.
        cells.reserve(size_t(rows) * size_t(cols));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                cells.push_back(src.CellText(r, c).toUtf8());
        auto library = [&] {
            lxw_workbook_options options{};
            // In this mode the library writes a row out as soon as a later one begins, so the
            // cells must come row by row, as the loops below do.
            options.constant_memory = LXW_TRUE;
            lxw_workbook* wb = workbook_new_opt(QFile::encodeName(raw).constData(), &options);
            lxw_format* text = workbook_add_format(wb);
            format_set_num_format_index(text, 49);
            lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
            worksheet_set_column(ws, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text);
            // Row 0 holds the captions, so data row r goes to sheet row r + 1.
            for (int c = 0; c < cols; ++c)
                worksheet_write_string(ws, 0, lxw_col_t(c), src.Captions[c].toUtf8().constData(), text);
            size_t i = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), cells[i++].constData(), text);
            // Closing packs the file and frees the workbook with its sheet and formats, so it
            // belongs inside the timed part.
            workbook_close(wb);
        };
        // At most two rounds are asked for, as the workbook is the slow export; bestOfPair may
        // still raise that to eight when a pair is short.
        const auto [x, xr] = bestOfPair(std::min(m_c.rounds, 2), xlsxExport, library);
        add(QStringLiteral("8 house list to .xlsx"), QStringLiteral("same cells, libxlsxwriter alone"), x, xr, 1.5,
            QStringLiteral("%1 MB, peak memory +%2 MB")
                .arg(fileSize(out + QStringLiteral(".xlsx")), 0, 'f', 1)
                .arg(mb(xlsxPeak)));
    }

    // Every statistics count over the whole database, against its statement.
    void counting()
    {
        TCountSet counts;
        // The count names are asked from the set itself, so a count added there is measured
        // without a change here.
        for (int type : {0, 1}) {
            QStringList items;
            counts.ListItems(type, items);
            for (const QString& item : items)
                statement(
                    QStringLiteral("10 count %1 . %2").arg(type == 0 ? "房源" : "客户", item), 1.2, counts,
                    [&] {
                        counts.Count(type, item, QDate(), QDate(), 0);
                        return counts.DataSet()->RecordCount();
                    },
                    false);
        }
    }

    // A workbook of houses from the generated ones, every column an import
    // fills under its label, with numbers and dates typed as a spreadsheet
    // program stores them.
    static QList<TField*> writeHouseWorkbook(THouseSet& houses, const QString& path, int rows)
    {
        // Neither engine knows "top" itself, so this relies on the statement being rewritten for
        // the engine on its way.
        houses.Open(QStringLiteral("select top %1 * from house order by Id").arg(rows));
        QList<TField*> columns;
        // Id, recycle mark and shop are not part of the sheet; the yardstick in importing()
        // supplies these three itself. The returned list is in the order of the sheet's columns.
        for (TField* f : houses.StoredColumns())
            if (f != houses.IdFld && f != houses.IsRecycleFld && f != houses.ShopIdFld)
                columns << f;
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "房源");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
        for (int c = 0; c < columns.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), columns[c]->DisplayLabel().toUtf8().constData(), nullptr);
        TDataSet* ds = houses.DataSet();
        for (int r = 0; r < ds->RecordCount(); ++r)
            for (int c = 0; c < columns.size(); ++c) {
                // A Null leaves its cell unwritten, which reads back as empty; an empty text would
                // be a different value.
                const QVariant v = columns[c]->ValueAt(r);
                if (VarIsNull(v))
                    continue;
                const auto row = lxw_row_t(r + 1);
                const auto col = lxw_col_t(c);
                switch (columns[c]->Kind()) {
                case TFieldKind::Integer:
                case TFieldKind::Float:
                    worksheet_write_number(ws, row, col, VarToFloat(v), nullptr);
                    break;
                case TFieldKind::DateTime: {
                    const QDateTime dt = VarToDateTime(v);
                    // The month counts from 1 on both sides. The seconds are passed whole, so
                    // milliseconds are dropped.
                    lxw_datetime x{dt.date().year(), dt.date().month(),  dt.date().day(),
                                   dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                    worksheet_write_datetime(ws, row, col, &x, date);
                    break;
                }
                default:
                    worksheet_write_string(ws, row, col, VarToStr(v).toUtf8().constData(), nullptr);
                }
            }
        // The file is only written here, so errors show up only now. The call frees the workbook
        // even when it fails.
        if (workbook_close(wb) != LXW_NO_ERROR)
            throw AgencyError(QStringLiteral("cannot write %1").arg(path));
        return columns;
    }

    // Importing the workbook as the wizard does (read, map, preview, save in
    // one transaction) against inserting the same rows with one prepared
    // statement in one transaction; the rows go again after each run.
    void importing()
    {
        // There cannot be more sample rows than houses were generated.
        const int rows = std::min(m_c.importRows, m_c.houses);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("houses.xlsx"));
        THouseSet source;
        const QList<TField*> columns = writeHouseWorkbook(source, path, rows);
        // The highest Id before any import. Whatever lies above it was added by a run, which is
        // how drop() finds the rows to remove.
        const int last = Database().SelectValue(QStringLiteral("select max(Id) from house")).toInt();
        auto drop = [last] { Database().Execute(QStringLiteral("delete from house where Id>:Id"), {{"Id", last}}); };
        double reading = 0, filling = 0;
        auto import = [&] {
            QElapsedTimer t;
            t.start();
            // The workbook is opened and read anew in each run, since reading is part of what the
            // user waits for.
            const TSheetTable sheet = TWorkbookReader::Open(path)->ReadSheet(0);
            // reading and filling keep the times of the latest run; the loop below copies them
            // when that run was the best so far.
            reading = elapsedMs(t);
            t.restart();
            THouseSet set;
            const QList<TImportMapping> mapping = DataImport::BuildMapping(set, sheet.Columns);
            DataImport::FillPreview(set, sheet, mapping);
            filling = elapsedMs(t);
            DataImport::Finish(set, mapping,
                               [] { return RegisterMgr::NextCode(QStringLiteral("house"), CodeRules::House, 20); });
        };
        // The same rows, converted beforehand, for the yardstick.
        const TSheetTable sheet = TWorkbookReader::Open(path)->ReadSheet(0);
        // Three fixed columns come first and the sheet's columns after them. prepared() and
        // direct() both bind in this order, so a change here has to be made in all three places.
        QStringList names{QStringLiteral("Id"), QStringLiteral("IsRecycle"), QStringLiteral("ShopId")},
            marks{"?", "?", "?"};
        QList<int> sheetColumn;
        for (TField* f : columns) {
            names << TRecordSet::SqlName(f->FieldName());
            marks << QStringLiteral("?");
            // The sheet's header holds the display labels, so a column is found by its label and
            // not by its position.
            sheetColumn << sheet.ColumnIndex(f->DisplayLabel());
        }
        std::vector<QVariantList> values;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            QVariantList v;
            // The conversion to database values happens here, outside the clock, so the yardsticks
            // time inserting alone.
            for (int c = 0; c < columns.size(); ++c)
                v << Database().BindValue(DataImport::Convert(sheet.Value(r, sheetColumn[c]), columns[c]));
            values.push_back(v);
        }
        // With one sheet column Code this gives "insert into house(Id,IsRecycle,ShopId,Code)
        // values (?,?,?,?)". It is rewritten once here because both yardsticks prepare it directly
        // on the connection.
        const QString insert = Database().Rewrite(QStringLiteral("insert into house(%1) values (%2)")
                                                      .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        auto prepared = [&] {
            TTransaction tx;
            QSqlQuery q(Database().handle());
            if (!q.prepare(insert))
                throw AgencyError(q.lastError().text());
            for (size_t r = 0; r < values.size(); ++r) {
                // Ids go on from the highest one: with last at 300 the first row becomes 301, and
                // drop() finds it again as above 300.
                q.addBindValue(last + int(r) + 1);
                q.addBindValue(0);
                q.addBindValue(0);
                for (const QVariant& v : values[r])
                    q.addBindValue(v);
                if (!q.exec())
                    throw AgencyError(q.lastError().text());
            }
            q.finish();
            tx.commit();
        };
        // The floor, for the picture only: the same rows through the engine's
        // C library on the same connection, one statement prepared once and
        // run a row at a time, in one transaction (sqlite3: each value bound
        // by position, text as UTF-8, stepped and reset; libpq: the values as
        // text, PQexecPrepared a row).
        const bool lite = Database().engine() == Engine::SQLite;
        auto text = [](const QVariant& v) {
            return v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17) : v.toString().toUtf8();
        };
        auto direct = [&] {
            TTransaction tx;
            const QVariant h = Database().handle().driver()->handle();
            if (!lite) {
                PGconn* conn = *static_cast<PGconn* const*>(h.constData());
                QString numbered;
                int k = 0;
                // k ends as the number of marks, which is also the number of parameters passed
                // with each row.
                for (const QChar c : insert)
                    numbered += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++k) : QString(c);
                PGresult* p = PQprepare(conn, "bench_import", numbered.toUtf8().constData(), k, nullptr);
                const bool prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
                // The message is copied before PQclear, because it belongs to the result being
                // freed.
                const QString why = QString::fromUtf8(PQresultErrorMessage(p));
                PQclear(p);
                if (!prepared)
                    throw AgencyError(why);
                const size_t n = size_t(k);
                std::vector<QByteArray> bytes(n);
                std::vector<const char*> ptrs(n);
                for (size_t r = 0; r < values.size(); ++r) {
                    bytes[0] = QByteArray::number(last + int(r) + 1);
                    bytes[1] = bytes[2] = "0";
                    // The pointers are taken anew for each row, since putting a new value into
                    // bytes can move its buffer.
                    for (int c = 0; c < 3; ++c)
                        ptrs[size_t(c)] = bytes[size_t(c)].constData();
                    for (int c = 0; c < values[r].size(); ++c) {
                        const QVariant& v = values[r][c];
                        bytes[size_t(c + 3)] = VarIsNull(v) ? QByteArray() : text(v);
                        // To libpq a null pointer means SQL NULL, while a pointer to an empty text
                        // would store that text. So the two are kept apart here.
                        ptrs[size_t(c + 3)] = VarIsNull(v) ? nullptr : bytes[size_t(c + 3)].constData();
                    }
                    PGresult* e = PQexecPrepared(conn, "bench_import", k, ptrs.data(), nullptr, nullptr, 0);
                    const bool ok = PQresultStatus(e) == PGRES_COMMAND_OK;
                    const QString error = QString::fromUtf8(PQresultErrorMessage(e));
                    PQclear(e);
                    if (!ok)
                        throw AgencyError(error);
                }
                // A named statement lives as long as the session, and the next round prepares the
                // same name on the same connection. Without this line that would fail.
                PQclear(PQexec(conn, "deallocate bench_import"));
                tx.commit();
                return;
            }
            sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
            const QByteArray sql = insert.toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
                throw AgencyError(QString::fromUtf8(sqlite3_errmsg(db)));
            for (size_t r = 0; r < values.size(); ++r) {
                // SQLite counts positions from 1: the Id, recycle mark and shop take 1 to 3, so
                // value c goes to c + 4.
                sqlite3_bind_int(st, 1, last + int(r) + 1);
                sqlite3_bind_int(st, 2, 0);
                sqlite3_bind_int(st, 3, 0);
                for (int c = 0; c < values[r].size(); ++c) {
                    const QVariant& v = values[r][c];
                    if (VarIsNull(v)) {
                        sqlite3_bind_null(st, c + 4);
                    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool) {
                        sqlite3_bind_int(st, c + 4, v.toInt());
                    } else if (v.typeId() == QMetaType::Double) {
                        sqlite3_bind_double(st, c + 4, v.toDouble());
                    } else {
                        const QByteArray u = text(v);
                        // u is gone at the end of this block, before the statement is stepped, so
                        // SQLite has to copy the text.
                        sqlite3_bind_text(st, c + 4, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                    }
                }
                if (sqlite3_step(st) != SQLITE_DONE) {
                    // The error text is fetched before finalize, as a further call on the
                    // connection may replace it.
                    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
                    sqlite3_finalize(st);
                    throw AgencyError(error);
                }
                // Makes the statement ready for the next row. Bound values survive a reset, but
                // each row binds all positions again, the Nulls included, so none is carried over.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            tx.commit();
        };
        double ours = 0, raw = 0, floor = 0, read = 0, fill = 0;
        // The three ways run in turn in each round, at least twice, and the rows are removed after
        // each one with the clock not counting. All of them therefore insert into the same table
        // contents.
        for (int r = 0; r < std::max(2, m_c.rounds); ++r) {
            QElapsedTimer t;
            t.start();
            import();
            const double x = elapsedMs(t);
            // Keeps the parts of the fastest import so that they add up to the time shown. The
            // test needs the old best, so ours must be updated only after it.
            if (r == 0 || x < ours) {
                read = reading;
                fill = filling;
            }
            drop();
            t.restart();
            prepared();
            const double y = elapsedMs(t);
            drop();
            ours = r == 0 ? x : std::min(ours, x);
            raw = r == 0 ? y : std::min(raw, y);
            t.restart();
            direct();
            const double z = elapsedMs(t);
            drop();
            floor = r == 0 ? z : std::min(floor, z);
        }
        // Saving is what is left of the best run: 900 ms in all with 300 for reading and 200 for
        // the preview gives 400.
        add(QStringLiteral("9 import houses from .xlsx"), QStringLiteral("prepared inserts, one transaction"), ours,
            raw, 1.5,
            QStringLiteral("%1 rows; %2 ms reading, %3 ms preview, %4 ms saving")
                .arg(sheet.RowCount())
                .arg(read, 0, 'f', 0)
                .arg(fill, 0, 'f', 0)
                .arg(ours - read - fill, 0, 'f', 0));
        add(QStringLiteral("9 import houses, against the C library"), QStringLiteral("same inserts, C library alone"),
            ours, floor, 0,
            QStringLiteral("%1 ms, %2 of the prepared inserts").arg(floor, 0, 'f', 0).arg(floor / raw, 0, 'f', 2));
    }

    // "全部删除" of the whole operation log as the menu runs it (the delete
    // statements, the list emptied, the grid told), against the same delete
    // statements alone in one transaction. The log is put back after each.
    void logDelete()
    {
        Database().ExecuteDirect(QStringLiteral("create table events_keep as select * from events"));
        // Clears the table before copying, so it works after a full or a partial delete and brings
        // no entry in twice. The copy keeps AutoId, so the ids collected below stay valid in each
        // round.
        auto restore = [] {
            Database().ExecuteDirect(QStringLiteral("delete from events"));
            Database().ExecuteDirect(QStringLiteral("insert into events select * from events_keep"));
        };
        std::vector<int> ids;
        QSqlQuery q = Database().Select(QStringLiteral("select AutoId from events order by AutoId desc"));
        while (q.next())
            ids.push_back(q.value(0).toInt());
        q.finish();
        double ours = 0, raw = 0;
        // One round or two, since the whole log has to be put back twice in each.
        const int rounds = std::max(1, std::min(m_c.rounds, 2));
        for (int r = 0; r < rounds; ++r) {
            {
                // Each round gets a new form, and the block closes it before the log is put back.
                TEventReportFrm frm;
                frm.show();
                frm.findChild<QPushButton*>(QStringLiteral("btnOpen1"))->click();
                QCoreApplication::processEvents();
                // Makes sure that the whole log was loaded, or the run would delete less than the
                // yardstick does.
                if (frm.EventMgr()->DataSet()->RecordCount() != int(ids.size()))
                    throw AgencyError(QStringLiteral("the log list holds %1 of %2 entries")
                                          .arg(frm.EventMgr()->DataSet()->RecordCount())
                                          .arg(ids.size()));
                // The answer to the confirmation must be waiting before the action is triggered,
                // because the question is asked inside trigger().
                Messages::queueAnswer(true);
                QElapsedTimer t;
                t.start();
                frm.findChild<QAction*>(QStringLiteral("ActionDeleteAll"))->trigger();
                // Runs the pending events inside the clock, so the repainting they bring counts as
                // part of the delete.
                QCoreApplication::processEvents();
                const double x = elapsedMs(t);
                ours = r == 0 ? x : std::min(ours, x);
                if (frm.EventMgr()->DataSet()->RecordCount() != 0)
                    throw AgencyError(QStringLiteral("the log list was not emptied"));
            }
            restore();
            QElapsedTimer t;
            t.start();
            {
                TTransaction tx;
                QString keys;
                // Deletes in lots of 500 keys: 1200 entries make three statements with 500, 500
                // and 200 keys. The inner limit keeps the last lot within the list.
                for (size_t start = 0; start < ids.size(); start += 500) {
                    keys.clear();
                    for (size_t i = start; i < std::min(ids.size(), start + 500); ++i) {
                        if (i > start)
                            keys += QLatin1Char(',');
                        keys += QString::number(ids[i]);
                    }
                    Database().Execute(QStringLiteral("delete from events where AutoId in (%1)").arg(keys));
                }
                tx.commit();
            }
            // Read after the block, so the commit is part of the yardstick.
            const double y = elapsedMs(t);
            raw = r == 0 ? y : std::min(raw, y);
            restore();
        }
        Database().ExecuteDirect(QStringLiteral("drop table events_keep"));
        add(QStringLiteral("11 log delete of all rows"), QStringLiteral("the SQL deletes alone"), ours, raw, 1.5,
            QStringLiteral("%1 rows").arg(ids.size()));
    }

    // Memory use of the loaded house list per row against the plain size of its values. Both are
    // divided by the same row count, so the ratio is that of the totals.
    void memory()
    {
        THouseSet houses;
        houses.Find(THouseCriteria{});
        TDataSet* ds = houses.DataSet();
        const int n = ds->RecordCount();
        // The bytes of the values as the driver hands them over: text in
        // UTF-16, numbers and dates at their natural width, Null as nothing.
        double bytes = 0;
        // The empty list of values relies on the statement of blank criteria having no parameters.
        QSqlQuery q = Database().Select(houses.SqlText(), {});
        while (q.next()) {
            const QSqlRecord rec = q.record();
            for (int c = 0; c < rec.count(); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull())
                    continue;
                switch (v.typeId()) {
                case QMetaType::QString:
                    // A UTF-16 unit has two bytes, so "出售" counts as 4.
                    bytes += 2.0 * v.toString().size();
                    break;
                case QMetaType::QByteArray:
                    bytes += v.toByteArray().size();
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                    bytes += 4;
                    break;
                case QMetaType::Bool:
                    bytes += 1;
                    break;
                default:
                    // Doubles, 64-bit numbers and dates fall through to here and count as 8 bytes
                    // each.
                    bytes += 8;
                }
            }
        }
        q.finish();
        // Without rows there is nothing to divide by, and the figure is then left out of the
        // table.
        if (n > 0)
            add(QStringLiteral("6 memory per loaded house row"), QStringLiteral("bytes of its values"),
                double(ds->MemoryUsage()) / n, bytes / n, 3.0, QStringLiteral("%1 rows").arg(n));
    }

    // A program folder whose cfg.ini names the database.
    void writeProgramFolder(const QString& conn, const QString& folder)
    {
        // The folder must exist before cfg.Save() can put its file there.
        QDir().mkpath(folder);
        TConfiger cfg(QDir(folder).filePath(QStringLiteral("cfg.ini")));
        const ConnectionString cs(conn);
        if (m_engine == QLatin1String("sqlite")) {
            // The provider index tells the two kinds apart: 1 with a database file, 0 with a
            // server, port, database and user.
            cfg.providerIdx = 1;
            cfg.defaultCon = false;
            cfg.jetfile = cs.value(QStringLiteral("Data Source"));
        } else {
            cfg.providerIdx = 0;
            const QString source = cs.value(QStringLiteral("Data Source"));
            // Takes the "host,port" of pgServer apart again: "db1,5433" gives "db1" and 5433.
            cfg.mssqlServer = source.section(QLatin1Char(','), 0, 0);
            cfg.mssqlPort = source.section(QLatin1Char(','), 1, 1).toInt();
            cfg.mssqlDb = cs.value(QStringLiteral("Initial Catalog"));
            cfg.mssqlUser = cs.value(QStringLiteral("User ID"));
        }
        if (!cfg.Save())
            throw AgencyError(QStringLiteral("cannot write %1").arg(cfg.iniPath()));
    }

    // Start-up to the point where the login dialog shows.
    static void startFrom(const QString& folder)
    {
        // The folder has to be named before the application object is made. The global connection
        // is closed so that start-up must connect by itself, and that connecting is part of the
        // time.
        qputenv("AGENCY_HOME", QFile::encodeName(folder));
        Database().Close();
        TAgencyApp app;
        if (!app.PrepareForLogin())
            throw AgencyError(QStringLiteral("start-up failed before the login"));
    }

    // Runs fn with a program folder for each database (large, empty),
    // then puts the environment back and reconnects to the large one.
    void withProgramFolders(Databases& dbs, const std::function<void(const QString&, const QString&)>& fn)
    {
        // Both variables are read before they are overwritten, so that they can be put back at the
        // end.
        const QByteArray home = qgetenv("AGENCY_HOME"), service = qgetenv("PGSERVICEFILE");
        // The server entry goes to a service file of our own, not the user's.
        qputenv("PGSERVICEFILE", QFile::encodeName(dbs.Folder() + QStringLiteral("/pg_service.conf")));
        const QString large = dbs.Folder() + QStringLiteral("/home-large");
        const QString empty = dbs.Folder() + QStringLiteral("/home-empty");
        // AGENCY_HOME points at each folder while its settings are written, just as it does later
        // when the program starts from it.
        qputenv("AGENCY_HOME", QFile::encodeName(large));
        writeProgramFolder(dbs.Large(), large);
        qputenv("AGENCY_HOME", QFile::encodeName(empty));
        writeProgramFolder(dbs.Empty(), empty);
        auto restore = [](const char* name, const QByteArray& v) {
            // qgetenv gives a null array for a variable that was not set. Such a one is removed
            // again, while one that was set but empty gets its empty value back.
            if (v.isNull())
                qunsetenv(name);
            else
                qputenv(name, v);
        };
        // The destructor does the clean-up, so it also happens when fn throws. The groups that run
        // later need the large database connected again.
        struct Restore {
            std::function<void()> fn;
            ~Restore() { fn(); }
        } back{[&] {
            restore("AGENCY_HOME", home);
            restore("PGSERVICEFILE", service);
            dbs.UseLarge();
        }};
        fn(large, empty);
    }

    void startup(Databases& dbs)
    {
        withProgramFolders(dbs, [&](const QString& large, const QString& empty) {
            // The same start on both databases in turn, so the ratio shows how far start-up
            // depends on the amount of data. The goal of 1.2 leaves little room for work that
            // grows with the tables.
            const auto [onLarge, onEmpty] = bestOfPair(
                m_c.rounds, [&] { startFrom(large); }, [&] { startFrom(empty); });
            add(QStringLiteral("7 start to the login dialog"), QStringLiteral("the same on the empty database"),
                onLarge, onEmpty, 1.2);
        });
    }

    // Sees the first paint of the house list with rows, wherever it
    // happens (inside the login too), and notes when that paint ended.
    struct PaintWatch : QObject {
        // The clock belongs to the caller, who starts it at the moment to measure from. at stays
        // negative until a paint was seen; setting it back to -1 arms the watch again.
        const QElapsedTimer* clock = nullptr;
        double at = -1;
        // True while the paint is being passed on. The event sent again below comes through this
        // same filter and would otherwise be caught without end.
        bool inside = false;
        bool eventFilter(QObject* obj, QEvent* e) override
        {
            if (inside || at >= 0 || e->type() != QEvent::Paint)
                return false;
            auto* grid = qobject_cast<TqxDBGrid*>(obj->parent());
            // Counts only a paint of the grid's own viewport with rows in the model, so the empty
            // grid shown before the data arrives is passed over.
            if (!grid || obj != grid->viewport() || !grid->model() || grid->model()->rowCount() == 0)
                return false;
            // Climbs the parents to make sure the grid lies in the house centre; a grid of another
            // window also gets its events here.
            QObject* up = grid;
            while (up && !qobject_cast<THouseCenterFra*>(up))
                up = up->parent();
            if (!up)
                return false;
            inside = true;
            // Delivers the paint at once and comes back when it is done, so the time below
            // includes the drawing. Returning true afterwards stops Qt from delivering the event a
            // second time.
            QCoreApplication::sendEvent(obj, e);
            inside = false;
            at = elapsedMs(*clock);
            return true;
        }
        // Runs the event loop until the paint has been seen, for at most 60 seconds, and throws
        // when it did not come. If it already happened inside the login, the time is returned at
        // once.
        double wait()
        {
            QElapsedTimer bound;
            bound.start();
            while (at < 0 && bound.elapsed() < 60000)
                QCoreApplication::processEvents();
            if (at < 0)
                throw AgencyError(QStringLiteral("the house list never painted rows"));
            return at;
        }
    };

    struct FirstScreen {
        double login = 0, search = 0;
    };
    // The program as a user starts it: the login dialog's OK to the first
    // paint of the house list with rows; then, once that list is complete,
    // "全部" and "查 找" to the next paint with rows.
    static FirstScreen firstScreen(const QString& folder)
    {
        qputenv("AGENCY_HOME", QFile::encodeName(folder));
        Database().Close();
        FirstScreen f;
        // Shared by the dialog answer, which starts it, and the watch, which reads it. It stays
        // invalid until the login is answered.
        QElapsedTimer t;
        PaintWatch watch;
        watch.clock = &t;
        TAgencyApp app;
        // The login is answered; any other dialog before the window (the
        // first-start upgrade offer, say) is cancelled as a user would.
        const ModalScript answer = [&t](QDialog* d) {
            auto* id = d->findChild<QComboBox*>(QStringLiteral("edtLoginId1"));
            // The login dialog is recognised by its user field; a dialog without it is one of the
            // others.
            if (!id) {
                d->reject();
                return;
            }
            id->setEditText(QStringLiteral("sa"));
            d->findChild<QComboBox*>(QStringLiteral("cmbShop1"))->setCurrentIndex(0);
            // Started right before the click, so filling in the dialog does not count.
            t.start();
            ModalHook::clickButton(d, "OkBtn1");
        };
        // Three answers are enough for the login and up to two dialogs before it. Those not used
        // are cleared after the start.
        for (int i = 0; i < 3; ++i)
            ModalHook::push(answer);
        // The grid does not exist yet, so the filter is set on the application, where it sees the
        // events of all objects.
        qApp->installEventFilter(&watch);
        // Takes the filter off on each way out, by an exception as well. It is declared after
        // watch and app, so it runs before either of them is destroyed.
        struct Remove {
            PaintWatch* w;
            ~Remove() { qApp->removeEventFilter(w); }
        } remove{&watch};
        const bool started = app.Start();
        ModalHook::clear();
        // An invalid clock means that no login dialog was answered, even if the start itself
        // reported success.
        if (!started || !t.isValid())
            throw AgencyError(QStringLiteral("the login failed: %1").arg(Messages::lastText()));
        THouseCenterFra* centre = app.HouseCentre();
        f.login = watch.wait();
        TDataSet* list = centre->DBGrid1->DataSet();
        QElapsedTimer bound;
        bound.start();
        // The first paint can come while the list is still loading. The search waits for the end
        // of that load, at most 60 seconds, so that it is not measured together with it.
        while (list->Loading() && bound.elapsed() < 60000)
            QCoreApplication::processEvents();
        centre->ListBox1->setCurrentRow(0);
        auto* find = centre->findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
        // Arms the watch again before the click; otherwise wait() would return the time of the
        // login at once.
        watch.at = -1;
        t.start();
        find->click();
        f.search = watch.wait();
        return f;
    }

    void firstScreens(Databases& dbs)
    {
        // Both switches are remembered and put back below, so this group does not rely on how its
        // caller has set them.
        const bool strict = ModalHook::strict(), scripted = Messages::scripted();
        ModalHook::setStrict(true);
        Messages::setScripted(true);
        withProgramFolders(dbs, [&](const QString& large, const QString& empty) {
            std::vector<double> loginLarge, loginEmpty, searchLarge, searchEmpty;
            // One round more than counted: the first warms the caches.
            for (int r = 0; r <= std::max(1, m_c.rounds); ++r) {
                // The two databases take turns within each round, so a change in the machine's
                // load touches both.
                const FirstScreen a = firstScreen(large), b = firstScreen(empty);
                if (r == 0)
                    continue;
                loginLarge.push_back(a.login);
                searchLarge.push_back(a.search);
                loginEmpty.push_back(b.login);
                searchEmpty.push_back(b.search);
            }
            // Needs at least one value, which the loop ensures by counting one round even when
            // none was asked for.
            const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
            add(QStringLiteral("12 login to the house list's first screen"),
                QStringLiteral("the same on the delivered data"), best(loginLarge), best(loginEmpty), 1.5);
            add(QStringLiteral("12 broad search to the first screen"), QStringLiteral("the same on the delivered data"),
                best(searchLarge), best(searchEmpty), 1.5);
        });
        ModalHook::setStrict(strict);
        Messages::setScripted(scripted);
    }

    // A new house and an edit of it, saved through the open full list.
    struct SaveTimes {
        double insert = 0, edit = 0;
    };
    SaveTimes saveTimes()
    {
        // The list is opened in full first, so the cost of placing a record into a long loaded
        // list is part of each save.
        THouseSet houses;
        houses.Find(THouseCriteria{});
        std::vector<double> inserts, edits;
        for (int i = 0; i < std::max(1, m_c.saves); ++i) {
            QElapsedTimer t;
            t.start();
            // The insert is timed from the new record to the end of Save, the setting of the
            // fields included.
            houses.DataSet()->Append();
            houses.CodeFld->SetValue(QStringLiteral("BENCH%1").arg(i));
            houses.DistrictFld->SetValue(QStringLiteral("锦江区"));
            houses.HouseNameFld->SetValue(QStringLiteral("测试花园"));
            houses.RoomFld->SetValue(3);
            houses.BuildAreaFld->SetValue(98.5);
            houses.FundFld->SetValue(120.0);
            houses.DealTypeFld->SetValue(QStringLiteral("出售"));
            houses.BillTimeFld->SetValue(QDateTime::currentDateTime());
            houses.Save();
            inserts.push_back(elapsedMs(t));
            t.restart();
            // Goes on with the house just saved, so it relies on that one still being the current
            // record.
            houses.DataSet()->EditRecord();
            houses.NoteFld->SetValue(QStringLiteral("修改%1").arg(i));
            houses.Save();
            edits.push_back(elapsedMs(t));
        }
        // The median and not the best: each save is a different record written to disk, and a
        // single slow write should not move the figure.
        return {median(inserts), median(edits)};
    }

    void saving(Databases& dbs)
    {
        dbs.UseLarge();
        const SaveTimes full = saveTimes();
        dbs.UseEmpty();
        // The shop list was read from the large database and has to be loaded again from the one
        // connected now.
        SharedShopSet().OpenAll();
        // The delivered houses are removed so that the comparison starts from an empty table. This
        // spoils the small database for the other groups, which is why this one runs last.
        Database().ExecuteDirect(QStringLiteral("delete from house"));
        const SaveTimes empty = saveTimes();
        add(QStringLiteral("5 save a new house"), QStringLiteral("the same on an empty table"), full.insert,
            empty.insert, 1.5, QStringLiteral("median of %1").arg(m_c.saves));
        add(QStringLiteral("5 edit a house"), QStringLiteral("the same on an empty table"), full.edit, empty.edit, 1.5,
            QStringLiteral("median of %1").arg(m_c.saves));
    }

    // Held by reference, so the Config must outlive the run.
    const Config& m_c;
    QString m_engine;
    // The caller's Result, shared by the engines one after the other; rows and plans are only
    // added to it.
    Result& m_out;
};

}  // namespace

// Starts from the defaults and replaces the sizes, so a field not named here, such as the seed,
// keeps its default. importRows stays below the number of houses, as the import takes its rows
// from them.
Config Config::Small()
{
    Config c;
    c.houses = 300;
    c.clients = 200;
    c.visits = 2000;
    c.deals = 100;
    c.changes = 300;
    c.events = 2000;
    c.rounds = 1;
    c.saves = 3;
    c.importRows = 100;
    return c;
}

Result RunBenchmarks(const Config& config)
{
    // Nothing may wait for a user: a dialog or message box is answered at once.
    Messages::setScripted(true);
    // Set for the whole run and left so at the end; it has to come before the first engine,
    // because the groups open dialogs.
    ModalHook::setStrict(true);
    Result result;
    for (const QString& engine : config.engines) {
        // An error is noted under the engine's name and the loop goes on, so a missing PostgreSQL
        // server does not cost the SQLite figures.
        try {
            EngineRun(config, engine, result).Run();
        } catch (const AgencyError& e) {
            result.errors << QStringLiteral("%1: %2").arg(engine, e.message());
        } catch (const std::exception& e) {
            result.errors << QStringLiteral("%1: %2").arg(engine, QString::fromLocal8Bit(e.what()));
        }
    }
    return result;
}

// Turns the rows into a table with a line for each measurement and a column for each engine. Rows
// belong together when their item text is the same, so one engine alone gives a table with a
// single column of ratios.
QString FormatTable(const Result& result)
{
    QStringList items, engines;
    for (const Row& r : result.rows) {
        // Names are collected in the order of their first appearance, which sets the order of the
        // engine columns.
        if (!items.contains(r.item))
            items << r.item;
        if (!engines.contains(r.engine))
            engines << r.engine;
    }
    // In the order of the measurements' numbers, whatever order they ran in.
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        // Compares the number before the first blank, so group 10 comes after group 2, which
        // comparing as text would reverse. The sort is stable, so the items of one group keep the
        // order they were measured in.
        return a.section(' ', 0, 0).toInt() < b.section(' ', 0, 0).toInt();
    });
    // A negative width pads on the right, so the names line up on the left. A longer name is not
    // cut and pushes the rest of its line along.
    const int w = 44;
    QString out = QStringLiteral("%1 %2").arg(QStringLiteral("measurement"), -w).arg(QStringLiteral("yardstick"), -32);
    for (const QString& e : engines)
        out += QStringLiteral(" %1").arg(e, 9);
    out += QStringLiteral("  %1\n").arg(QStringLiteral("goal"));
    for (const QString& item : items) {
        QString against;
        double goal = 0;
        QString line;
        for (const QString& e : engines) {
            // Stays as a dash when this engine has no such row, for example after an error stopped
            // it earlier.
            QString cell = QStringLiteral("-");
            for (const Row& r : result.rows)
                if (r.item == item && r.engine == e) {
                    // Yardstick and goal stand once per line though each row carries them, so the
                    // last row found decides. They have to be the same on all engines.
                    against = r.against;
                    goal = r.goal;
                    // A blank takes the place of the mark when the goal is met, so "1.23 " and
                    // "1.70!" keep their digits in line.
                    cell = QString::number(r.ratio(), 'f', 2) + (r.met() ? QStringLiteral(" ") : QStringLiteral("!"));
                }
            line += QStringLiteral(" %1").arg(cell, 9);
        }
        out += QStringLiteral("%1 %2").arg(item, -w).arg(against, -32) + line +
               QStringLiteral("  %1\n").arg(goal > 0 ? QStringLiteral("<= ") + QString::number(goal)
                                                     : QStringLiteral("-"));
    }
    out += QStringLiteral("(! marks a ratio that misses its goal)\n");
    // Errors are listed below the table, so a dash in a column can be traced to its reason.
    for (const QString& e : result.errors)
        out += QStringLiteral("not measured: %1\n").arg(e);
    return out;
}

// Writes the plans in the order they were taken, each under its engine and measurement with its
// lines indented. Without plans the text is empty.
QString FormatPlans(const Result& result)
{
    QString out;
    for (const Plan& p : result.plans) {
        out += QStringLiteral("[%1] %2\n").arg(p.engine, p.item);
        for (const QString& l : p.lines)
            out += QStringLiteral("    %1\n").arg(l);
    }
    return out;
}
}  // namespace AgencyBench
