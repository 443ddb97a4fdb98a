#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class TDatabase;

// Fills a database of either engine with a large, life-like agency: houses,
// clients, their follow-ups, deals, change logs and watch lists. Every value
// comes from one seed and the reference day, so a fill can be repeated row
// for row.
namespace BenchGenerator {
struct Sizes {
    int houses = 100000;
    int clients = 100000;
    int houseVisits = 500000;
    int clientVisits = 500000;
    int deals = 300000;
    int houseChanges = 150000;
    int clientChanges = 150000;
    int houseWatches = 10000;
    int clientWatches = 10000;
    // Operation log entries; none unless asked for.
    int events = 0;

    // Visits and changes split evenly between houses and clients; each
    // watch list gets a row per ten houses or clients.
    static Sizes Totals(int houses, int clients, int visits, int deals, int changes);
};

struct Options {
    // Schema and delivered data first (on an empty database).
    bool createSchema = true;
    // The last day of the generated history; invalid means the current date.
    // Reminders are made due on this day.
    QDate today;
    // Rows per insert statement; 0 picks the engine's best.
    int rowsPerStatement = 0;
    std::function<void(const QString& table, qint64 done, qint64 total)> progress;
};

struct TableFill {
    QString table;
    qint64 rows = 0;
    qint64 firstId = 0;  // 0 for the watch lists, which have no key
    qint64 elapsedMs = 0;
};

// Rows are appended after the existing ones (Id = running number). When
// a numbering rule is too narrow for the new codes its digit count is
// raised, so that the program's own numbering goes on after them.
QList<TableFill> Fill(TDatabase& db, const Sizes& sizes, quint32 seed, const Options& options = {});
}  // namespace BenchGenerator
