#include "wizard/serversetup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/pgtools.h"
#include "data/schema.h"

namespace {
QString quotedName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
}  // namespace

bool TServerSetup::DatabaseExists(const QString& name)
{
    return m_admin
               .SelectValue(QStringLiteral("select count(*) from pg_database where datname = :n"),
                            {{QStringLiteral("n"), name}})
               .toInt() > 0;
}

void TServerSetup::Install(const QString& db, const QString& createSql, const QString& backupFile,
                           const std::function<void()>& commit)
{
    if (db.isEmpty())
        throw AgencyError(QStringLiteral("exf脚本文件中没有指定数据库名(db)."));
    if (createSql.trimmed().isEmpty())
        throw AgencyError(QStringLiteral("exf脚本文件中没有安装数据库的语句(sql0)."));
    // An existing database is never touched: not by the create, not by the clean-up.
    if (DatabaseExists(db))
        throw AgencyError(QStringLiteral("数据库 %1 已经存在,安装被取消.\r\n如需重新安装,请先卸载该数据库.").arg(db));
    m_admin.ExecuteDirect(createSql);
    if (!DatabaseExists(db))
        throw AgencyError(QStringLiteral("安装语句没有建立数据库 %1,请检查exf脚本文件.").arg(db));
    try {
        fill(db, backupFile);
        if (commit)
            commit();
    } catch (...) {
        dropDatabase(db);
        throw;
    }
}

void TServerSetup::fill(const QString& db, const QString& backupFile)
{
    ::ConnectionString cs(m_admin.ConnectionString());
    cs.set(QStringLiteral("Initial Catalog"), db);
    if (!backupFile.isEmpty()) {
        QString error;
        if (!PgTools::Restore(PgTools::LoginOf(m_admin), db, backupFile, &error))
            throw AgencyError(QStringLiteral("恢复备份文件 %1 失败:\r\n%2").arg(backupFile, error));
    }
    TDatabase target;
    QString error;
    if (!target.TryConnect(cs.toString(), &error))
        throw AgencyError(error);
    if (backupFile.isEmpty()) {
        // The same loader that builds a new local database file.
        Schema::Create(target, true);
    } else if (const QStringList missing = Schema::MissingTables(target); !missing.isEmpty()) {
        throw AgencyError(QStringLiteral("备份文件 %1 不是本系统的数据库,缺少数据表: %2")
                              .arg(backupFile, missing.join(QStringLiteral(", "))));
    }
    target.Close();
}

void TServerSetup::dropDatabase(const QString& db)
{
    try {
        m_admin.ExecuteDirect(QStringLiteral("drop database if exists %1 with (force)").arg(quotedName(db)));
    } catch (const AgencyError&) {
        // The first error is the one the user needs to see.
    }
}

QString TServerSetup::DumpFile(const QString& folder, const QString& db, const QDate& day)
{
    QString base = db;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    base.replace(unsafe, QStringLiteral("_"));
    base += QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd"));
    const QDir dir(folder);
    QString file = dir.filePath(base + QStringLiteral(".dump"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.filePath(QStringLiteral("%1_%2.dump").arg(base).arg(n));
    return file;
}

QString TServerSetup::Uninstall(const QString& db, const QString& dropSql, const QString& folder)
{
    if (dropSql.trimmed().isEmpty())
        throw AgencyError(QStringLiteral("exf脚本文件中没有卸载数据库的语句(sql1)."));
    // Work from the maintenance database, never from the one to be dropped.
    ::ConnectionString cs(m_admin.ConnectionString());
    if (cs.value(QStringLiteral("Initial Catalog")) != MaintenanceDb) {
        cs.set(QStringLiteral("Initial Catalog"), MaintenanceDb);
        QString error;
        if (!m_admin.TryConnect(cs.toString(), &error))
            throw AgencyError(error);
    }
    m_admin.SetConnected(true);
    QDir().mkpath(folder);
    const QString file = DumpFile(folder, db, QDate::currentDate());
    QString error;
    if (!PgTools::Dump(PgTools::LoginOf(m_admin), db, file, &error))
        throw AgencyError(QStringLiteral("备份数据库 %1 失败,数据库没有卸载:\r\n%2").arg(db, error));
    m_admin.ExecuteDirect(dropSql);
    return file;
}
