#include "data/liverows.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <vector>

#include "core/recordset.h"
#include "data/changejournal.h"

namespace {
using ChangeJournal::TKind;

// Rows read by one statement: well inside every engine's count of bound values.
constexpr int kReadAtOnce = 500;
// Rows of a list taken out one by one; more go in one pass.
constexpr size_t kRemovedOneByOne = 64;

// The statement without its closing order by (the list's order places the row).
QString withoutOrder(const QString& sql)
{
    static const QRegularExpression clause(QStringLiteral("\\s+order\\s+by\\s+[^()']+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = sql.trimmed();
    s.remove(clause);
    return s;
}

// What a list's statement requires of the recycle mark: 0 or 1 when its
// first condition fixes it, -1 when any row may qualify.
int recycleRequired(const QString& sql)
{
    static const QRegularExpression first(
        QStringLiteral("^select\\s+\\*\\s+from\\s+\\w+\\s+where\\s+abs\\(IsRecycle\\)=([01])(\\s+(and|order)\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = first.match(sql.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Whether the row, after the change, is outside the list whatever its other
// values: deleted, or moved to the side of the recycle box the list does not show.
bool surelyOut(TKind kind, int recycle)
{
    return kind == TKind::Delete || (kind == TKind::Recycle && recycle == 0) ||
           (kind == TKind::Restore && recycle == 1);
}
}  // namespace

bool ApplyRowChanges(TRecordSet& set, const QList<TRowChange>& changes)
{
    TDataSet& ds = *set.DataSet();
    TField* key = ds.FindField(QStringLiteral("Id"));
    if (changes.isEmpty() || !ds.Active() || ds.state() != TDataSet::dsBrowse || !key || ds.CommandText().isEmpty())
        return false;
    // The latest change of each row decides. The kinds settled without a
    // read arrive in commit order; any other kind has the row read again.
    QHash<int, TKind> latest;
    QList<int> order;
    for (const TRowChange& c : changes) {
        if (!latest.contains(c.Id))
            order << c.Id;
        latest.insert(c.Id, c.Kind);
    }
    QHash<int, int> held;  // Id -> row, of the changed rows the list holds
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (const int id = key->ValueAtPhys(ds.PhysOf(r)).toInt(); latest.contains(id))
            held.insert(id, r);
    const int recycle = recycleRequired(ds.CommandText());
    QList<int> toRead;
    for (int id : std::as_const(order))
        if (!surelyOut(latest.value(id), recycle))
            toRead << id;

    // The rows as the list's statement gives them now.
    std::vector<QList<QVariant>> fetched;
    std::vector<int> columns;  // by field: the result's column, -1 for none
    const QString from = withoutOrder(ds.CommandText());
    for (qsizetype start = 0; start < toRead.size(); start += kReadAtOnce) {
        TDBParameters params = set.LastParams();
        QStringList names;
        for (qsizetype i = start; i < std::min(toRead.size(), start + kReadAtOnce); ++i) {
            const QString name = QStringLiteral("LiveRowId%1").arg(i - start);
            names << QLatin1Char(':') + name;
            params.append({name, toRead[i]});
        }
        QSqlQuery q = Database().Select(
            QStringLiteral("select * from (%1) live where Id in (%2)").arg(from, names.join(QLatin1Char(','))), params);
        if (columns.empty()) {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < ds.FieldCount(); ++i)
                columns.push_back(ds.Field(i)->IsCalculated() ? -1 : rec.indexOf(ds.Field(i)->FieldName()));
        }
        while (q.next()) {
            QList<QVariant> values;
            for (int col : columns)
                values << (col >= 0 ? q.value(col) : QVariant());
            fetched.push_back(values);
        }
        q.finish();
    }
    if (held.isEmpty() && fetched.empty())
        return false;

    const int current = ds.IsEmpty() ? 0 : key->ValueAtPhys(ds.CurrentPhys()).toInt();
    // Every changed row the list holds goes; those read come back in their
    // place. Row by row the grid keeps its place and a manager does not read
    // its details again, as it does after a reset; for many rows one reset
    // costs less.
    std::vector<int> gone(held.cbegin(), held.cend());
    if (gone.size() > kRemovedOneByOne) {
        ds.DeleteRows(gone);
    } else {
        std::sort(gone.rbegin(), gone.rend());
        for (int r : gone) {
            ds.SetRecNo(r);
            ds.Delete();
        }
    }
    for (const QList<QVariant>& values : fetched) {
        ds.Append();
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (columns[static_cast<size_t>(i)] >= 0)
                ds.Field(i)->SetValue(values[i]);
        ds.Post();
    }
    if (current != 0)
        ds.Locate(QStringLiteral("Id"), current);
    return true;
}

bool ApplyRowChange(TRecordSet& set, const TRowChange& change)
{
    return ApplyRowChanges(set, {change});
}
