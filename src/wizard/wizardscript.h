#pragma once
#include <QString>
#include <QStringList>

// The wizard's script file, INI layout with one section "qx": the main
// program's name, the database that install creates on the server and the
// statements that create and drop it. The wizard only reads it.
class TWizardScript {
public:
    QString app;   // base name of the main program's executable
    QString db;    // name of the database on the server
    QString sql0;  // creates the database; every "%s" is the data folder
    QString sql1;  // drops it again, used unchanged
    QString dump;  // optional: a backup in the data folder restored instead of the delivered data

    // Where the script is looked for: beside the executable, then in the
    // share folder of the install.
    static QStringList Candidates(const QString& exeFolder, const QString& baseName);
    // The first candidate that exists, or empty.
    static QString Locate(const QStringList& candidates);

    // Reads the file; false when it does not exist.
    bool Load(const QString& file, const QString& dataFolder);
    // Every "%s" (any case) becomes the folder; the folder stands inside a
    // literal, so its quotes are doubled.
    static QString ReplaceFolder(const QString& sql, const QString& folder);
    // The main program's file in the folder; empty when app is no plain file
    // name (a name with a path could start any program).
    QString AppFile(const QString& exeFolder) const;
};
