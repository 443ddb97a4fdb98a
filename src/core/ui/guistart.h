#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "core/programinfo.h"

class QApplication;

// Creating the application object is where a program meets the window
// system. When none can be reached (no display, a display that does not
// answer, a QT_QPA_PLATFORM naming no usable plugin) Qt aborts with a core
// dump; here the program ends instead with exit code 1 and one line on
// stderr that says what is missing.
namespace GuiStart {
// The application object, with the program's desktop entry, window icon
// and the widgets that show message boxes and file dialogs.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv, const TProgramInfo& program);

// The one line for a failed start: the messages Qt's platform plugins gave
// on the way, then its fatal text.
QString FailureLine(const QString& program, const QStringList& platformMessages, const QString& fatal);
}  // namespace GuiStart
