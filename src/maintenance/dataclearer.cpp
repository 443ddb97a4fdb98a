#include "maintenance/dataclearer.h"

#include "core/database.h"

QStringList TDataClearer::Statements(Scope scope)
{
    // Watch marks, change logs, follow-ups (with their reminders), pictures,
    // deals and telephone numbers go with the houses; watch marks, change
    // logs, follow-ups and telephone numbers with the clients.
    if (scope == Scope::Houses)
        return {QStringLiteral("delete from houseattention"), QStringLiteral("delete from housechanges"),
                QStringLiteral("delete from housevisits"),    QStringLiteral("delete from houseimages"),
                QStringLiteral("delete from deals"),          QStringLiteral("delete from housetel"),
                QStringLiteral("delete from house")};
    return {QStringLiteral("delete from clientattention"), QStringLiteral("delete from clientchanges"),
            QStringLiteral("delete from clientvisits"), QStringLiteral("delete from clienttel"),
            QStringLiteral("delete from client")};
}

void TDataClearer::Clear(TDatabase& db, Scope scope)
{
    TTransaction tx(db);
    for (const QString& st : Statements(scope))
        db.Execute(st);
    tx.commit();
}
