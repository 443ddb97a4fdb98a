/*
 * Backs up and restores the current database, choosing by engine between copying a SQLite file and
 * running the PostgreSQL tools. On the SQLite side copyInto writes the consistent copy for a
 * backup and also the safety copy of a restore, which checks the incoming file before it closes
 * the connection and swaps files. On the server side the archive's table list is compared with the
 * schema before anything is restored. Failures travel as AgencyError, which AutoBackup turns into
 * a message so that closing can continue.
 */
#include "maintenance/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>

#include "core/configer.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/pgtools.h"
#include "core/utils.h"
#include "data/initialscolumns.h"
#include "data/schema.h"

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString missingTablesText(const QStringList& missing)
{
    return QStringLiteral("缺少本系统的数据表: %1").arg(missing.join(QStringLiteral(", ")));
}

// Copies a file into a new temporary file; false when either side fails.
bool copyToTemporary(const QString& from, QTemporaryFile& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly) || !to.open())
        return false;
    // A file of 150 KiB normally arrives as blocks of 64, 64 and 22 KiB; the next read gives 0 and
    // ends the loop, while a negative count is a read error.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (to.write(buffer, n) != n)
            return false;
    }
    // Checked here because close returns no result, and a full disk may show up only when buffered
    // data is written. The closed temporary keeps its name and stays on disk until its object is
    // destroyed.
    if (!to.flush())
        return false;
    to.close();
    return true;
}
}  // namespace

TBackup::TBackup(TDatabase& db) : m_db(db) {}

TBackup::Settings TBackup::Load()
{
    QSqlQuery q = m_db.Select(QStringLiteral("select * from [backup]"));
    Settings s;
    // Without a row the defaults stay, NoBackup and an empty folder, so no automatic backup
    // becomes due.
    if (q.next()) {
        s.TypeId = VarToInt(q.value(QStringLiteral("TypeId")));
        s.BackDir = VarToStr(q.value(QStringLiteral("BackDir")));
    }
    q.finish();
    return s;
}

// The update needs no where clause because the table holds a single row. A result of 0 changed
// rows means that row is missing, and the same parameters then serve the insert.
void TBackup::Save(int typeId, const QString& backDir)
{
    const TDBParameters params{{QStringLiteral("TypeId"), typeId},
                               {QStringLiteral("BackDir"), WithTrailingSeparator(backDir)}};
    // The row is delivered with the database; one that lost it gets it back.
    if (m_db.ExecSQL(QStringLiteral("update [backup] set TypeId=:TypeId, BackDir=:BackDir"), params) == 0)
        m_db.Execute(QStringLiteral("insert into [backup](TypeId, BackDir) values (:TypeId, :BackDir)"), params);
}

QString TBackup::WithTrailingSeparator(const QString& folder)
{
    // A lone separator would mean the root folder, and FolderOrDefault would no longer recognise
    // that no folder is stored.
    if (folder.isEmpty())
        return folder;
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f;
}

QString TBackup::FolderOrDefault(const QString& backDir)
{
    return WithTrailingSeparator(backDir.isEmpty() ? QDir::toNativeSeparators(Paths::ProgramFolder()) : backDir);
}

bool TBackup::IsDue(int typeId, const QDate& day)
{
    switch (typeId) {
    case EveryExit:
        return true;
    case Mondays:
        return day.dayOfWeek() == Qt::Monday;
    case FirstOfMonth:
        return day.day() == 1;
    // NoBackup and any number outside the enum are never due.
    default:
        return false;
    }
}

