/*
 * Keeps one shared set of identity texts for the program, with built-in defaults that loadFrom
 * replaces from cfg.ini.
 */
#include "core/appidentity.h"

#include "buildconfig.h"
#include "core/inifile.h"
#include "core/scrambler.h"

namespace {
QString buildWith(const QString& suffix)
{
    return QStringLiteral("(Build101120%1)").arg(suffix);
}
}  // namespace

AppIdentity& AppIdentity::instance()
{
    static AppIdentity identity{QStringLiteral(AGENCY_ABOUT_URL), QString(), false};
    return identity;
}

void AppIdentity::loadFrom(const IniFile& ini, bool fileExists)
{
    if (!fileExists)
        return;
    // An absent key must leave the build setting in place, so its presence is tested before
    // reading.
    if (ini.keyExists(QStringLiteral("publish"), QStringLiteral("a")))
        aboutUrl = ReadScrambled(ini, QStringLiteral("publish"), QStringLiteral("a"));
    buildText = buildWith(ini.readString(QStringLiteral("publish"), QStringLiteral("b")));
    developer = ini.readBool(QStringLiteral("publish"), QStringLiteral("developer"), false);
}

QString AppIdentity::versionLine() const
{
    return buildText.isEmpty() ? EditionText : EditionText + QLatin1Char(' ') + buildText;
}

QString AppIdentity::captionBuildText() const
{
    // Without cfg.ini this gives "(Build101120)", while versionLine then shows the edition text
    // alone.
    return buildText.isEmpty() ? buildWith(QString()) : buildText;
}
