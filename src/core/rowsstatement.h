#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>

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
}  // namespace RowsStatement
