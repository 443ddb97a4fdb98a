#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileInfo;

// What the tools ask of the desktop: open an address or a file with the
// application the desktop chooses, or start a program. Callers take a
// TShell so that tests hand in one that records instead of launching.
class TShell {
public:
    virtual ~TShell() = default;
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts the program directly with these arguments; no shell is involved.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

    // The desktop itself.
    static TShell& Desktop();
};

// The platform's part: everything here that differs between systems.
namespace DesktopPlatform {
// A file the system starts as a program rather than opening it as a document.
bool IsProgram(const QFileInfo& file);
// The program's own folder under the user's temporary folder, created
// readable by the user only. An AgencyError when it cannot be made so (for
// instance a folder of that name belonging to someone else).
QString DocumentFolder();
}  // namespace DesktopPlatform
