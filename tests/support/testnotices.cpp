/*
 * Inserts announcements and comments straight into their tables through the global Database(), so
 * no editor or manager takes part. Each row gets its key from TRecordSet::NextKey. The
 * announcement has to come first, because the Id that addPlacard returns is what addComment stores
 * as PlacardId.
 */
#include "testnotices.h"

#include "core/database.h"
#include "core/recordset.h"

int TestNotices::addPlacard(const QString& subject, const QString& publisher, const QDateTime& pubTime,
                            const QString& receiver, const QString& details, const QString& types)
{
    // Taken beforehand because the same value goes into the row and back to the caller.
    const int id = TRecordSet::NextKey(QStringLiteral("placard"));
    Database().Execute(QStringLiteral("insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) "
                                      "values (:Id, :Types, :Subject, :Receiver, :Details, :Publisher, :PubTime)"),
                       {{QStringLiteral("Id"), id},
                        {QStringLiteral("Types"), types},
                        {QStringLiteral("Subject"), subject},
                        {QStringLiteral("Receiver"), receiver},
                        {QStringLiteral("Details"), details},
                        {QStringLiteral("Publisher"), publisher},
                        {QStringLiteral("PubTime"), pubTime}});
    return id;
}

void TestNotices::addComment(int placardId, const QString& addman, const QString& content, const QDateTime& addTime)
{
    // The named parameters are matched by name, so the list below need not follow the column
    // order. The placard is not looked up first.
    Database().Execute(QStringLiteral("insert into comment(Id, PlacardId, Content, Addman, AddTime) values "
                                      "(:Id, :PlacardId, :Content, :Addman, :AddTime)"),
                       {{QStringLiteral("Id"), TRecordSet::NextKey(QStringLiteral("comment"))},
                        {QStringLiteral("PlacardId"), placardId},
                        {QStringLiteral("Content"), content},
                        {QStringLiteral("Addman"), addman},
                        {QStringLiteral("AddTime"), addTime}});
}
