#pragma once
#include <functional>

class QDialog;

// Every modal dialog is shown through ExecModal (core/ui/modaldialog.h). A
// test queues a script that receives the dialog (already shown), fills its
// controls and presses OK or Cancel; ExecModal then returns the dialog's
// result without a user. The queue lives here, below the widgets, so that the
// file-dialog facade shares its strict mode.
using ModalScript = std::function<void(QDialog*)>;

namespace ModalHook {
void push(ModalScript script);
int pending();
void clear();
// Strict mode (tests): a dialog with no script is cancelled at once instead
// of waiting for a user, and counted.
void setStrict(bool on);
bool strict();
int unscripted();

// For the presenters: the next queued script (empty when none), and the
// count of a dialog refused in strict mode.
ModalScript takeScript();
void countUnscripted();
}  // namespace ModalHook
