#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The agency benchmark: fills a large database per engine, then measures the
// lists, searches, sorting, scrolling, saving, memory and start-up, each as
// a ratio against a yardstick run in the same process on the same data.
namespace AgencyBench {
struct Config {
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int houses = 100000;
    int clients = 100000;
    int visits = 1000000;
    int deals = 300000;
    int changes = 300000;
    // Operation log entries (the log delete).
    int events = 1000000;
    quint32 seed = 1;
    // Best of this many timed runs (after one warm-up run).
    int rounds = 5;
    // Saves timed per table size; the median counts.
    int saves = 15;
    // Rows of the workbook the import reads (at most the houses).
    int importRows = 10000;
    // The numbered groups to measure (1 list open ... 10 counts); empty: all.
    QList<int> only;
    // PostgreSQL server: host or socket folder, port, user.
    QString pgHost;
    QString pgPort;
    QString pgUser = QStringLiteral("postgres");
    // Progress and absolute figures; the table itself is the result.
    std::function<void(const QString&)> log;

    // The smoke size of the test command.
    static Config Small();
};

struct Row {
    QString engine;
    QString item;     // "1 house list open", ...
    QString against;  // the yardstick
    double value = 0;
    double yardstick = 0;
    // Largest ratio that meets the goal; 0 when there is none.
    double goal = 0;
    QString note;
    double ratio() const { return yardstick > 0 ? value / yardstick : 0; }
    bool met() const { return goal <= 0 || ratio() <= goal; }
};

struct Plan {
    QString engine;
    QString item;
    QStringList lines;
};

struct Result {
    QList<Row> rows;
    QList<Plan> plans;
    QStringList errors;  // an engine that could not be measured
};

Result RunBenchmarks(const Config& config);
// One table of ratios, then the query plans.
QString FormatTable(const Result& result);
QString FormatPlans(const Result& result);
}  // namespace AgencyBench
