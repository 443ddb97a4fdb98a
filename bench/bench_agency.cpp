// The agency benchmark on both engines: one table of ratios, each against a
// yardstick run in the same process on the same data, then the query plans.
//   bench_agency [--engine sqlite|postgres|both] [--houses N] [--clients N]
//                [--visits N] [--deals N] [--changes N] [--events N] [--rounds N] [--small]
//                [--only 9,10] [--host H --port P --user U]
// The PostgreSQL server defaults to AGENCY_TEST_PGHOST/PORT/USER (the test
// cluster's settings); scripts/bench.sh starts a throwaway one.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include "bench/benchmarks.h"
#include "core/localzone.h"

// Reads the options into a Config, runs the benchmarks and prints the ratio table followed by the
// plans. The exit status is 0 when the result holds no errors, 1 when an engine reported one and 2
// for a bad option. A ratio that misses its goal is only marked in the table and leaves the status
// at 0.
int main(int argc, char** argv)
{
    LocalZone::Pin();
    // The grid is scrolled and the main window created without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin inside this constructor, so QT_QPA_PLATFORM has to be set
    // before it. A value already in the environment wins over "offscreen".
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_agency"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Measures agency on a large database as ratios against yardsticks."));
    p.addHelpOption();
    auto opt = [](const char* name, const char* help, const char* value, const QString& def) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(value),
                                  def);
    };
    // A default Config supplies the default values of the size options, so the help text and an
    // unadorned run cannot drift away from the struct.
    AgencyBench::Config full;
    const QCommandLineOption engine = opt("engine", "sqlite, postgres or both", "name", QStringLiteral("both"));
    const QCommandLineOption houses = opt("houses", "houses", "n", QString::number(full.houses));
    const QCommandLineOption clients = opt("clients", "clients", "n", QString::number(full.clients));
    const QCommandLineOption visits = opt("visits", "visits of houses and clients together", "n",
                                          QString::number(full.visits));
    const QCommandLineOption deals = opt("deals", "deals", "n", QString::number(full.deals));
    const QCommandLineOption changes = opt("changes", "change-log rows", "n", QString::number(full.changes));
    const QCommandLineOption events = opt("events", "operation log entries", "n", QString::number(full.events));
    const QCommandLineOption rounds = opt("rounds", "timed runs per figure (the best counts)", "n",
                                          QString::number(full.rounds));
    const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("the smoke size of the test command"));
    const QCommandLineOption host = opt("host", "PostgreSQL host or socket folder", "host",
                                        qEnvironmentVariable("AGENCY_TEST_PGHOST"));
    const QCommandLineOption port = opt("port", "PostgreSQL port", "n",
                                        qEnvironmentVariable("AGENCY_TEST_PGPORT", QStringLiteral("5432")));
    const QCommandLineOption user = opt("user", "PostgreSQL user", "name",
                                        qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres")));
    const QCommandLineOption only = opt("only", "the measurement groups to run, by number (\"9,10\")", "list",
                                        QString());
    p.addOptions({engine, houses, clients, visits, deals, changes, events, rounds, small, only, host, port, user});
    p.process(app);

    QTextStream err(stderr);
    AgencyBench::Config c = p.isSet(small) ? AgencyBench::Config::Small() : full;
    // Reads one size option. With --small, an option that was not given keeps the small figure
    // already in c; without --small the option's default is parsed. So "--small --houses 5000"
    // gives 5000 houses beside the 200 clients of Config::Small().
    auto number = [&](const QCommandLineOption& o, int* out) {
        if (!p.isSet(o) && p.isSet(small))
            return true;
        bool ok = false;
        *out = p.value(o).toInt(&ok);
        // Text such as "12x" fails in toInt and a negative number fails the comparison, while 0
        // passes. A round count of 0 is raised to at least one by the measurements themselves.
        return ok && *out >= 0;
    };
    if (!number(houses, &c.houses) || !number(clients, &c.clients) || !number(visits, &c.visits) ||
        !number(deals, &c.deals) || !number(changes, &c.changes) || !number(events, &c.events) ||
        !number(rounds, &c.rounds)) {
        err << "bench_agency: sizes must be whole numbers of at least 0\n";
        return 2;
    }
    // Without --only the list is empty, the loop does not run and c.only stays empty, which
    // EngineRun::Run takes as all groups. Empty parts are skipped, so "9,,10" means 9 and 10.
    for (const QString& g : p.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = g.trimmed().toInt(&ok);
        // The upper limit has to follow the highest group number in EngineRun::Run; a new group 13
        // would be refused here until it is raised.
        if (!ok || n < 1 || n > 12) {
            err << "bench_agency: --only takes group numbers from 1 to 12\n";
            return 2;
        }
        c.only << n;
    }
    const QString e = p.value(engine);
    if (e == QLatin1String("both"))
        c.engines = {QStringLiteral("sqlite"), QStringLiteral("postgres")};
    else if (e == QLatin1String("sqlite") || e == QLatin1String("postgres"))
        c.engines = {e};
    else {
        err << "bench_agency: --engine must be sqlite, postgres or both\n";
        return 2;
    }
    c.pgHost = p.value(host);
    c.pgPort = p.value(port);
    c.pgUser = p.value(user);
    // Progress goes to stderr, so stdout carries the report alone and can be redirected. The
    // lambda holds err by reference, which works because err outlives the run.
    c.log = [&err](const QString& s) { err << s << Qt::endl; };

    const AgencyBench::Result r = AgencyBench::RunBenchmarks(c);
    QTextStream out(stdout);
    out << QStringLiteral(
               "agency benchmark: %1 houses, %2 clients, %3 visits, %4 deals, %5 changes, %6 log entries; ratios, best "
               "of %7\n")
               .arg(c.houses)
               .arg(c.clients)
               .arg(c.visits)
               .arg(c.deals)
               .arg(c.changes)
               .arg(c.events)
               .arg(c.rounds)
        << AgencyBench::FormatTable(r) << "\nQuery plans\n"
        << AgencyBench::FormatPlans(r);
    return r.errors.isEmpty() ? 0 : 1;
}
