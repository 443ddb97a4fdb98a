#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TDatabase;

// Creates and removes the system's database on the server, working through
// a connection to the maintenance database. Errors are raised as AgencyError
// with the text to show.
class TServerSetup {
public:
    // The database every server has, where the wizard connects first.
    static inline const QString MaintenanceDb = QStringLiteral("postgres");

    explicit TServerSetup(TDatabase& admin) : m_admin(admin) {}

    bool DatabaseExists(const QString& name);

    // Runs the create statement, which must create the database db, then fills
    // it: from the backup archive when one is given, else with the schema,
    // the delivered settings and the demonstration data. commit() runs last
    // (it saves the settings). A failure after the create drops the new
    // database again, so nothing half-made stays on the server.
    void Install(const QString& db, const QString& createSql, const QString& backupFile,
                 const std::function<void()>& commit);

    // Writes the database to a new archive in the folder and, only when that
    // succeeded, runs the drop statement. Returns the archive's path.
    QString Uninstall(const QString& db, const QString& dropSql, const QString& folder);

    // "<db>_<yyyyMMdd>.dump" in the folder, numbered when that name is taken.
    static QString DumpFile(const QString& folder, const QString& db, const QDate& day);

private:
    void fill(const QString& db, const QString& backupFile);
    void dropDatabase(const QString& db);
    TDatabase& m_admin;
};
