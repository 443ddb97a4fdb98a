#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/perdatabase.h"

// The side writes of many saves in one transaction (a workbook import):
// while a batch lives, each save's telephone numbers and change-journal
// entry are gathered and written a hundred rows to a statement instead of
// two to four statements a row. The rows' own inserts are batched apart
// (TInsertBatch); updates still go one by one. Flush before the commit;
// what a batch destroyed unflushed holds is dropped with its transaction.
class TBulkWrites : public TPerDatabase<TBulkWrites> {
public:
    explicit TBulkWrites(TDatabase& db) : TPerDatabase(db) {}

    // The row's numbers replace those it had (as TelIndex::Write).
    void AddNumbers(const QString& registerTable, int id, const QStringList& numbers);
    // One journal entry; the notification goes with it on PostgreSQL.
    void AddEntry(const QString& table, int id, const QString& kind, const QString& code, const QString& changer,
                  const QString& tag, const QString& payload);
    // Writes everything gathered.
    void Flush();

private:
    void flushNumbers();
    void flushEntries();

    QString m_telTable;  // the register table of the gathered numbers
    std::vector<int> m_ids;
    std::vector<std::pair<int, QString>> m_numbers;
    struct Entry {
        QString table;
        int id;
        QString kind, code, changer, tag, payload;
    };
    std::vector<Entry> m_entries;
};
