#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <span>

class TDatabase;

// Statements that carry many rows at once (bulk writes of an import).
namespace RowsStatement {
// Rows a statement carries. Full statements keep one text, so they are
// prepared once; only the last of a flush is shorter.
constexpr int kRows = 100;

// A statement of many rows: head, then each row's pattern with '#' as its
// number (from 0), joined by commas; names are its parameters in order.
struct TText {
    QString sql;
    QStringList names;
};
// Made once per text: an import runs the same few thousands of times.
const TText& Of(const QString& head, const QString& pattern, int rows);

// Runs make(first, count) for each run of at most perStatement of n rows.
template <class F>
void InRuns(size_t n, F make, size_t perStatement = kRows)
{
    for (size_t first = 0; first < n; first += perStatement)
        make(first, std::min(n - first, perStatement));
}

// Writes the rows of values (width values a row, in the pattern's order):
// on SQLite one row a statement, prepared once, which costs that engine no
// more than a statement of many rows; on the server up to kRows rows a
// statement (a round trip each). tail ends each statement.
void Write(TDatabase& db, const QString& head, const QString& pattern, std::span<const QVariant> values, size_t width,
           const QString& tail = {});
}  // namespace RowsStatement
