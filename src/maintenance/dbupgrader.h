#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// Carries the data of an older release into the current database by running
// the script of that release in one transaction. Every outcome is told to
// the user through the message facade; every failure leaves the database as
// it was.
class TDBUpgrader {
public:
    struct Choice {
        QString caption;
        QString script;   // base name of the script file
        QString oldFile;  // the older database file, in the folder of older files
    };
    // The releases that can be upgraded from, in the order of the dialog.
    // The older files of the embedded engine carry its file extension.
    static const QList<Choice>& Choices();

    enum class Result { Succeeded, Cancelled, Failed };
    using Progress = std::function<void(int position, int maximum)>;

    explicit TDBUpgrader(TDatabase& db);

    // Where a script is looked for, first match wins: the program folder,
    // then (for the embedded engine, whose scripts ship with the program)
    // the share folder of the install and the source tree.
    QStringList scriptFolders;
    // The folder of the older database files and of "%dir".
    QString oldFolder;

    // Runs the script of the choice (an index of Choices()).
    Result Run(int choice, const Progress& progress = {});
    // Runs a script file; oldFile is checked first when not empty.
    Result RunScript(const QString& scriptFile, const QString& oldFile, const Progress& progress = {});
    // The script file of a base name in the script folders; empty when none holds it.
    QString LocateScript(const QString& scriptName) const;

    static QStringList DefaultScriptFolders(TDatabase& db);

    static inline const QString kNoScript = QStringLiteral("sql升级文件不存在.");
    static inline const QString kEmptyScript = QStringLiteral("sql升级文件为空.");
    static inline const QString kNoOldFile = QStringLiteral("旧版数据库文件不存在:");
    static inline const QString kSucceeded = QStringLiteral("\r\n恭喜! 数据库升级成功.");
    // The failure with the driver's text and the statement that failed.
    static QString FailureText(const QString& error, const QString& statement);

private:
    TDatabase& m_db;
};
