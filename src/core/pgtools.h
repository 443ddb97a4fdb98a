#pragma once
#include <QString>
#include <QStringList>

class TDatabase;

// The PostgreSQL client programs (pg_dump, pg_restore) run on a server that a
// connection already reached. The password goes through a private password
// file, never the command line; every value is quoted into the connection
// text, so a name cannot add options of its own.
namespace PgTools {
struct Login {
    QString host;  // name, address or socket folder
    int port = 5432;
    QString user;
    QString password;
};
// Host, port, user and password that the open connection resolved.
Login LoginOf(const TDatabase& db);

// A libpq connection text for the database, every value quoted.
QString ConnInfo(const Login& login, const QString& database);
// The program's path: PATH first, then the versioned folders of Debian's packages.
QString Program(const QString& name);

// Writes the database to file in the custom archive format and checks that
// the archive reads back; the file appears only when that succeeded. An
// existing file is refused, or with replace taken over in one step.
bool Dump(const Login& login, const QString& database, const QString& file, QString* error, bool replace = false);
// Restores an archive into an existing database in one transaction: an
// empty one, or with clean one whose objects the archive's replace (a
// failure leaves the database as it was).
bool Restore(const Login& login, const QString& database, const QString& file, QString* error, bool clean = false);
// The tables in an archive's table of contents; false when the file is no
// archive the tools can read.
bool ArchiveTables(const QString& file, QStringList* tables, QString* error);
}  // namespace PgTools
