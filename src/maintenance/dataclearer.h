#pragma once
#include <QStringList>

class TDatabase;

// Deletes all house data or all client data for good, recycled rows
// included, in one transaction. Nothing else is touched: the other side,
// operators, shops, announcements, the operation log and the settings stay.
class TDataClearer {
public:
    enum class Scope { Houses, Clients };

    // The statements of a scope, children before their owners.
    static QStringList Statements(Scope scope);
    // Raises the database error when a statement fails; nothing is kept then.
    static void Clear(TDatabase& db, Scope scope);
};
