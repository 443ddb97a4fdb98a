#pragma once
#include <QList>
#include <QString>
#include <QVariant>

#include "core/sqldialect.h"

class QObject;

// Runs a test class once per database engine: each run gets a fresh
// database (a temporary SQLite file, or a temporary database in the
// throwaway PostgreSQL cluster the test command started) connected as the
// global Database().
namespace TestDb {
enum Content { Empty, SchemaOnly, Delivered };

QList<Engine> Engines();  // from AGENCY_TEST_ENGINES; both by default
QString EngineName(Engine e);
Engine Current();
QString CurrentConnectionString();

// Connection string of a new, empty database on the engine.
QString CreateDatabase(Engine e, QString* error);
void DropDatabases();
// Empties tables (between test functions).
void ClearTables(const QStringList& tables);
// Empties the tables and loads their delivered rows again.
void ReloadDelivered(const QStringList& tables);
// Every table of the schema back to its delivered rows, in one transaction.
void ReloadAllDelivered();
// The shop login rights an administrator grants the demonstration operators
// (they are delivered without any): 总店 to wangfang, zhangwei and lina,
// 武侯分店 to wangfang and liuyang. Replaces every right.
void GrantDemoShopRights();
// Makes every row statement of the event ("insert", "update", "delete") on
// the table fail, as a lost connection would, until StopFailing; when is a
// row condition such as "old.Id=3" (all rows when empty).
void FailOn(const QString& table, const QString& event, const QString& when = {});
void StopFailing(const QString& table);
// Another workstation (its own connection, logged in as loginId) sets one
// column of a row and journals the edit, as its save would.
void WriteElsewhere(const QString& loginId, const QString& table, int id, const QString& column, const QVariant& value,
                    const QString& code);

// Makes the current database unreachable, as a stopped server or a vanished
// file would: the connection is closed and opening it again fails, until
// SetReachable(true).
void SetReachable(bool reachable);
// Writes cfg.ini of the program folder so that agency connects to the
// current test database.
bool PointConfigAtCurrent();
// The program folder as agency starts from it: cfg.ini pointed at the current
// test database, and the first-start upgrade either already offered or never.
bool PrepareProgramStart(bool upgradeOffered);

int RunOnEngines(QObject* test, int argc, char** argv, Content content);
}  // namespace TestDb

#define AGENCY_TEST_ON_ENGINES(TestClass, content)                     \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        QApplication app(argc, argv);                                  \
        TestClass tc;                                                  \
        return TestDb::RunOnEngines(&tc, argc, argv, TestDb::content); \
    }
