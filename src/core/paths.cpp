#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

void Paths::SetProgramFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

QString Paths::ProgramFolder()
{
    QString folder = overrideFolder();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("AGENCY_HOME");
    if (folder.isEmpty() && QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(exeDir + QStringLiteral("/cfg.ini")))
            folder = exeDir;
    }
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/.local/share");
        folder += QStringLiteral("/agency");
    }
    QDir().mkpath(folder);
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString Paths::CfgIniPath()
{
    return ProgramFolder() + QStringLiteral("/cfg.ini");
}

QString Paths::DefaultDatabaseFile()
{
    return ProgramFolder() + QStringLiteral("/agency.db");
}
