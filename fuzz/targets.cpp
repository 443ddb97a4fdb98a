#include "targets.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "core/connectionstring.h"
#include "core/inifile.h"
#include "core/sqldialect.h"
#include "data/schema.h"

namespace FuzzTargets {

int IniFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ::IniFile a;
    a.parse(bytes);
    // After one write the form is stable, and every key reads back the same.
    const QByteArray once = a.toBytes();
    ::IniFile b;
    b.parse(once);
    if (b.toBytes() != once)
        qFatal("INI text not stable after one round");
    for (const QString& s : a.sections())
        for (const QString& k : a.keys(s))
            if (a.readRaw(s, k) != b.readRaw(s, k))
                qFatal("INI value changed in a round trip");
    a.readInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), 1);
    a.readBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true);
    return 0;
}

int ConnectionString(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ::ConnectionString a(text);
    const ::ConnectionString b(a.toString());
    if (b.toString() != a.toString())
        qFatal("connection string not stable after one round");
    return 0;
}

int SqlScript(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& st : Schema::SplitScript(text)) {
        for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
            const QString sql = SqlDialect::Rewrite(Schema::TranslateDdl(st, e), e);
            QStringList names;
            SqlDialect::Positional(sql, &names);
        }
    }
    return 0;
}

}  // namespace FuzzTargets
