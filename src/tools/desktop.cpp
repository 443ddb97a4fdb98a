#include "tools/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

#include "core/errors.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
class DesktopShell : public TShell {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};
}  // namespace

TShell& TShell::Desktop()
{
    static DesktopShell shell;
    return shell;
}

bool DesktopPlatform::IsProgram(const QFileInfo& file)
{
    if (!file.isFile() || !file.isExecutable())
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    // Files on some mounted disks all carry the execute bit: ask what they hold.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    for (const char* kind : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                             "application/x-pie-executable"})
        if (type.inherits(QString::fromLatin1(kind)))
            return true;
    return false;
#endif
}

QString DesktopPlatform::DocumentFolder()
{
#ifdef Q_OS_UNIX
    // The temporary folder is shared by every user here: the name carries
    // the user's id, and a folder of that name must be ours.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("agency-docs-%1").arg(::getuid()));
#else
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("agency-docs"));
#endif
    QDir().mkdir(path);
    const QFileInfo info(path);
    bool ours = info.isDir() && !info.isSymLink();
#ifdef Q_OS_UNIX
    ours = ours && info.ownerId() == ::getuid();
#endif
    if (!ours || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw AgencyError(QStringLiteral("无法使用临时文件夹 %1.").arg(QDir::toNativeSeparators(path)));
    return path;
}
