/*
 * Prepares the application name, translation and identity, and brings the program to a usable
 * database. ConnectDatabase hands EnsureDefaultDatabase and CheckDatabase to the connect loop as
 * callbacks, then brings the initials columns up to date. Failures are shown as messages and
 * returned as false.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/appidentity.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/qttranslator.h"
#include "core/ui/dbconfigfrm.h"
#include "data/initialscolumns.h"
#include "data/schema.h"

void Startup::InitApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("agency"));
    InstallQtTranslator();
}

void Startup::LoadIdentity()
{
    // The title is set only when an application object exists; the identity below is loaded either
    // way.
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(AppIdentity::Title);
    const QString path = Paths::CfgIniPath();
    const bool exists = QFileInfo::exists(path);
    IniFile ini;
    if (exists)
        ini.load(path);
    AppIdentity::instance().loadFrom(ini, exists);
}

// True also means there was nothing to do: another provider, another path, or a file already
// there. Only the default path is ever created, so a mistyped file name does not produce a new
// empty database.
bool Startup::EnsureDefaultDatabase(const QString& conn)
{
    const ConnectionString cs(conn);
    const QString file = cs.value(QStringLiteral("Data Source"));
    if (cs.value(QStringLiteral("Provider")) != ConnectionString::LocalProvider ||
        file != Paths::DefaultDatabaseFile() || QFileInfo::exists(file))
        return true;
    QString error;
    if (Schema::CreateLocalDatabase(file, &error))
        return true;
    ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
    return false;
}

bool Startup::CheckDatabase()
{
    try {
        switch (Schema::Recognise(Database())) {
        case Schema::Kind::Ours:
            return true;
        case Schema::Kind::Empty:
            // Tables are created only after a yes; a no returns false without a further message.
            if (!Confirm(QStringLiteral("该数据库是空的,是否创建本系统的数据表?")))
                return false;
            Schema::Create(Database(), true);
            return true;
        case Schema::Kind::Foreign:
            break;
        }
        ShowInfo(QStringLiteral("该数据库不是本系统的数据库."));
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
    }
    return false;
}

bool Startup::ConnectDatabase(const std::function<void(const QString&)>& hint)
{
    if (hint)
        hint(QStringLiteral("正在连接数据库,请稍候..."));
    if (!RunConnectLoop(&EnsureDefaultDatabase, {}, &CheckDatabase))
        return false;
    // Runs once the loop has succeeded, so an error here ends the connecting instead of going
    // round again.
    try {
        // A database made before the pinyin initials existed gets them once.
        InitialsColumns::Ensure(Database());
    } catch (const AgencyError& e) {
        ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(e.message()));
        return false;
    }
    if (hint)
        hint(QStringLiteral("连接成功,正在创建公共对象..."));
    return true;
}
