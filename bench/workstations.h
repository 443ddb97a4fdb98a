#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Many workstations on one PostgreSQL server: each simulated workstation is
// a process of its own with its own connection and operator, running the
// program's record sets and managers headless with a clerk's mix of actions
// and a think time between them.
namespace Workstations {

// The clerk's actions and their shares of the mix, in percent.
enum class Action { Search, Details, AddVisit, EditHouse, Register };
inline constexpr int kActionCount = 5;
QString ActionName(Action a);

struct Config {
    QString pgHost, pgPort, pgUser;
    // The simulated workstations of each round, in order.
    QList<int> rounds = {1, 10, 50, 100, 200};
    int seconds = 30;         // per round, after every workstation is connected
    int maxActions = 100000;  // per workstation and round
    // Mean think time between two actions; the single workstation of the
    // first round works without one, so that its figures rest on many runs.
    int thinkMs = 2000;
    // The single workstation of the first round does every action equally
    // often, so that the yardstick of the rare ones rests on several hundred
    // runs too; the other rounds keep the clerk's mix.
    bool evenYardstick = true;
    // After the yardstick, for the record only: one workstation at the
    // clerk's pace (think time on, every action equally often) for this long,
    // which tells the cost of waking from a think apart from that of the load.
    // 0 leaves the round out.
    int pacedSeconds = 420;
    // Each workstation takes the others' changes into its open lists.
    bool listen = true;
    // Size of the generated database.
    int houses = 100000, clients = 100000, visits = 1000000, deals = 300000, changes = 300000;
    quint32 seed = 20261230;
    // This program, started once per workstation with --child.
    QString childProgram;
    std::function<void(const QString&)> log;
};
Config Small();

struct ActionFigures {
    int count = 0;
    int errors = 0;
    double perSecond = 0;
    double p50 = 0, p95 = 0, p99 = 0;  // milliseconds
};

struct Round {
    int workstations = 0;
    double seconds = 0;         // measured, first start to last finish
    double serverCpu = 0;       // cores the server's processes kept busy on average
    int liveChanges = 0;        // other workstations' writes taken into open lists
    double workstationCpu = 0;  // the same for the workstations' processes
    ActionFigures actions[kActionCount];
    QStringList errorTexts;  // the first few, for the report
};

struct Result {
    QList<Round> rounds;  // one per Config::rounds
    QList<Round> paced;   // the round at the clerk's pace, when run
    QStringList errors;   // set-up failures
    int TotalErrors() const;
};

// Fills a database on the server, runs every round and drops the database.
Result Run(const Config& config);
QString FormatTable(const Result& result, const Config& config);

// The workstation process: args after --child (see Run). Writes its figures
// to standard output; returns the exit code.
int RunChild(const QStringList& args);

// The value at fraction q (0..1) of the sorted values, by nearest rank.
double Percentile(QList<double> values, double q);
}  // namespace Workstations
