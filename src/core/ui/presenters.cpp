/*
 * Gives the message, file and text facades their widgets: Install registers one function for each.
 * Message boxes use the static calls of QMessageBox, while file and text questions build a dialog
 * object and run it through ExecModal, so a queued script can answer them.
 */
#include "core/ui/presenters.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"

namespace {
bool showBox(MsgKind kind, const QString& text, const QString& title)
{
    // Null when no window of the program is active; the box then opens without a parent.
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
    case MsgKind::Info:
    case MsgKind::Plain:
        QMessageBox::information(parent, title, text);
        // Boxes with a single button answer true however they are closed.
        return true;
    case MsgKind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case MsgKind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case MsgKind::ConfirmDelete:
        // Cancel is the default button here, so pressing Enter does not delete; the two questions
        // below default to going ahead.
        return QMessageBox::warning(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
               QMessageBox::Ok;
    case MsgKind::ConfirmAction:
        return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
               QMessageBox::Ok;
    case MsgKind::Confirm:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    }
    // Reached only by a value outside the cases, and then answers no.
    return false;
}

// Returns the chosen path, or an empty string when the dialog is cancelled.
QString showFileDialog(const FileQuestion& q)
{
    QFileDialog dlg(QApplication::activeWindow(), q.caption);
    // ExecModal logs this name when it opens the dialog.
    dlg.setObjectName(QStringLiteral("FileDialog"));
    // A folder that no longer exists is passed over, and the dialog starts where Qt puts it.
    if (!q.folder.isEmpty() && QFileInfo(q.folder).isDir())
        dlg.setDirectory(q.folder);
    switch (q.kind) {
    case FileKind::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        break;
    case FileKind::Open:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileKind::Folder:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // "A (*.a);;B (*.b)" becomes two separate name filters.
    if (!q.filter.isEmpty())
        dlg.setNameFilters(q.filter.split(QStringLiteral(";;")));
    if (!q.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(q.defaultSuffix);
    if (!q.suggested.isEmpty())
        dlg.selectFile(q.suggested);
    if (!q.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (ExecModal(&dlg) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, where indexing would fail.
    return dlg.selectedFiles().value(0);
}
// text goes in as the first value and comes out as the answer; it must not be null, and it keeps
// its value on cancel.
bool askText(const QString& title, const QString& label, QString* text)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(*text);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}
}  // namespace

void Presenters::Install()
{
    Messages::setPresenter(showBox);
    FileDialogs::setPresenter(showFileDialog);
    TextQuestions::setPresenter(askText);
}
