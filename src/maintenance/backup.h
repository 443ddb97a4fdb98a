#pragma once
#include <QDate>
#include <QString>

class TDatabase;

// The backup schedule and folder of the single row of table backup, the
// backup of the current database to a file, its restore, and the automatic
// backup the closing program runs.
//
// Embedded engine: a backup is a consistent copy taken while the program
// runs; a restore accepts only a database file of this system, keeps a
// safety copy of the current file beside it and swaps the files in one step.
// Server engine: pg_dump and pg_restore against the current database, the
// restore in one transaction.
class TBackup {
public:
    enum Schedule { NoBackup = 0, EveryExit = 1, Mondays = 2, FirstOfMonth = 3 };
    struct Settings {
        int TypeId = NoBackup;
        QString BackDir;
    };

    explicit TBackup(TDatabase& db);

    Settings Load();
    // Stores the schedule and the folder, the folder with a trailing separator.
    void Save(int typeId, const QString& backDir);

    // Raises AgencyError with the text to show.
    void BackupTo(const QString& file);
    void RestoreFrom(const QString& file);

    // The automatic backup on closing: when the schedule says so for that
    // day, a backup to the day's file of the stored folder. An error is
    // shown in an information box and never passed on. True when written.
    bool AutoBackup(const QDate& today = QDate::currentDate());

    // Native separators and one at the end; an empty folder stays empty.
    static QString WithTrailingSeparator(const QString& folder);
    // The stored folder, or the program folder when none is stored.
    static QString FolderOrDefault(const QString& backDir);
    static bool IsDue(int typeId, const QDate& day);
    // "bak<yyyyMMdd>.bak" in the folder: a second backup that day replaces the first.
    static QString AutoBackupFile(const QString& backDir, const QDate& day);
    // Why the file is not a database of this system (empty when it is one).
    static QString CheckLocalDatabase(const QString& file);

    static inline const QString kBackupCopyFailed = QStringLiteral(
        "备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
    static inline const QString kRestoreCopyFailed = QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
    // The chosen file and the reason.
    static QString NotABackupText(const QString& file, const QString& reason);

private:
    void backupLocal(const QString& file);
    void restoreLocal(const QString& file);
    void backupServer(const QString& file);
    void restoreServer(const QString& file);
    // A consistent copy of the open database into a new file.
    void copyInto(const QString& file);

    TDatabase& m_db;
};
