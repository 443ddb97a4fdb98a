#pragma once
#include <QString>

// The wizard's values of section "db" of cfg.ini. The keys keep their stored
// names (mssqlServer ... mssqlAsServer) so that existing files stay readable.
class TWizardSettings {
public:
    static inline const QString DefaultPort = QStringLiteral("5432");
    static inline const QString DefaultUser = QStringLiteral("postgres");

    QString server;              // an empty stored value reads as this machine's host name
    QString port = DefaultPort;  // may be empty: the server's default
    QString user;                // an empty stored value reads as DefaultUser
    QString password;            // stored scrambled
    QString database;
    bool asServer = true;

    // Reads the file (a missing file gives the defaults). False, with the
    // reason, when the file exists but cannot be read or its values are no
    // text: the caller then writes nothing.
    bool Load(const QString& path, QString* error);
    // Writes the keys, provider index 0 and the stored connection string that
    // agency opens, keeping the rest of the file; atomic and owner-only.
    bool Save(const QString& path, QString* error) const;

    // The connection string of a database on the server with this login.
    QString ConnectionString(const QString& db) const;
};
