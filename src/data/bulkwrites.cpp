#include "data/bulkwrites.h"

#include <algorithm>

#include "core/database.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/telindex.h"

namespace {
// Rows a statement carries. Full statements keep one text, so they are
// prepared once; only the last of a flush is shorter.
constexpr int kRows = 100;

// "(:A0, :B0), (:A1, :B1)" for rows numbered from 0.
QString tuples(const QStringList& names, int rows)
{
    QStringList out;
    out.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (const QString& n : names)
            marks << QStringLiteral(":%1%2").arg(n).arg(r);
        out << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(", "));
}

// Runs make(first, count) for each run of at most kRows of n rows.
template <class F>
void inRuns(size_t n, F make)
{
    for (size_t first = 0; first < n; first += kRows)
        make(first, std::min(n - first, size_t(kRows)));
}
}  // namespace

TBulkWrites* TBulkWrites::s_current = nullptr;

TBulkWrites::TBulkWrites(TDatabase& db) : m_db(db), m_outer(s_current)
{
    s_current = this;
}

TBulkWrites::~TBulkWrites()
{
    s_current = m_outer;
}

TBulkWrites* TBulkWrites::Of(const TDatabase& db)
{
    return s_current && &s_current->m_db == &db ? s_current : nullptr;
}

void TBulkWrites::AddNumbers(const QString& registerTable, int id, const QStringList& numbers)
{
    // A row saved twice keeps only its second numbers, as row by row.
    if (registerTable != m_telTable || std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end())
        flushNumbers();
    m_telTable = registerTable;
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
    inRuns(m_ids.size(), [&](size_t first, size_t count) {
        QStringList marks;
        TDBParameters params;
        for (size_t i = 0; i < count; ++i) {
            marks << QStringLiteral(":I%1").arg(i);
            params.append({QStringLiteral("I%1").arg(i), m_ids[first + i]});
        }
        m_db.Execute(
            QStringLiteral("delete from %1 where %2 in (%3)").arg(table, owner, marks.join(QStringLiteral(", "))),
            params);
    });
    inRuns(m_numbers.size(), [&](size_t first, size_t count) {
        TDBParameters params;
        for (size_t i = 0; i < count; ++i) {
            params.append({QStringLiteral("Id%1").arg(i), m_numbers[first + i].first});
            params.append({QStringLiteral("Tel%1").arg(i), m_numbers[first + i].second});
        }
        m_db.Execute(QStringLiteral("insert into %1(%2, Tel) values %3")
                         .arg(table, owner, tuples({QStringLiteral("Id"), QStringLiteral("Tel")}, int(count))),
                     params);
    });
    m_ids.clear();
    m_numbers.clear();
}

void TBulkWrites::flushEntries()
{
    if (m_entries.empty())
        return;
    const bool pg = m_db.engine() == Engine::PostgreSQL;
    inRuns(m_entries.size(), [&](size_t first, size_t count) {
        TDBParameters params, notices{{QStringLiteral("Channel"), ChangeJournal::kChannel}};
        QStringList calls;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = m_entries[first + i];
            const QString n = QString::number(i);
            params.append({QStringLiteral("TableName") + n, e.table});
            params.append({QStringLiteral("RowId") + n, e.id});
            params.append({QStringLiteral("Kind") + n, e.kind});
            params.append({QStringLiteral("Code") + n, e.code});
            params.append({QStringLiteral("Changer") + n, e.changer});
            params.append({QStringLiteral("Tag") + n, e.tag});
            calls << QStringLiteral("pg_notify(:Channel, :Payload%1)").arg(n);
            notices.append({QStringLiteral("Payload") + n, e.payload});
        }
        m_db.Execute(QStringLiteral("insert into changejournal(TableName, RowId, Kind, Code, Changer, Tag) values %1")
                         .arg(tuples({QStringLiteral("TableName"), QStringLiteral("RowId"), QStringLiteral("Kind"),
                                      QStringLiteral("Code"), QStringLiteral("Changer"), QStringLiteral("Tag")},
                                     int(count))),
                     params);
        if (pg)
            m_db.SelectValue(QStringLiteral("select ") + calls.join(QStringLiteral(", ")), notices);
    });
    // Trimmed as row by row: when a hundredth entry was reached.
    const int last = ChangeJournal::LastId(m_db);
    const int mark = last - last % 100;
    if (mark > last - int(m_entries.size()))
        m_db.Execute(QStringLiteral("delete from changejournal where Id<=:Oldest"),
                     {{"Oldest", mark - ChangeJournal::kKept}});
    m_entries.clear();
}