QString TBackup::AutoBackupFile(const QString& backDir, const QDate& day)
{
    return FolderOrDefault(backDir) + QStringLiteral("bak%1.bak").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

QString TBackup::NotABackupText(const QString& file, const QString& reason)
{
    return QStringLiteral("所选文件不是本系统的数据库备份文件,没有进行恢复:\r\n%1\r\n%2")
        .arg(QDir::toNativeSeparators(file), reason);
}

void TBackup::BackupTo(const QString& file)
{
    m_db.SetConnected(true);
    if (m_db.engine() == Engine::SQLite)
        backupLocal(file);
    else
        backupServer(file);
}

void TBackup::RestoreFrom(const QString& file)
{
    m_db.SetConnected(true);
    if (m_db.engine() == Engine::SQLite)
        restoreLocal(file);
    else
        restoreServer(file);
    // A backup made before the initials columns existed gets them now.
    InitialsColumns::Ensure(m_db);
}

bool TBackup::AutoBackup(const QDate& today)
{
    // Runs while the program closes: whatever happens, closing goes on.
    try {
        // Inside the try because reading the settings can fail as well, and that must not stop the
        // closing either.
        const Settings s = Load();
        if (!IsDue(s.TypeId, today))
            return false;
        BackupTo(AutoBackupFile(s.BackDir, today));
        return true;
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
    } catch (const std::exception& e) {
        ShowInfo(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// ------------------------------------------------------------ embedded engine

void TBackup::copyInto(const QString& file)
{
    // VACUUM INTO writes a consistent copy even while the file is in use; it
    // goes to a temporary beside the target, which replaces the target only
    // when complete.
    QTemporaryFile part(QFileInfo(file).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Opening creates the file under a unique name; it is closed again while still empty, since
    // VACUUM INTO accepts an existing target only if it is empty.
    if (!part.open())
        throw AgencyError(part.errorString());
    part.close();
    // If this throws, the temporary's destructor removes the partial copy and an earlier backup
    // under the target name is untouched.
    m_db.Execute(QStringLiteral("vacuum into :File"), {{QStringLiteral("File"), part.fileName()}});
    QFile::setPermissions(part.fileName(), kOwnerOnly);
    QString error;
    if (!ReplaceFile(part.fileName(), file, &error))
        throw AgencyError(error);
}

void TBackup::backupLocal(const QString& file)
{
    // The detailed cause is replaced by one general text here; restoreLocal calls copyInto
    // directly and keeps the detail.
    try {
        copyInto(file);
    } catch (const AgencyError&) {
        throw AgencyError(kBackupCopyFailed);
    }
}

QString TBackup::CheckLocalDatabase(const QString& file)
{
    // A connection of its own, so the check leaves the program's open database alone. It uses the
    // local database password, and a file that will not open with it is reported through the
    // connect error.
    TDatabase probe;
    QString error;
    if (!probe.TryConnect(TConfiger::LocalConnectionString(file, TConfiger::LocalDbPassword()), &error))
        return error;
    try {
        // SQLite answers with the single row "ok" for a sound file; otherwise the first row
        // describes damage and goes into the message.
        const QString check = VarToStr(probe.SelectValue(QStringLiteral("pragma integrity_check")));
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("数据库文件已损坏: %1").arg(check);
        // A sound SQLite file of some other program passes the check above, so the table names
        // decide whether it belongs here.
        const QStringList missing = Schema::MissingTables(probe);
        if (!missing.isEmpty())
            return missingTablesText(missing);
    } catch (const AgencyError& e) {
        return e.message();
    }
    return {};
}

void TBackup::restoreLocal(const QString& file)
{
    // VACUUM cannot run inside a transaction, and closing the connection further down would lose
    // uncommitted work.
    if (m_db.InTransaction())
        throw AgencyError(kRestoreCopyFailed);
    const QString dbFile = QFileInfo(m_db.DataSource()).absoluteFilePath();
    // The chosen file is copied beside the database, checked there and
    // swapped in: the chosen file itself is never opened for writing.
    QTemporaryFile incoming(dbFile + QStringLiteral(".XXXXXX"));
    if (!QFileInfo(file).isFile())
        throw AgencyError(NotABackupText(file, QStringLiteral("文件不存在")));
    if (!copyToTemporary(file, incoming))
        throw AgencyError(kRestoreCopyFailed);
    if (const QString why = CheckLocalDatabase(incoming.fileName()); !why.isEmpty())
        throw AgencyError(NotABackupText(file, why));

    // The database as it is now stays beside it.
    const QString safety = QFileInfo(dbFile).absolutePath() +
                           QStringLiteral("/restore-before-%1.db")
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    // Must happen while m_db is still open, because copyInto runs on that connection. If it fails,
    // the restore stops with the current database untouched.
    try {
        copyInto(safety);
    } catch (const AgencyError& e) {
        throw AgencyError(kRestoreCopyFailed + QStringLiteral("\r\n") + e.message());
    }

    const QString conn = m_db.ConnectionString();
    // Closed before the journal test because SQLite removes its own -wal file when the last
    // connection closes, so one that remains points to another user. A leftover journal also
    // belongs to the old content and must not meet the new file.
    m_db.Close();
    // A journal beside the file: another program is writing to it.
    const bool busy = QFileInfo::exists(dbFile + QStringLiteral("-journal")) ||
                      QFileInfo::exists(dbFile + QStringLiteral("-wal"));
    const bool replaced = !busy && ReplaceFile(incoming.fileName(), dbFile, nullptr);
    if (replaced)
        QFile::setPermissions(dbFile, kOwnerOnly);
    QString error;
    // Reconnects whether or not the swap took place, so a refused restore leaves the program with
    // its old database open; the error is still raised so the caller learns that nothing was
    // restored.
    if (m_db.TryConnect(conn, &error)) {
        if (!replaced)
            throw AgencyError(kRestoreCopyFailed);
        return;
    }
    if (replaced) {
        // The new file does not open after all: the safety copy goes back.
        QTemporaryFile back(dbFile + QStringLiteral(".XXXXXX"));
        // Works from a second copy, so the safety file itself stays in place. Even when going back
        // succeeds, the error from the first reconnect is raised below, since the restore did
        // fail.
        if (copyToTemporary(safety, back))
            ReplaceFile(back.fileName(), dbFile, nullptr);
        m_db.TryConnect(conn, nullptr);
    }
    throw AgencyError(kRestoreCopyFailed + QStringLiteral("\r\n") + error);
}

// -------------------------------------------------------------- server engine

void TBackup::backupServer(const QString& file)
{
    QString error;
    if (!PgTools::Dump(PgTools::LoginOf(m_db), m_db.handle().databaseName(), file, &error, true))
        throw AgencyError(error);
}

void TBackup::restoreServer(const QString& file)
{
    QStringList tables;
    QString error;
    // Reading the table list first lets an unusable file be refused before the database is
    // touched.
    if (!PgTools::ArchiveTables(file, &tables, &error))
        throw AgencyError(NotABackupText(file, error));
    QStringList missing;
    // Case is ignored, so "House" matches "house"; extra tables in the archive are accepted, and
    // only absent ones are collected for the message.
    for (const QString& t : Schema::TableNames())
        if (!tables.contains(t, Qt::CaseInsensitive))
            missing << t;
    if (!missing.isEmpty())
        throw AgencyError(NotABackupText(file, missingTablesText(missing)));
    // One transaction: a restore that fails leaves the database as it was.
    if (!PgTools::Restore(PgTools::LoginOf(m_db), m_db.handle().databaseName(), file, &error, true))
        throw AgencyError(error);
}
