/*
 * Opens stored links and documents through the desktop shell passed in by the caller. RunLink
 * sends web links to openWeb, which checks the address first, and resolves others to a file that
 * is either started as a program or opened like a document. OpenDoc writes a copy to disk and
 * opens that. Failures to open are told in a box here, so callers need not report them again.
 */
#include "tools/toolactions.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/errors.h"
#include "core/messages.h"
#include "data/doc.h"
#include "data/link.h"
#include "tools/desktop.h"

namespace ToolActions {

namespace {
const QString kAddressPreset = QStringLiteral("http://");

bool openWeb(const QString& address, TShell& shell)
{
    // fromUserInput supplies http for a bare host name, so such an address passes the scheme test
    // below.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    // The stored address picks what the desktop starts: web pages only.
    if (address.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
        !(scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))) {
        ShowInfo(QStringLiteral("网址 %1 无效.").arg(address));
        return false;
    }
    if (!shell.OpenUrl(url)) {
        ShowInfo(QStringLiteral("无法打开网址 %1.").arg(address));
        return false;
    }
    return true;
}
}  // namespace

QStringList LinkArguments(const QString& parameters)
{
    const QString p = parameters.trimmed();
    // Without this test the untouched preset would reach the program as an argument.
    if (p.isEmpty() || p == kAddressPreset)
        return {};
    return QProcess::splitCommand(p);
}

bool RunLink(const TLink& link, TShell& shell)
{
    if (link.IsWebLink())
        return openWeb(link.lpParameters, shell);
    QFileInfo file(link.lpFile);
    // Only a relative name is searched for on the path; an absolute path that does not exist is
    // reported at once.
    if (!file.exists()) {
        // A bare program name, as older rows may hold, is looked up on the path.
        const QString found = file.isRelative() ? QStandardPaths::findExecutable(link.lpFile) : QString();
        if (found.isEmpty()) {
            ShowInfo(QStringLiteral("文件 %1 不存在").arg(link.lpFile));
            return false;
        }
        file = QFileInfo(found);
    }
    const QString path = file.absoluteFilePath();
    // The parameters go to programs only; documents and folders are opened by path alone.
    const bool ok = DesktopPlatform::IsProgram(file) ? shell.StartProgram(path, LinkArguments(link.lpParameters))
                                                     : shell.OpenUrl(QUrl::fromLocalFile(path));
    if (!ok)
        ShowInfo(QStringLiteral("无法打开 %1.").arg(QDir::toNativeSeparators(path)));
    return ok;
}

QString OpenDoc(const TDoc& doc, TShell& shell)
{
    const QString path = doc.WriteInto(DesktopPlatform::DocumentFolder());
    if (!shell.OpenUrl(QUrl::fromLocalFile(path)))
        ShowInfo(QStringLiteral("无法打开 %1, 本机没有找到打开此类文件的程序.").arg(QDir::toNativeSeparators(path)));
    // The path is returned even when no application could open the copy, since the file has been
    // written by then.
    return path;
}

}  // namespace ToolActions
