#include "core/insertbatch.h"

#include <algorithm>

#include "core/database.h"
#include "core/errors.h"
#include "core/recordset.h"
#include "core/rowsstatement.h"

namespace {
// Rows to a statement, well under the engines' limits on its values.
size_t rowsPerStatement(qsizetype columns)
{
    return std::clamp<size_t>(size_t(30000 / std::max<qsizetype>(1, columns)), 1, RowsStatement::kRows);
}
}  // namespace

void TInsertBatch::Add(const QString& table, const QStringList& columns, const QString& single, QVariantList&& values)
{
    if (table != m_table || columns != m_columns)
        Flush();
    m_table = table;
    m_columns = columns;
    m_single = single;
    m_values.append(std::move(values));
    if (++m_rows >= rowsPerStatement(m_columns.size()))
        Flush();
}

void TInsertBatch::Flush()
{
    if (m_rows == 0)
        return;
    const size_t width = size_t(m_columns.size());
    const QVariantList values = std::exchange(m_values, {});
    const size_t rows = std::exchange(m_rows, 0);
    // The statement's values go row by row, those of a row in column order.
    const std::span<const QVariant> all(values.constData(), rows * width);
    // On SQLite a row's own insert, prepared once, costs no more than a
    // share of a statement of many rows, and a failure is that row's.
    if (m_db.engine() == Engine::SQLite) {
        m_db.ExecuteInOrder(m_single, m_columns, all, true);
        return;
    }
    // Numbered marks per column and row ("c3_17"): column names followed
    // by a row number could read alike.
    QStringList names, marks;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        names << TRecordSet::SqlName(m_columns[c]);
        marks << QStringLiteral(":c%1_#").arg(c);
    }
    const QString head = QStringLiteral("insert into %1(%2) values ").arg(m_table, names.join(QStringLiteral(", ")));
    const QString pattern = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    RowsStatement::InRuns(
        rows,
        [&](size_t first, size_t count) {
            const RowsStatement::TText& st = RowsStatement::Of(head, pattern, int(count));
            try {
                m_db.ExecuteInOrder(st.sql, st.names, all.subspan(first * width, count * width), true);
            } catch (const DbError& e) {
                if (e.fault() == DbFault::LostConnection)
                    throw;
                // The failing row says why, as its own save would.
                for (size_t i = first; i < first + count; ++i)
                    m_db.ExecuteInOrder(m_single, m_columns, all.subspan(i * width, width), true);
                throw;
            }
        },
        rowsPerStatement(qsizetype(width)));
}
