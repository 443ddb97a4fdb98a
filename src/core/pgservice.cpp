/*
 * Maintains and reads host and port entries in the PostgreSQL connection service file. Each call
 * loads the file anew, so edits made elsewhere in between are seen.
 */
#include "core/pgservice.h"

#include <QDir>

#include "core/inifile.h"

QString PgService::FilePath()
{
    const QString env = qEnvironmentVariable("PGSERVICEFILE");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.pg_service.conf");
}

void PgService::SetServerAlias(const QString& server, const QString& port, bool remove)
{
    if (server.trimmed().isEmpty())
        return;
    // Only host and port belong to the alias: the user's other keys of the
    // entry (dbname, sslmode, ...) stay as they are.
    const QString host = QStringLiteral("host"), portKey = QStringLiteral("port");
    IniFile ini(FilePath());
    if (remove) {
        if (!ini.sectionExists(server))
            return;
        ini.deleteKey(server, host);
        ini.deleteKey(server, portKey);
        // The section goes only when no other key is left in it.
        if (ini.keys(server).isEmpty())
            ini.eraseSection(server);
    } else {
        ini.writeString(server, host, server);
        // An empty port must also delete an old one, or the alias would keep pointing at the
        // former port.
        if (port.trimmed().isEmpty())
            ini.deleteKey(server, portKey);
        else
            ini.writeString(server, portKey, port.trimmed());
    }
    ini.save(false);
}

bool PgService::Resolve(const QString& name, QString* host, int* port)
{
    // An entry without a host stands for a server of its own name, and a missing port means 5432.
    // On false neither output is touched.
    IniFile ini(FilePath());
    if (!ini.sectionExists(name))
        return false;
    *host = ini.readString(name, QStringLiteral("host"), name).trimmed();
    *port = ini.readInteger(name, QStringLiteral("port"), 5432);
    return true;
}
