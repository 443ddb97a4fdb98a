/*
 * Asks for a single file name to open or save and returns the first selected path.
 */
#include "tools/toolfiledialog.h"

#include <QFileDialog>

#include "core/modalhook.h"

QString ToolFileDialog::Ask(QWidget* parent, Mode mode, const QString& caption, const QString& suggested)
{
    QFileDialog dlg(parent, caption);
    const bool save = mode == Mode::Save;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, while opening insists on an existing file.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("所有文件(*)"));
    if (!suggested.isEmpty())
        dlg.selectFile(suggested);
    if (ExecModal(&dlg) != QDialog::Accepted)
        return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
