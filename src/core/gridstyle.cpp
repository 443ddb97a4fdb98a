/*
 * Turns the column layout of a grid into text and back, and keeps that text per key in the syscols
 * table. Build writes the lines that Apply later reads through ParseValue, matching them to
 * columns by field name and reordering the columns to follow the lines. Load and Store move the
 * text unparsed, so callers connect the two halves.
 */
#include "core/gridstyle.h"

#include <QStringList>

#include "core/database.h"
#include "core/recordset.h"

QString TGridStyle::Build(const TGridColumns& columns)
{
    QStringList lines;
    lines.reserve(columns.size());
    for (const TGridColumn& c : columns)
        lines << c.FieldName + QLatin1Char('=') + (c.Visible ? QStringLiteral("True") : QStringLiteral("False")) +
                     QString::number(c.Width);
    return lines.join(QStringLiteral("\r\n"));
}

bool TGridStyle::ParseValue(const QString& value, bool* visible, int* width)
{
    QString rest = value;
    // Removing the word leaves just the width: "True120" becomes "120". The outputs are written
    // only after the width has passed, so a failed parse leaves the caller's values alone.
    rest.remove(QStringLiteral("True"), Qt::CaseInsensitive);
    rest.remove(QStringLiteral("False"), Qt::CaseInsensitive);
    bool ok = false;
    const int w = rest.trimmed().toInt(&ok);
    if (!ok || w < 0 || w > MaxWidth)
        return false;
    *visible = value.contains(QStringLiteral("True"));
    *width = w;
    return true;
}

void TGridStyle::Apply(TGridColumns& columns, const QString& text, bool hideUnlisted)
{
    if (text.isEmpty())
        return;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    const int n = static_cast<int>(columns.size());
    QList<bool> listed(n, false);
    QList<int> order;
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' or with nothing before it names no field.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        int idx = -1;
        for (int i = 0; i < n; ++i) {
            // Skipping columns already listed keeps each column from being placed twice when a
            // field name is repeated.
            if (!listed[i] && columns[i].FieldName.compare(name, Qt::CaseInsensitive) == 0) {
                idx = i;
                break;
            }
        }
        if (idx < 0)
            continue;  // a field that no longer exists, or a repeated line
        // Marked before the value is parsed, so a line with an unreadable width still gives its
        // column a place in the order.
        listed[idx] = true;
        order << idx;
        bool visible = true;
        int width = 0;
        // A line that does not read leaves its column as the default shows it.
        if (ParseValue(line.mid(eq + 1), &visible, &width)) {
            columns[idx].Visible = visible;
            columns[idx].Width = width;
        }
    }
    // The check on order keeps a text that matches no column from hiding the whole grid.
    if (hideUnlisted && !order.isEmpty())
        for (int i = 0; i < n; ++i)
            if (!listed[i])
                columns[i].Visible = false;

    // Columns A, B, C with lines for C and then A come out as C, A, B; no column is lost.
    TGridColumns result;
    result.reserve(n);
    for (int i : order)
        result << columns[i];
    for (int i = 0; i < n; ++i)
        if (!listed[i])
            result << columns[i];
    columns = result;
}

QString TGridStyle::Load(int key)
{
    TRecordSet& q = ScratchSet();
    q.Query(QStringLiteral("select F06 from syscols where F02=:KeyId"), {{QStringLiteral("KeyId"), key}});
    TDataSet* ds = q.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return {};
    TField* f = ds->FindField(QStringLiteral("F06"));
    return f ? f->AsString() : QString();
}

bool TGridStyle::Store(int key, const QString& text)
{
    // Selecting the constant 1 tests for the row itself, so a row whose F06 is Null is still
    // updated, not inserted again.
    const bool exists = Database()
                            .SelectValue(QStringLiteral("select 1 from syscols where F02=:Id"),
                                         {{QStringLiteral("Id"), key}})
                            .isValid();
    const int rows = exists ? Database().ExecSQL(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                                                 {{QStringLiteral("Value"), text}, {QStringLiteral("KeyId"), key}})
                            : Database().ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                                                 {{QStringLiteral("Id"), key}, {QStringLiteral("S"), text}});
    return rows == 1;
}
