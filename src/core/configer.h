#pragma once
#include <QString>

#include "core/inifile.h"

// The connection settings of section "db" of cfg.ini, held in memory.
// providerIdx: 0 PostgreSQL server, 1 local SQLite file, 2 server found
// through the directory service.
class TConfiger {
public:
    explicit TConfiger(const QString& iniPath = {});

    QString mssqlServer;
    int mssqlPort = 5432;
    QString mssqlDb;
    QString mssqlUser;
    QString mssqlPw;
    bool smartConnection = false;  // not stored: remove the alias instead of writing it
    QString jetfile;
    QString jetUser;
    QString jetPw;
    QString dipUrl;
    QString dipUser;
    int providerIdx = 1;
    bool defaultCon = true;
    bool developer = false;

    QString GetConnectionString();
    // Writes the keys and the new stored connection string; false when the file cannot be written.
    bool Save(QString* error = nullptr);
    static void SetServerAlias(const QString& server, const QString& port, bool remove);

    // The password setting of the local database file.
    static QString LocalDbPassword();
    static QString DefaultConnectionString();
    static QString LocalConnectionString(const QString& file, const QString& password);
    static QString ServerConnectionString(const QString& server, const QString& db, const QString& user,
                                          const QString& password);
    QString iniPath() const { return m_path; }

private:
    QString m_path;
    IniFile m_ini;
};
