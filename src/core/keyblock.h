#pragma once
#include <QString>

// New keys of one table for a run of inserts inside one transaction (a
// workbook import): the first is read as max+1 as usual, the next ones
// count on from it, so the database is asked once instead of once a row.
// While a block lives, only TRecordSet::NextKey's callers may add rows to
// that table; blocks nest, the innermost counts. A block made with locked
// set belongs to a transaction that holds, before the first key is read,
// the lock every writer of the table takes before it inserts: its keys
// cannot be taken meanwhile, so its inserts need no retry.
class TKeyBlock {
public:
    explicit TKeyBlock(const QString& table, const QString& keyColumn = QStringLiteral("Id"), bool locked = false);
    ~TKeyBlock();
    TKeyBlock(const TKeyBlock&) = delete;
    TKeyBlock& operator=(const TKeyBlock&) = delete;

    // The next key of the table when a block covers it and has read its
    // first one; 0 otherwise.
    static int Take(const QString& table, const QString& keyColumn);
    // The key just read from the database: the covering block counts on from it.
    static void Read(const QString& table, const QString& keyColumn, int key);
    // Another workstation took a counted key: the next one is read again.
    static void Forget(const QString& table, const QString& keyColumn);
    // Whether the innermost block covers the table (its keys count here).
    static bool Covers(const QString& table, const QString& keyColumn);
    // Whether a locked block covers the table.
    static bool Locked(const QString& table, const QString& keyColumn);

private:
    bool covers(const QString& table, const QString& keyColumn) const;
    QString m_table;
    QString m_key;
    int m_next = 0;
    bool m_locked;
    TKeyBlock* m_outer;
    static TKeyBlock* s_current;
};
