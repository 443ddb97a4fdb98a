#pragma once
#include "core/modalhook.h"

class QDialog;

// Shows a dialog modally: the next queued script drives it when there is
// one; in strict mode a dialog nobody scripted is cancelled and counted.
int ExecModal(QDialog* dialog);

namespace ModalHook {
// Helpers for scripts: press the named button.
bool clickButton(QDialog* dialog, const char* objectName);
}  // namespace ModalHook
