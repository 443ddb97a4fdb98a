#include "data/bulkwrites.h"

#include <QHash>
#include <algorithm>

#include "core/database.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/telindex.h"

namespace {
// Rows a statement carries. Full statements keep one text, so they are
// prepared once; only the last of a flush is shorter.
constexpr int kRows = 100;

// A statement of many rows: head, then each row's pattern with '#' as its
// number (from 0), joined by commas; names are its parameters in order.
// Made once per text: an import runs the same few thousands of times.
struct TRowsStatement {
    QString sql;
    QStringList names;
};

const TRowsStatement& rowsStatement(const QString& head, const QString& pattern, int rows)
{
    static QHash<QString, TRowsStatement> made;
    const QString key = head + QLatin1Char('\n') + pattern + QLatin1Char('\n') + QString::number(rows);
    if (auto it = made.constFind(key); it != made.cend())
        return *it;
    QStringList marks;
    for (qsizetype i = pattern.indexOf(QLatin1Char(':')); i >= 0; i = pattern.indexOf(QLatin1Char(':'), i + 1))
        marks << pattern.mid(i + 1, pattern.indexOf(QLatin1Char('#'), i) - i - 1);
    TRowsStatement st;
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        const QString n = QString::number(r);
        texts << QString(pattern).replace(QLatin1Char('#'), n);
        for (const QString& m : marks)
            st.names << m + n;
    }
    st.sql = head + texts.join(QStringLiteral(", "));
    return *made.insert(key, st);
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
        const TRowsStatement& st = rowsStatement(QStringLiteral("delete from %1 where %2 in (").arg(table, owner),
                                                 QStringLiteral(":I#"), int(count));
        TDBParameters params;
        params.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i)
            params.append({st.names[qsizetype(i)], m_ids[first + i]});
        m_db.Execute(st.sql + QLatin1Char(')'), params);
    });
    inRuns(m_numbers.size(), [&](size_t first, size_t count) {
        const TRowsStatement& st = rowsStatement(QStringLiteral("insert into %1(%2, Tel) values ").arg(table, owner),
                                                 QStringLiteral("(:Id#, :Tel#)"), int(count));
        TDBParameters params;
        params.reserve(qsizetype(2 * count));
        for (size_t i = 0; i < count; ++i) {
            params.append({st.names[qsizetype(2 * i)], m_numbers[first + i].first});
            params.append({st.names[qsizetype(2 * i + 1)], m_numbers[first + i].second});
        }
        m_db.Execute(st.sql, params);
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
        const TRowsStatement& st = rowsStatement(
            QStringLiteral("insert into changejournal(TableName, RowId, Kind, Code, Changer, Tag) values "),
            QStringLiteral("(:TableName#, :RowId#, :Kind#, :Code#, :Changer#, :Tag#)"), int(count));
        TDBParameters params;
        params.reserve(qsizetype(6 * count));
        qsizetype k = 0;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = m_entries[first + i];
            for (const QVariant& v : {QVariant(e.table), QVariant(e.id), QVariant(e.kind), QVariant(e.code),
                                      QVariant(e.changer), QVariant(e.tag)})
                params.append({st.names[k++], v});
        }
        m_db.Execute(st.sql, params);
        if (!pg)
            return;
        const TRowsStatement& notify = rowsStatement(QStringLiteral("select "),
                                                     QStringLiteral("pg_notify(:Channel#, :Payload#)"), int(count));
        TDBParameters notices;
        notices.reserve(qsizetype(2 * count));
        for (size_t i = 0; i < count; ++i) {
            notices.append({notify.names[qsizetype(2 * i)], ChangeJournal::kChannel});
            notices.append({notify.names[qsizetype(2 * i + 1)], m_entries[first + i].payload});
        }
        m_db.SelectValue(notify.sql, notices);
    });
    // Trimmed as row by row: when a hundredth entry was reached.
    const int last = ChangeJournal::LastId(m_db);
    const int mark = last - last % 100;
    if (mark > last - int(m_entries.size()))
        m_db.Execute(QStringLiteral("delete from changejournal where Id<=:Oldest"),
                     {{"Oldest", mark - ChangeJournal::kKept}});
    m_entries.clear();
}
