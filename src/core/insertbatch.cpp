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

void TInsertBatch::Add(const QString& table, const QStringList& columns, const QString& single, QVariantList values)
{
    if (table != m_table || columns != m_columns)
        Flush();
    m_table = table;
    m_columns = columns;
    m_single = single;
    m_rows.push_back(std::move(values));
    if (m_rows.size() >= rowsPerStatement(m_columns.size()))
        Flush();
}

void TInsertBatch::Flush()
{
    if (m_rows.empty())
        return;
    // Numbered marks per column and row ("c3_17"): column names followed
    // by a row number could read alike.
    QStringList names, marks;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        names << TRecordSet::SqlName(m_columns[c]);
        marks << QStringLiteral(":c%1_#").arg(c);
    }
    const QString head = QStringLiteral("insert into %1(%2) values ").arg(m_table, names.join(QStringLiteral(", ")));
    const QString pattern = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const qsizetype width = m_columns.size();
    const std::vector<QVariantList> rows = std::exchange(m_rows, {});
    RowsStatement::InRuns(
        rows.size(),
        [&](size_t first, size_t count) {
            const RowsStatement::TText& st = RowsStatement::Of(head, pattern, int(count));
            TDBParameters params;
            params.reserve(qsizetype(count) * width);
            // The statement's names go row by row, the marks of a row in column order.
            qsizetype k = 0;
            for (size_t i = 0; i < count; ++i)
                for (const QVariant& v : rows[first + i])
                    params.append({st.names[k++], v});
            try {
                m_db.ExecuteUndoable(st.sql, params);
            } catch (const DbError& e) {
                if (e.fault() == DbFault::LostConnection)
                    throw;
                // The failing row says why, as its own save would.
                for (size_t i = 0; i < count; ++i) {
                    TDBParameters one;
                    one.reserve(width);
                    for (qsizetype c = 0; c < width; ++c)
                        one.append({m_columns[c], rows[first + i][c]});
                    m_db.ExecuteUndoable(m_single, one);
                }
                throw;
            }
        },
        rowsPerStatement(width));
}
