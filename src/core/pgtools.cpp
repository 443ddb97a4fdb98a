/*
 * Runs pg_dump and pg_restore as child processes to back up, restore and list databases. A Login
 * taken from an open connection becomes a connection text without the password, which travels in a
 * temporary password file. All runs go through one helper that blocks until the tool ends and
 * turns a failure into an error text. Dump works on a side file and gives it the final name only
 * after pg_restore could list it.
 */
#include "core/pgtools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "core/database.h"
#include "core/utils.h"

namespace {
QString quoted(const QString& value)
{
    // Backslashes are doubled first; in the other order the backslash added before a quote would
    // be doubled too and the quote would end the value. The name it's becomes 'it\'s'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// One line of a libpq password file that matches any server: ':' and '\' escaped.
QByteArray passLine(const QString& password)
{
    QString v = password;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return "*:*:*:*:" + v.toUtf8() + '\n';
}

bool runTool(const QString& name, const QStringList& args, const PgTools::Login& login, QString* error,
             QByteArray* output = nullptr)
{
    const QString program = PgTools::Program(name);
    if (program.isEmpty()) {
        *error = QStringLiteral("找不到 %1 程序,请安装 PostgreSQL 客户端程序 (postgresql-client).").arg(name);
        return false;
    }
    // The password file lives in a private temporary folder for this run only.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = dir.errorString();
        return false;
    }
    const QString passFile = dir.filePath(QStringLiteral("pgpass"));
    {
        // The inner block closes the file, and so flushes it, before the tool starts. Permissions
        // are narrowed before the password is written, because libpq ignores a password file that
        // group or others can access.
        QFile f(passFile);
        if (!f.open(QIODevice::WriteOnly)) {
            *error = f.errorString();
            return false;
        }
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!login.password.isEmpty())
            f.write(passLine(login.password));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));  // would win over the file
    env.remove(QStringLiteral("PGSERVICE"));
    env.insert(QStringLiteral("PGPASSFILE"), passFile);
    if (!env.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));

    QProcess p;
    p.setProcessEnvironment(env);
    // Unwanted output is discarded by the system instead of piling up in this process's memory.
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted()) {
        *error = QStringLiteral("%1: %2").arg(name, p.errorString());
        return false;
    }
    // With its input closed, a tool that tries to read gets end of file instead of waiting
    // forever.
    p.closeWriteChannel();
    // No time limit, since a large database can take long; the calling thread waits meanwhile. The
    // temporary folder must outlive this wait.
    p.waitForFinished(-1);
    if (output)
        *output = p.readAllStandardOutput();
    // A crashed tool has no meaningful exit code, so both conditions count. The tool's own error
    // output is preferred as the message, the exit code only stands in when that is empty.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("%1 异常结束 (%2)").arg(name).arg(p.exitCode());
    *error = text;
    return false;
}
}  // namespace

PgTools::Login PgTools::LoginOf(const TDatabase& db)
{
    const QSqlDatabase h = db.handle();
    Login l;
    l.host = h.hostName();
    // Qt reports -1 when the connection was opened without a port.
    l.port = h.port() > 0 ? h.port() : 5432;
    l.user = h.userName();
    l.password = h.password();
    return l;
}

QString PgTools::ConnInfo(const Login& login, const QString& database)
{
    QStringList parts;
    parts << QStringLiteral("dbname=") + quoted(database);
    // An empty host or user is left out, so that libpq applies its own default.
    if (!login.host.isEmpty())
        parts << QStringLiteral("host=") + quoted(login.host);
    parts << QStringLiteral("port=") + quoted(QString::number(login.port));
    if (!login.user.isEmpty())
        parts << QStringLiteral("user=") + quoted(login.user);
    return parts.join(QLatin1Char(' '));
}

QString PgTools::Program(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    // Debian keeps the versioned programs out of PATH; the newest comes first.
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, 16 comes before 9.6; as text it would be the reverse. A folder name
    // that is no number converts to 0 and sorts last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    for (const QString& v : versions) {
        const QFileInfo fi(base.filePath(v + QStringLiteral("/bin/") + name));
        if (fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return {};
}

bool PgTools::Dump(const Login& login, const QString& database, const QString& file, QString* error, bool replace)
{
    // The side file lies next to the target, so the final rename normally stays within one file
    // system. A leftover of an interrupted run is removed first.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    const QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                           QStringLiteral("--file=") + part, QStringLiteral("--dbname=") + ConnInfo(login, database)};
    bool ok = runTool(QStringLiteral("pg_dump"), args, login, error);
    // The archive holds the whole database: its owner alone may read it.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The short circuit keeps pg_dump's error text when the dump itself failed.
    ok = ok && runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), part}, login, error);
    // QFile::rename does not overwrite, so a file that appears after the exists test is still
    // refused.
    if (ok && !replace && (QFileInfo::exists(file) || !QFile::rename(part, file))) {
        *error = QStringLiteral("无法写入备份文件: %1").arg(file);
        ok = false;
    }
    if (ok && replace && !ReplaceFile(part, file, error)) {
        *error = QStringLiteral("无法写入备份文件: %1\r\n%2").arg(file, *error);
        ok = false;
    }
    // Every failure ends here with the side file removed; without replace, an existing target is
    // left as it was.
    if (!ok)
        QFile::remove(part);
    return ok;
}

bool PgTools::Restore(const Login& login, const QString& database, const QString& file, QString* error, bool clean)
{
    // Objects end up owned by the login's user, and grants in the archive are skipped, so roles of
    // the source server need not exist here.
    QStringList args{QStringLiteral("--no-owner"),      QStringLiteral("--no-privileges"),
                     QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                     QStringLiteral("--no-password"),   QStringLiteral("--dbname=") + ConnInfo(login, database)};
    // pg_restore accepts --if-exists only together with --clean; it keeps the drop of an absent
    // object from failing the restore.
    if (clean)
        args << QStringLiteral("--clean") << QStringLiteral("--if-exists");
    args << QFileInfo(file).absoluteFilePath();
    return runTool(QStringLiteral("pg_restore"), args, login, error);
}

bool PgTools::ArchiveTables(const QString& file, QStringList* tables, QString* error)
{
    // Listing reads only the file and connects to no server, so an empty Login is enough. The
    // caller's list is cleared only after the tool succeeded.
    QByteArray listing;
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), QFileInfo(file).absoluteFilePath()}, {},
                 error, &listing))
        return false;
    // Entries read "<id>; <oid> <oid> TABLE <schema> <name> <owner>"; comments start with ';'.
    tables->clear();
    for (const QByteArray& line : listing.split('\n')) {
        if (line.startsWith(';'))
            continue;
        // "215; 1259 16386 TABLE public house owner" has TABLE at index 3 and the name house at
        // index 5. The table's contents have an entry of their own, "TABLE DATA public house
        // owner", which is skipped so that no table is listed twice.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 6 && words.at(3) == "TABLE" && words.at(4) != "DATA")
            *tables << QString::fromUtf8(words.at(5));
    }
    return true;
}
