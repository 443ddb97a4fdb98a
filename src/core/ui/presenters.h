#pragma once

// The widgets that show what the message and file-dialog facades of core
// ask: message boxes and the desktop's file dialog. GuiStart installs them
// with the application object.
namespace Presenters {
void Install();
}  // namespace Presenters
