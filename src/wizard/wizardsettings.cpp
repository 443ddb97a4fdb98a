#include "wizard/wizardsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>

#include "core/configer.h"
#include "core/inifile.h"
#include "core/scrambler.h"

namespace {
const QString kDb = QStringLiteral("db");

bool isText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return !utf8.hasError() && !bytes.contains('\0');
}

bool isBoolText(const QByteArray& value)
{
    const QByteArray v = value.trimmed().toLower();
    bool number = false;
    v.toInt(&number, 10);
    return v.isEmpty() || v == "true" || v == "false" || number;
}

// Reads the whole file into ini; a file that exists but is unreadable or
// holds values that are no text is reported.
bool readIni(const QString& path, IniFile* ini, QString* error)
{
    if (!QFileInfo::exists(path)) {
        ini->parse({});
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取配置文件 %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    ini->parse(bytes);
    bool garbled = bytes.contains('\0');
    for (const char* key : {"mssqlServer", "mssqlPort", "mssqlUser", "mssqlDb", "mssqlAsServer"})
        garbled = garbled || !isText(ini->readRaw(kDb, QLatin1String(key)));
    garbled = garbled || !isText(ScrambleText(ini->readRaw(kDb, QStringLiteral("mssqlPw"))));
    const QString port = ini->readString(kDb, QStringLiteral("mssqlPort")).trimmed();
    bool portOk = port.isEmpty();
    if (!portOk) {
        const int n = port.toInt(&portOk);
        portOk = portOk && n > 0 && n <= 65535;
    }
    const bool boolOk = isBoolText(ini->readRaw(kDb, QStringLiteral("mssqlAsServer")));
    if (garbled || !portOk || !boolOk) {
        *error =
            QStringLiteral("配置文件 %1 已损坏,无法读取其中的连接参数.\r\n请修复或删除该文件后再运行本向导.").arg(path);
        return false;
    }
    return true;
}
}  // namespace

bool TWizardSettings::Load(const QString& path, QString* error)
{
    IniFile ini;
    if (!readIni(path, &ini, error))
        return false;
    server = ini.readString(kDb, QStringLiteral("mssqlServer")).trimmed();
    if (server.isEmpty())
        server = QSysInfo::machineHostName();
    port = ini.keyExists(kDb, QStringLiteral("mssqlPort")) ? ini.readString(kDb, QStringLiteral("mssqlPort")).trimmed()
                                                           : DefaultPort;
    user = ini.readString(kDb, QStringLiteral("mssqlUser")).trimmed();
    if (user.isEmpty())
        user = DefaultUser;
    password = ReadScrambled(ini, kDb, QStringLiteral("mssqlPw"));
    database = ini.readString(kDb, QStringLiteral("mssqlDb")).trimmed();
    asServer = ini.readBool(kDb, QStringLiteral("mssqlAsServer"), true);
    return true;
}

QString TWizardSettings::ConnectionString(const QString& db) const
{
    return TConfiger::ServerConnectionString(server, db, user, password);
}

bool TWizardSettings::Save(const QString& path, QString* error) const
{
    // Keep what agency wrote meanwhile; a file gone bad is left alone.
    IniFile ini;
    if (!readIni(path, &ini, error))
        return false;
    bool ok = ini.writeString(kDb, QStringLiteral("mssqlServer"), server);
    ok = ini.writeString(kDb, QStringLiteral("mssqlPort"), port) && ok;
    ok = ini.writeString(kDb, QStringLiteral("mssqlUser"), user) && ok;
    ok = WriteScrambled(ini, kDb, QStringLiteral("mssqlPw"), password) && ok;
    ok = ini.writeString(kDb, QStringLiteral("mssqlDb"), database) && ok;
    ini.writeBool(kDb, QStringLiteral("mssqlAsServer"), asServer);
    // agency opens the stored connection string only for the server provider.
    ini.writeInteger(kDb, QStringLiteral("providerIdx"), 0);
    ok = WriteScrambled(ini, kDb, QStringLiteral("connStr"), ConnectionString(database)) && ok;
    if (!ok) {
        *error = QStringLiteral("连接参数中不能含有换行符.");
        return false;
    }
    return ini.save(path, true, error);
}
