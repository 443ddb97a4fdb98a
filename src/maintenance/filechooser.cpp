#include "maintenance/filechooser.h"

#include <QFileDialog>
#include <QFileInfo>

#include "core/modalhook.h"

QString FileChooser::Ask(QWidget* parent, Kind kind, const QString& caption, const QString& folder,
                         const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dlg(parent, caption);
    dlg.setObjectName(QStringLiteral("FileChooser"));
    if (QFileInfo(folder).isDir())
        dlg.setDirectory(folder);
    switch (kind) {
    case Kind::SaveFile:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        break;
    case Kind::OpenFile:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case Kind::Folder:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!filter.isEmpty())
        dlg.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(defaultSuffix);
    if (ExecModal(&dlg) != QDialog::Accepted)
        return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
