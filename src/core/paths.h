#pragma once
#include <QString>

// Where the program keeps cfg.ini, the default database, upgrade scripts and
// backups: $AGENCY_HOME (also set by the option --home); else the
// executable's folder when a cfg.ini lies there (a portable install); else the
// user's data folder for the program.
//
// Delivered read-only files (help pages, sample workbooks, upgrade scripts,
// report templates, the wizard's .exf, translations) live in the share folder,
// found relative to the executable as "<executable's folder>/../share/agency".
// An install puts the programs in <prefix>/bin and these files in
// <prefix>/share/agency; the build tree has the same layout (programs in
// build/bin, tests in build/tests, the copy in build/share/agency), so every
// program and test finds them by this one rule.
namespace Paths {
QString ProgramFolder();
// The same folder without creating it (for texts that only name it).
QString ResolveProgramFolder();
QString CfgIniPath();
QString DefaultDatabaseFile();
// Tests and tools may pin the folder without touching the environment.
void SetProgramFolderOverride(const QString& folder);

// The share folder of the running program; empty before the application
// object exists.
QString ShareFolder();
// The share folder of a program whose executable lies in exeFolder.
QString ShareFolderOf(const QString& exeFolder);
// A file or subfolder of the share folder, named relative to it ("help",
// "sqlwizard.exf").
QString ShareFile(const QString& name);
}  // namespace Paths
