#include "core/ui/modaldialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLoggingCategory>

namespace {
// Off by default; QT_LOGGING_RULES="agency.dialogs.info=true" names every
// dialog as it opens (support, and the test of an installed program).
Q_LOGGING_CATEGORY(lcDialogs, "agency.dialogs", QtWarningMsg)
}  // namespace

int ExecModal(QDialog* dialog)
{
    const ModalScript script = ModalHook::takeScript();
    if (!script) {
        if (ModalHook::strict()) {
            ModalHook::countUnscripted();
            dialog->setResult(QDialog::Rejected);
            return QDialog::Rejected;
        }
        qCInfo(lcDialogs).noquote() << "showing" << dialog->objectName();
        return dialog->exec();
    }
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    script(dialog);
    if (dialog->isVisible()) {
        // The script did not close it: treat as cancelled.
        dialog->hide();
        return QDialog::Rejected;
    }
    return dialog->result();
}

bool ModalHook::clickButton(QDialog* dialog, const char* objectName)
{
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}
