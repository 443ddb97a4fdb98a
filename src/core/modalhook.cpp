#include "core/modalhook.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QLoggingCategory>

namespace {
QList<ModalScript>& scripts()
{
    static QList<ModalScript> s;
    return s;
}

// Off by default; QT_LOGGING_RULES="agency.dialogs.info=true" names every
// dialog as it opens (support, and the test of an installed program).
Q_LOGGING_CATEGORY(lcDialogs, "agency.dialogs", QtWarningMsg)

bool g_strict = false;
int g_unscripted = 0;
}  // namespace

int ExecModal(QDialog* dialog)
{
    if (scripts().isEmpty()) {
        if (g_strict) {
            ++g_unscripted;
            dialog->setResult(QDialog::Rejected);
            return QDialog::Rejected;
        }
        qCInfo(lcDialogs).noquote() << "showing" << dialog->objectName();
        return dialog->exec();
    }
    ModalScript script = scripts().takeFirst();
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

void ModalHook::push(ModalScript script)
{
    scripts().append(std::move(script));
}

int ModalHook::pending()
{
    return scripts().size();
}

void ModalHook::clear()
{
    scripts().clear();
}

void ModalHook::setStrict(bool on)
{
    g_strict = on;
}

int ModalHook::unscripted()
{
    return g_unscripted;
}

bool ModalHook::clickButton(QDialog* dialog, const char* objectName)
{
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}
