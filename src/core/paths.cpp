/*
 * Decides where the program's writable files and its delivered read-only files lie. The writable
 * folder is worked out afresh at each call, so a changed override or environment takes effect at
 * the next one. The share folder depends only on the executable's place.
 */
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

QString Paths::ResolveProgramFolder()
{
    QString folder = overrideFolder();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("AGENCY_HOME");
    // The executable's folder is known only once the application object exists; a call before that
    // skips the portable case and may give another folder than a later one.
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
    // A relative folder is resolved against the current directory of the process.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString Paths::ProgramFolder()
{
    const QString folder = ResolveProgramFolder();
    QDir().mkpath(folder);
    return folder;
}

QString Paths::CfgIniPath()
{
    return ProgramFolder() + QStringLiteral("/cfg.ini");
}

QString Paths::DefaultDatabaseFile()
{
    return ProgramFolder() + QStringLiteral("/agency.db");
}

QString Paths::ShareFolderOf(const QString& exeFolder)
{
    // "/usr/bin" gives "/usr/share/agency"; cleaning resolves the ".." textually.
    return QDir::cleanPath(exeFolder + QStringLiteral("/../share/agency"));
}

QString Paths::ShareFolder()
{
    if (!QCoreApplication::instance())
        return {};
    return ShareFolderOf(QCoreApplication::applicationDirPath());
}

QString Paths::ShareFile(const QString& name)
{
    const QString folder = ShareFolder();
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QLatin1Char('/') + name);
}
