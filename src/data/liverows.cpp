#include "data/liverows.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/recordset.h"
#include "data/changejournal.h"

namespace {
// The statement without its closing order by (the list's order places the row).
QString withoutOrder(const QString& sql)
{
    static const QRegularExpression clause(QStringLiteral("\\s+order\\s+by\\s+[^()']+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = sql.trimmed();
    s.remove(clause);
    return s;
}

int rowOf(TDataSet& ds, TField* key, int id)
{
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (key->ValueAtPhys(ds.PhysOf(r)).toInt() == id)
            return r;
    return -1;
}
}  // namespace

bool ApplyRowChange(TRecordSet& set, const TRowChange& change)
{
    TDataSet& ds = *set.DataSet();
    TField* key = ds.FindField(QStringLiteral("Id"));
    if (!ds.Active() || ds.state() != TDataSet::dsBrowse || !key || ds.CommandText().isEmpty())
        return false;
    const int at = rowOf(ds, key, change.Id);
    QSqlQuery q;
    bool fetched = false;
    if (change.Kind != ChangeJournal::TKind::Delete) {
        TDBParameters params = set.LastParams();
        params.append({QStringLiteral("LiveRowId"), change.Id});
        q = Database().Select(
            QStringLiteral("select * from (%1) live where Id=:LiveRowId").arg(withoutOrder(ds.CommandText())), params);
        fetched = q.next();
    }
    if (at < 0 && !fetched)
        return false;
    const int current = ds.IsEmpty() ? 0 : key->ValueAtPhys(ds.CurrentPhys()).toInt();
    if (at >= 0) {
        ds.SetRecNo(at);
        ds.Delete();
    }
    if (fetched) {
        const QSqlRecord rec = q.record();
        ds.Append();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            TField* f = ds.Field(i);
            if (const int col = rec.indexOf(f->FieldName()); !f->IsCalculated() && col >= 0)
                f->SetValue(q.value(col));
        }
        ds.Post();
    }
    q.finish();
    if (current != 0)
        ds.Locate(QStringLiteral("Id"), current);
    return true;
}
