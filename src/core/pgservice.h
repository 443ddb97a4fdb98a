#pragma once
#include <QString>

// The client alias of a database server: an entry named after the server in
// the PostgreSQL connection service file ("[name]", "host=", "port="), which
// the connection resolves. The file is $PGSERVICEFILE, else ~/.pg_service.conf.
namespace PgService {
QString FilePath();
// Writes (or with remove, deletes) the host and port of the entry named
// after server; its other keys are kept, an entry left empty goes. The
// alias target is "server,port" when port is not empty, else the server
// alone. A file that cannot be written is not reported.
void SetServerAlias(const QString& server, const QString& port, bool remove);
// Resolves a server name through the file; false when there is no entry.
bool Resolve(const QString& name, QString* host, int* port);
}  // namespace PgService
