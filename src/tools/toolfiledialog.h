#pragma once
#include <QString>

class QWidget;

// Every file dialog of the tools goes through here, shown through the
// modal hook (tests script it). Empty when cancelled.
namespace ToolFileDialog {
enum class Mode { Open, Save };
QString Ask(QWidget* parent, Mode mode, const QString& caption, const QString& suggested = {});
}  // namespace ToolFileDialog
