#include "wizard/wizardscript.h"

#include <QDir>
#include <QFileInfo>

#include "core/inifile.h"
#include "core/paths.h"

namespace {
const QString kSection = QStringLiteral("qx");
}

QStringList TWizardScript::Candidates(const QString& exeFolder, const QString& baseName)
{
    const QString name = baseName + QStringLiteral(".exf");
    return {QDir(exeFolder).filePath(name), QDir(Paths::ShareFolderOf(exeFolder)).filePath(name)};
}

QString TWizardScript::Locate(const QStringList& candidates)
{
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return {};
}

bool TWizardScript::Load(const QString& file, const QString& dataFolder)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    const IniFile ini(file);
    app = ini.readString(kSection, QStringLiteral("app")).trimmed();
    db = ini.readString(kSection, QStringLiteral("db")).trimmed();
    sql0 = ReplaceFolder(ini.readString(kSection, QStringLiteral("sql0")), dataFolder);
    sql1 = ini.readString(kSection, QStringLiteral("sql1"));
    dump = ini.readString(kSection, QStringLiteral("dump")).trimmed();
    return true;
}

QString TWizardScript::ReplaceFolder(const QString& sql, const QString& folder)
{
    QString f = QDir::toNativeSeparators(QDir::cleanPath(folder));
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    f.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString out = sql;
    out.replace(QStringLiteral("%s"), f, Qt::CaseInsensitive);
    return out;
}

QString TWizardScript::AppFile(const QString& exeFolder) const
{
    if (app.isEmpty() || app == QLatin1String(".") || app == QLatin1String("..") || app.contains(QLatin1Char('/')) ||
        app.contains(QLatin1Char('\\')))
        return {};
#ifdef Q_OS_WIN
    return QDir(exeFolder).filePath(app + QStringLiteral(".exe"));
#else
    return QDir(exeFolder).filePath(app);
#endif
}
