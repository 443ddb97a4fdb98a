/*
 * Queries the Id and title of a group's templates, either as an open record set or, through
 * Titles, as a plain list that outlives the query.
 */
#include "reports/repset.h"

TRepSet::TRepSet(QObject* owner) : TRecordSet(owner)
{
    IdField = AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
    TitleField = AddField(TFieldKind::WideString, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
}

int TRepSet::OpenGroup(int groupId)
{
    return Query(QStringLiteral("select Id,Title from report where GrpId=:GroupId order by Title"),
                 {{QStringLiteral("GroupId"), groupId}});
}

QList<QPair<int, QString>> TRepSet::Titles(int groupId)
{
    TRepSet set;
    set.OpenGroup(groupId);
    QList<QPair<int, QString>> out;
    // The fields read the current row, so each pair is copied before Next moves on. A data set
    // that is not open gives an empty list.
    TDataSet* ds = set.DataSet();
    if (!ds->Active())
        return out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append({set.IdField->AsInteger(), set.TitleField->AsString()});
    return out;
}
