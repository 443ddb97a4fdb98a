/*
 * Keeps the logged-in operator's marks in a table named after the watched one plus "attention".
 * Names are put into the statement text, as SQL parameters stand only for values; ids are bound.
 */
#include "data/watchlist.h"

#include "core/recordset.h"
#include "core/session.h"

int WatchList::Open(TRecordSet& set, const QString& table, const QString& ownerColumn)
{
    // A row marked twice still comes once, since "in" only tests membership where a join would
    // repeat it.
    return set.Query(QStringLiteral("select * from %1 where Id in (select %2 from %1attention where LoginId=:LoginId)")
                         .arg(table, ownerColumn),
                     {{"LoginId", Session::LoginId()}});
}

bool WatchList::IsWatched(const QString& table, const QString& ownerColumn, int id)
{
    // The selected value is irrelevant: a valid one proves that a mark exists.
    return Database()
        .SelectValue(QStringLiteral("select * from %1attention where %2=:%2 and LoginId=:LoginId").arg(table, ownerColumn),
                     {{ownerColumn, id}, {"LoginId", Session::LoginId()}})
        .isValid();
}

void WatchList::SetWatched(const QString& table, const QString& ownerColumn, int id, bool watched)
{
    const TDBParameters p{{"LoginId", Session::LoginId()}, {ownerColumn, id}};
    if (watched)
        Database().Execute(
            QStringLiteral("insert into %1attention(LoginId, %2)values(:LoginId, :%2)").arg(table, ownerColumn), p);
    else
        Database().Execute(
            QStringLiteral("delete from %1attention where LoginId=:LoginId and %2=:%2").arg(table, ownerColumn), p);
}
