// Many workstations on one PostgreSQL server:
//   bench_workstations [--rounds 1,10,50,100,200] [--seconds N] [--think MS] [--paced-seconds N]
//                      [--houses N] [--small] [--no-listen] [--host H --port P --user U]
// Each workstation is this program started again with --child; the server
// defaults to AGENCY_TEST_PGHOST/PORT/USER (scripts/bench.sh --workstations
// starts a throwaway one).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <thread>

#include "bench/workstations.h"
#include "core/localzone.h"

// One program in two roles: the parent reads the options, fills a Config and lets
// Workstations::Run start the children, while a child only hands its arguments to RunChild. The
// parent's exit status is 0 without errors, 1 when any were counted and 2 for bad options.
int main(int argc, char** argv)
{
    LocalZone::Pin();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // This test comes before the option parser because --child is not one of its options, and
    // process() ends the program on an unknown one. The flag must be the first argument; mid(2)
    // drops the program name and the flag.
    if (args.size() > 1 && args[1] == QLatin1String("--child"))
        return Workstations::RunChild(args.mid(2));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulates many workstations of agency on one PostgreSQL server."));
    p.addHelpOption();
    auto opt = [](const char* name, const char* help, const char* value, const QString& def) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(value),
                                  def);
    };
    Workstations::Config full;
    const QCommandLineOption rounds = opt("rounds", "workstations of each round, comma-separated", "list",
                                          QStringLiteral("1,10,50,100,200"));
    const QCommandLineOption seconds = opt("seconds", "length of each round", "s", QString::number(full.seconds));
    const QCommandLineOption think = opt("think", "mean think time between actions", "ms",
                                         QString::number(full.thinkMs));
    const QCommandLineOption paced = opt("paced-seconds",
                                         "length of the round of one workstation at the clerk's pace (0: none)", "s",
                                         QString::number(full.pacedSeconds));
    const QCommandLineOption houses = opt("houses", "houses (clients alike, visits ten times as many)", "n",
                                          QString::number(full.houses));
    const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("the smoke size of the test command"));
    const QCommandLineOption noListen(QStringLiteral("no-listen"),
                                      QStringLiteral("workstations do not take the others' changes into their lists"));
    const QCommandLineOption host = opt("host", "PostgreSQL host or socket folder", "host",
                                        qEnvironmentVariable("AGENCY_TEST_PGHOST"));
    const QCommandLineOption port = opt("port", "PostgreSQL port", "n",
                                        qEnvironmentVariable("AGENCY_TEST_PGPORT", QStringLiteral("5432")));
    const QCommandLineOption user = opt("user", "PostgreSQL user", "name",
                                        qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres")));
    p.addOptions({rounds, seconds, think, paced, houses, small, noListen, host, port, user});
    p.process(app);

    QTextStream err(stderr);
    Workstations::Config c = p.isSet(small) ? Workstations::Small() : full;
    bool ok = true;
    // With --small alone the small list of rounds stays. Otherwise the option's value, given or
    // default, replaces the whole list, which is why it is cleared first.
    if (p.isSet(rounds) || !p.isSet(small)) {
        c.rounds.clear();
        for (const QString& n : p.value(rounds).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool one = false;
            c.rounds << n.trimmed().toInt(&one);
            // ok gathers the verdict over all options, so a bad entry may stay in the list for
            // now: the program ends below before the list is used.
            ok = ok && one && c.rounds.constLast() > 0;
        }
        ok = ok && !c.rounds.isEmpty();
    }
    // Like the rounds, a number not given on the command line keeps its small value under --small.
    // A failure is noted in ok and reported once for all options together.
    auto number = [&](const QCommandLineOption& o, int* out) {
        if (!p.isSet(o) && p.isSet(small))
            return;
        bool one = false;
        *out = p.value(o).toInt(&one);
        ok = ok && one && *out >= 0;
    };
    number(seconds, &c.seconds);
    number(think, &c.thinkMs);
    number(paced, &c.pacedSeconds);
    // The other table sizes hang on the houses: 1000 houses give 1000 clients, 10000 visits, 3000
    // deals and 3000 changes. Under --small without --houses the block is skipped, so the small
    // sizes are not overwritten by these multiples.
    if (p.isSet(houses) || !p.isSet(small)) {
        number(houses, &c.houses);
        c.clients = c.houses;
        c.visits = c.houses * 10;
        c.deals = c.houses * 3;
        c.changes = c.houses * 3;
    }
    if (!ok) {
        err << "bench_workstations: rounds, seconds, think time and sizes must be whole numbers\n";
        return 2;
    }
    // Only the first entry is looked at: "10,50" becomes 1, 10, 50 and "10,1" becomes 1, 10, 1.
    // constFirst needs a list with an entry, which the isEmpty test above ensures for a list read
    // from the option.
    if (c.rounds.constFirst() != 1)
        c.rounds.prepend(1);  // the yardstick of every ratio
    c.listen = !p.isSet(noListen);
    c.pgHost = p.value(host);
    c.pgPort = p.value(port);
    c.pgUser = p.value(user);
    // The children are started from this same executable, so parent and child are bound to be the
    // same build.
    c.childProgram = QCoreApplication::applicationFilePath();
    c.log = [&err](const QString& s) { err << s << Qt::endl; };
    err << "machine: " << std::thread::hardware_concurrency() << " cores\n";

    const Workstations::Result r = Workstations::Run(c);
    QTextStream(stdout) << Workstations::FormatTable(r, c);
    return r.TotalErrors() == 0 ? 0 : 1;
}
