/*
 * Gathers the telephone numbers and journal entries of many saves and writes each kind in
 * multi-row statements. AddNumbers and AddEntry fill two independent queues, and each queue is
 * written out when it reaches kRows. Flush writes what remains in both, so it has to run after the
 * last save and before the commit. The numbers queue serves one register table at a time, while
 * journal entries carry their own table name and may mix.
 */
#include "data/bulkwrites.h"

#include <algorithm>

#include "core/database.h"
#include "core/rowsstatement.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/telindex.h"

using RowsStatement::kRows;

void TBulkWrites::AddNumbers(const QString& registerTable, int id, const QStringList& numbers)
{
    // A row saved twice keeps only its second numbers, as row by row.
    if (registerTable != m_telTable || std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end())
        flushNumbers();
    // Set only after the flush above, which still needs the old table name for the rows it writes.
    m_telTable = registerTable;
    // Kept even when numbers is empty, so that the delete still clears the row's former numbers.
    m_ids.push_back(id);
    for (const QString& n : numbers)
        m_numbers.emplace_back(id, n);
    if (m_ids.size() >= size_t(kRows))
        flushNumbers();
}

void TBulkWrites::AddEntry(const QString& table, int id, const QString& kind, const QString& code,
                           const QString& changer, const QString& tag, const QString& payload)
{
    m_entries.push_back({table, id, kind, code, changer, tag, payload});
    if (m_entries.size() >= size_t(kRows))
        flushEntries();
}

void TBulkWrites::Flush()
{
    flushNumbers();
    flushEntries();
}

void TBulkWrites::flushNumbers()
{
    if (m_ids.empty())
        return;
    const QString table = TelIndex::TableOf(m_telTable);
    const QString owner = TelIndex::OwnerColumnOf(m_telTable);
    QVariantList ids, numbers;
    ids.reserve(qsizetype(m_ids.size()));
    for (const int id : m_ids)
        ids << id;
    numbers.reserve(qsizetype(2 * m_numbers.size()));
    // Flat pairs, two values to a row: id 7 with numbers A and B gives 7, A, 7, B.
    for (const auto& [id, number] : m_numbers)
        numbers << id << number;
    // The delete must come before the insert, or it would remove the new numbers too.
    RowsStatement::Write(m_db, QStringLiteral("delete from %1 where %2 in (").arg(table, owner), QStringLiteral(":I#"),
                         {ids.constData(), size_t(ids.size())}, 1, QStringLiteral(")"));
    RowsStatement::Write(m_db, QStringLiteral("insert into %1(%2, Tel) values ").arg(table, owner),
                         QStringLiteral("(:Id#, :Tel#)"), {numbers.constData(), size_t(numbers.size())}, 2);
    m_ids.clear();
    m_numbers.clear();
}

void TBulkWrites::flushEntries()
{
    if (m_entries.empty())
        return;
    QVariantList values;
    values.reserve(qsizetype(6 * m_entries.size()));
    // Six values to an entry, in the order of the column list below; the payload is left out, as
    // only the notification uses it.
    for (const Entry& e : m_entries)
        values << e.table << e.id << e.kind << e.code << e.changer << e.tag;
    RowsStatement::Write(
        m_db, QStringLiteral("insert into changejournal(TableName, RowId, Kind, Code, Changer, Tag) values "),
        QStringLiteral("(:TableName#, :RowId#, :Kind#, :Code#, :Changer#, :Tag#)"),
        {values.constData(), size_t(values.size())}, 6);
    if (m_db.engine() == Engine::PostgreSQL) {
        RowsStatement::InRuns(m_entries.size(), [&](size_t first, size_t count) {
            const RowsStatement::TText& notify = RowsStatement::Of(
                QStringLiteral("select "), QStringLiteral("pg_notify(:Channel#, :Payload#)"), int(count));
            TDBParameters notices;
            notices.reserve(qsizetype(2 * count));
            for (size_t i = 0; i < count; ++i) {
                notices.append({notify.names[qsizetype(2 * i)], ChangeJournal::kChannel});
                // Names restart with each run but entries do not: with first = 200 and i = 1,
                // names 2 and 3 go with entry 201.
                notices.append({notify.names[qsizetype(2 * i + 1)], m_entries[first + i].payload});
            }
            m_db.SelectValue(notify.sql, notices);
        });
    }
    // Trimmed as row by row: when a hundredth entry was reached.
    const int last = ChangeJournal::LastId(m_db);
    // With last = 7234 and 50 entries, mark is 7200, above 7184, so Ids up to 2200 go; with 30
    // entries the bound is 7204 and nothing is trimmed.
    const int mark = last - last % 100;
    if (mark > last - int(m_entries.size()))
        m_db.Execute(QStringLiteral("delete from changejournal where Id<=:Oldest"),
                     {{"Oldest", mark - ChangeJournal::kKept}});
    m_entries.clear();
}
