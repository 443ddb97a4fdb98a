#pragma once
#include <functional>

class QDialog;

// Every modal dialog is shown through ExecModal. A test queues a script that
// receives the dialog (already shown), fills its controls and presses OK or
// Cancel; ExecModal then returns the dialog's result without a user.
using ModalScript = std::function<void(QDialog*)>;

int ExecModal(QDialog* dialog);

namespace ModalHook {
void push(ModalScript script);
int pending();
void clear();
// Strict mode (tests): a dialog with no script is cancelled at once instead
// of waiting for a user, and counted.
void setStrict(bool on);
int unscripted();
// Helpers for scripts: press the named button, or accept / reject directly.
bool clickButton(QDialog* dialog, const char* objectName);
}  // namespace ModalHook
