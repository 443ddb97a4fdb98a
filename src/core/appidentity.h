#pragma once
#include <QString>

class IniFile;

// The fixed identity texts of the main program, and the two values that the
// installer may set in section "publish" of cfg.ini.
struct AppIdentity {
    static inline const QString Title = QStringLiteral("qxmls");
    static inline const QString HelpFile = QStringLiteral("hausdesk.html");
    static inline const QString ProductName = QStringLiteral("凯马房地产中介管理系统");
    static inline const QString EditionText = QStringLiteral("互联版 2.55.121123");
    static inline const QString EditionCode = QStringLiteral("QX-MLSDK-DD-SQL-255");

    QString aboutUrl;   // default: the build setting
    QString buildText;  // "(Build101120%s)" when cfg.ini exists, else empty
    bool developer = false;

    static AppIdentity& instance();
    // Reads section "publish"; leaves the defaults when the file is absent.
    void loadFrom(const IniFile& ini, bool fileExists);
    QString versionLine() const;
    // The build part of the main window's caption: the build text, or the
    // build without a suffix when there is none.
    QString captionBuildText() const;
};
