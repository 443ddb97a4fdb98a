#include "core/ui/helpviewer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/paths.h"

namespace {
const QString kIndex = QStringLiteral("index.html");

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

bool holdsPages(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + kIndex);
}

QStringList candidates()
{
    if (!overrideFolder().isEmpty())
        return {overrideFolder()};
    const QString shared = Paths::ShareFile(QStringLiteral("help"));
    return shared.isEmpty() ? QStringList() : QStringList{shared};
}
}  // namespace

void HelpViewer::SetFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

QString HelpViewer::Folder()
{
    for (const QString& c : candidates())
        if (holdsPages(c))
            return QDir::cleanPath(QDir(c).absolutePath());
    return {};
}

QUrl HelpViewer::TopicUrl(const QString& topic)
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    // A topic names a page of this folder only, never a path.
    const bool plainName = !topic.isEmpty() && !topic.contains(QLatin1Char('/')) &&
                           !topic.contains(QLatin1Char('\\')) && topic != QLatin1String("..");
    const QString page = folder + QLatin1Char('/') + topic + QStringLiteral(".html");
    if (plainName && QFileInfo::exists(page))
        return QUrl::fromLocalFile(page);
    QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/') + kIndex);
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

bool HelpViewer::Open(const QString& topic)
{
    const QUrl url = TopicUrl(topic);
    if (url.isEmpty()) {
        const QStringList looked = candidates();
        ShowInfo(QStringLiteral("没有找到帮助文件, 请检查程序是否完整安装.\r\n查找位置:\r\n%1")
                     .arg(QDir::toNativeSeparators(looked.join(QStringLiteral("\r\n")))));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        ShowInfo(QStringLiteral("无法打开帮助文件: %1").arg(QDir::toNativeSeparators(url.toLocalFile())));
        return false;
    }
    return true;
}

void HelpViewer::BindButton(QAbstractButton* button, const QString& topic)
{
    if (button)
        ConnectCommand(button, &QAbstractButton::clicked, button, [topic] { Open(topic); });
}
