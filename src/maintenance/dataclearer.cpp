#include "maintenance/dataclearer.h"

#include "core/database.h"

QStringList TDataClearer::Statements(Scope scope)
{
    // Watch marks, change logs, follow-ups (with their reminders), pictures
    // and deals go with the houses; watch marks, change logs and follow-ups
    // with the clients.
    if (scope == Scope::Houses)
        return {QStringLiteral("delete from houseattention"), QStringLiteral("delete from housechanges"),
                QStringLiteral("delete from housevisits"),    QStringLiteral("delete from houseimages"),
                QStringLiteral("delete from deals"),          QStringLiteral("delete from house")};
    return {QStringLiteral("delete from clientattention"), QStringLiteral("delete from clientchanges"),
            QStringLiteral("delete from clientvisits"), QStringLiteral("delete from client")};
}

void TDataClearer::Clear(TDatabase& db, Scope scope)
{
    TTransaction tx(db);
    for (const QString& st : Statements(scope))
        db.Execute(st);
    tx.commit();
}
