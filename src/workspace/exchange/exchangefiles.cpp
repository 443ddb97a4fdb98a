#include "workspace/exchange/exchangefiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/filedialogs.h"

namespace ExchangeFiles {

QString AskFileName(QWidget*, Mode mode, const QString& filter, const QString& defaultSuffix, const QString& start)
{
    FileQuestion q;
    q.kind = mode == Mode::Save ? FileKind::Save : FileKind::Open;
    q.filter = filter;
    q.defaultSuffix = defaultSuffix;
    // The overwrite question is the export's own, after the dialog.
    q.confirmOverwrite = false;
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir()) {
            q.folder = start;
        } else {
            q.folder = info.absolutePath();
            q.suggested = info.fileName();
        }
    }
    const QString file = FileDialogs::ask(q);
    return file.isEmpty() ? QString() : QDir::toNativeSeparators(file);
}

bool OpenWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString SamplePath(const QString& fileName)
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/agency"));
#ifdef AGENCY_BUILD_SAMPLES_DIR
    folders << QStringLiteral(AGENCY_BUILD_SAMPLES_DIR);
#endif
    for (const QString& f : folders) {
        const QString path = f + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return QDir::toNativeSeparators(path);
    }
    return folders.isEmpty() ? fileName : QDir::toNativeSeparators(folders.first() + QLatin1Char('/') + fileName);
}
}  // namespace ExchangeFiles
