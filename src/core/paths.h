#pragma once
#include <QString>

// Where the program keeps cfg.ini, the default database, upgrade scripts and
// backups: $AGENCY_HOME; else the executable's folder when a cfg.ini lies
// there (a portable install); else the user's data folder for the program.
namespace Paths {
QString ProgramFolder();
QString CfgIniPath();
QString DefaultDatabaseFile();
// Tests and tools may pin the folder without touching the environment.
void SetProgramFolderOverride(const QString& folder);
}  // namespace Paths
