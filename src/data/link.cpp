#include "data/link.h"

#include <QSqlQuery>

#include "core/database.h"
#include "core/utils.h"

bool TLink::IsWebLink() const
{
    return lpFile.compare(WebMarker, Qt::CaseInsensitive) == 0;
}

bool TLink::Load(int id)
{
    QSqlQuery q = Database().Select(
        QStringLiteral("select Id, GroupId, Title, lpFile, lpParameters, [Note] from link where Id=:Id"),
        {{QStringLiteral("Id"), id}});
    if (!q.next())
        return false;
    Id = VarToInt(q.value(0));
    GroupId = VarToInt(q.value(1));
    Title = VarToStr(q.value(2));
    lpFile = VarToStr(q.value(3));
    lpParameters = VarToStr(q.value(4));
    Note = VarToStr(q.value(5));
    return true;
}

void TLink::Insert()
{
    Database().Execute(QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, [Note]) "
                                      "values (:GroupId, :Title, :lpFile, :lpParameters, :Note)"),
                       {{QStringLiteral("GroupId"), GroupId},
                        {QStringLiteral("Title"), Title},
                        {QStringLiteral("lpFile"), lpFile},
                        {QStringLiteral("lpParameters"), lpParameters},
                        {QStringLiteral("Note"), Note}});
}

void TLink::Update()
{
    Database().Execute(QStringLiteral("update link set GroupId=:GroupId, Title=:Title, lpFile=:lpFile, "
                                      "lpParameters=:lpParameters, [Note]=:Note where Id=:Id"),
                       {{QStringLiteral("GroupId"), GroupId},
                        {QStringLiteral("Title"), Title},
                        {QStringLiteral("lpFile"), lpFile},
                        {QStringLiteral("lpParameters"), lpParameters},
                        {QStringLiteral("Note"), Note},
                        {QStringLiteral("Id"), Id}});
}

void TLink::Delete()
{
    Database().Execute(QStringLiteral("delete from link where Id=:Id"), {{QStringLiteral("Id"), Id}});
}
