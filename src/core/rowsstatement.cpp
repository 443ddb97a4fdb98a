/*
 * Writes a flat list of values as rows, through cached statement texts whose parameters are
 * numbered by row. Write cuts the list into runs of whole rows, and Of supplies the text for each
 * run's row count.
 */
#include "core/rowsstatement.h"

#include <QHash>

#include "core/database.h"

const RowsStatement::TText& RowsStatement::Of(const QString& head, const QString& pattern, int rows)
{
    static QHash<QString, TText> made;
    const QString key = head + QLatin1Char('\n') + pattern + QLatin1Char('\n') + QString::number(rows);
    if (auto it = made.constFind(key); it != made.cend())
        return *it;
    QStringList marks;
    // A name runs from ':' to the next '#', so each parameter needs its '#': "(:A#, :B#)" for two
    // rows gives A0, B0, A1, B1.
    for (qsizetype i = pattern.indexOf(QLatin1Char(':')); i >= 0; i = pattern.indexOf(QLatin1Char(':'), i + 1))
        marks << pattern.mid(i + 1, pattern.indexOf(QLatin1Char('#'), i) - i - 1);
    TText st;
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

void RowsStatement::Write(TDatabase& db, const QString& head, const QString& pattern, std::span<const QVariant> values,
                          size_t width, const QString& tail)
{
    const size_t rows = values.size() / width;
    const size_t perStatement = db.engine() == Engine::SQLite ? rows : size_t(kRows);
    InRuns(
        rows,
        [&](size_t first, size_t count) {
            // On SQLite the text names one row while the slice below holds them all, so
            // ExecuteInOrder gets several rows of values for one set of names.
            const TText& st = Of(head, pattern, db.engine() == Engine::SQLite ? 1 : int(count));
            db.ExecuteInOrder(st.sql + tail, st.names, values.subspan(first * width, count * width));
        },
        std::max<size_t>(perStatement, 1));
}
