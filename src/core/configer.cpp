/*
 * Loads the database settings of the ini file into public fields and turns them into the
 * connection string that TDatabase opens. GetConnectionString builds that string afresh for the
 * default local file and for a server found through the directory service; otherwise it returns
 * the stored one, which Save rebuilds from the fields. Changed server or file fields therefore
 * have no effect on it until Save has run. The static builders read no fields and leave the
 * quoting to ConnectionString.
 */
#include "core/configer.h"

#include <QSysInfo>

#include "buildconfig.h"
#include "core/connectionstring.h"
#include "core/dirservice.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/pgservice.h"
#include "core/scrambler.h"

namespace {
const QString kDb = QStringLiteral("db");
}

TConfiger::TConfiger(const QString& iniPath) : m_path(iniPath.isEmpty() ? Paths::CfgIniPath() : iniPath)
{
    m_ini.load(m_path);
    providerIdx = m_ini.readInteger(kDb, QStringLiteral("providerIdx"), 1);
    defaultCon = m_ini.readBool(kDb, QStringLiteral("defaultCon"), true);
    // The mssql keys describe the PostgreSQL server: Save passes them to ServerConnectionString,
    // which names ServerProvider.
    mssqlServer = m_ini.readString(kDb, QStringLiteral("mssqlServer"));
    mssqlPort = m_ini.readInteger(kDb, QStringLiteral("mssqlPort"), 5432);
    mssqlDb = m_ini.readString(kDb, QStringLiteral("mssqlDb"));
    mssqlUser = m_ini.readString(kDb, QStringLiteral("mssqlUser"));
    // Keys read with ReadScrambled are the ones Save writes with WriteScrambled; change both sides
    // together.
    mssqlPw = ReadScrambled(m_ini, kDb, QStringLiteral("mssqlPw"));
    jetfile = ReadScrambled(m_ini, kDb, QStringLiteral("jetfile"));
    jetUser = m_ini.readString(kDb, QStringLiteral("jetUser"));
    jetPw = ReadScrambled(m_ini, kDb, QStringLiteral("jetPw"));
    dipUrl = m_ini.readString(kDb, QStringLiteral("dipUrl"));
    dipUser = m_ini.readString(kDb, QStringLiteral("dipUser"));
    developer = m_ini.readBool(QStringLiteral("publish"), QStringLiteral("developer"), false);
}

QString TConfiger::LocalDbPassword()
{
    // A variable that is set but empty counts as unset, so the built-in value applies.
    const QString env = qEnvironmentVariable("AGENCY_LOCAL_DB_PASSWORD");
    return env.isEmpty() ? QStringLiteral(AGENCY_LOCAL_DB_PASSWORD) : env;
}

QString TConfiger::LocalConnectionString(const QString& file, const QString& password)
{
    ConnectionString cs;
    cs.set(QStringLiteral("Provider"), ConnectionString::LocalProvider);
    cs.set(QStringLiteral("Mode"), QStringLiteral("ReadWrite"));
    cs.set(QStringLiteral("Database Password"), password);
    cs.set(QStringLiteral("Data Source"), file);
    cs.set(QStringLiteral("Persist Security Info"), QStringLiteral("True"));
    return cs.toString();
}

QString TConfiger::DefaultConnectionString()
{
    return LocalConnectionString(Paths::DefaultDatabaseFile(), LocalDbPassword());
}

// The string carries no separate port. TDatabase::open looks the server name up through PgService,
// then tries a "host,port" form, and otherwise takes 5432; a port such as 5433 must therefore come
// from the alias or from the name itself.
QString TConfiger::ServerConnectionString(const QString& server, const QString& db, const QString& user,
                                          const QString& password)
{
    ConnectionString cs;
    cs.set(QStringLiteral("Provider"), ConnectionString::ServerProvider);
    cs.set(QStringLiteral("Persist Security Info"), QStringLiteral("False"));
    cs.set(QStringLiteral("User ID"), user);
    cs.set(QStringLiteral("Password"), password);
    cs.set(QStringLiteral("Initial Catalog"), db);
    cs.set(QStringLiteral("Data Source"), server);
    cs.set(QStringLiteral("Workstation ID"), QSysInfo::machineHostName());
    return cs.toString();
}

// An empty result means there is nothing to connect to: TDatabase::open rejects it for want of a
// provider.
QString TConfiger::GetConnectionString()
{
    if (providerIdx == 1 && defaultCon)
        return DefaultConnectionString();
    if (providerIdx == 2) {
        QStringList lines;
        QString error;
        if (!DirService::Fetch(dipUrl, dipUser, &lines, &error)) {
            ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
            return {};
        }
        // Exactly five lines are expected, in the order server, port, user, password, database.
        // The port goes only into the alias, so the alias is set before the caller can open the
        // string.
        if (lines.size() != 5)
            return {};
        SetServerAlias(lines[0], lines[1], false);
        return ServerConnectionString(lines[0], lines[4], lines[2], lines[3]);
    }
    // "ConnStr" and the wizard's "connStr" are one key: names compare without case.
    return ReadScrambled(m_ini, kDb, QStringLiteral("ConnStr"));
}

void TConfiger::SetServerAlias(const QString& server, const QString& port, bool remove)
{
    PgService::SetServerAlias(server, port, remove);
}

bool TConfiger::Save(QString* error)
{
    m_ini.load(m_path);  // keep what other parts wrote meanwhile
    m_ini.writeString(kDb, QStringLiteral("mssqlServer"), mssqlServer);
    m_ini.writeInteger(kDb, QStringLiteral("mssqlPort"), mssqlPort);
    m_ini.writeString(kDb, QStringLiteral("mssqlDb"), mssqlDb);
    m_ini.writeString(kDb, QStringLiteral("mssqlUser"), mssqlUser);
    WriteScrambled(m_ini, kDb, QStringLiteral("mssqlPw"), mssqlPw);
    WriteScrambled(m_ini, kDb, QStringLiteral("jetfile"), jetfile);
    m_ini.writeString(kDb, QStringLiteral("jetUser"), jetUser);
    WriteScrambled(m_ini, kDb, QStringLiteral("jetPw"), jetPw);
    m_ini.writeString(kDb, QStringLiteral("dipUrl"), dipUrl);
    m_ini.writeString(kDb, QStringLiteral("dipUser"), dipUser);
    m_ini.writeInteger(kDb, QStringLiteral("providerIdx"), providerIdx);
    m_ini.writeBool(kDb, QStringLiteral("defaultCon"), defaultCon);

    // For providerIdx 2 conn stays empty and replaces the stored string, which GetConnectionString
    // does not read in that case. For 1 the jetfile string is stored even while defaultCon is set,
    // and is used once defaultCon is off.
    QString conn;
    if (providerIdx == 0) {
        conn = ServerConnectionString(mssqlServer, mssqlDb, mssqlUser, mssqlPw);
        SetServerAlias(mssqlServer, QString::number(mssqlPort), smartConnection);
    } else if (providerIdx == 1) {
        conn = LocalConnectionString(jetfile, jetPw);
    }
    WriteScrambled(m_ini, kDb, QStringLiteral("ConnStr"), conn);
    return m_ini.save(true, error);
}
