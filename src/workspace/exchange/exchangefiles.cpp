#include "workspace/exchange/exchangefiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "core/modalhook.h"

namespace ExchangeFiles {

QString AskFileName(QWidget* parent, Mode mode, const QString& filter, const QString& defaultSuffix,
                    const QString& start)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(defaultSuffix);
    // The overwrite question is the export's own, after the dialog.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir())
            dlg.setDirectory(start);
        else {
            dlg.setDirectory(info.absolutePath());
            dlg.selectFile(info.fileName());
        }
    }
    if (ExecModal(&dlg) != QDialog::Accepted)
        return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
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
