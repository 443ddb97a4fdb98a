#pragma once
#include <QString>

class QWidget;

// Every file and folder question of the maintenance windows: the desktop's
// dialog, shown through the modal hook so that tests answer it.
namespace FileChooser {
enum class Kind { SaveFile, OpenFile, Folder };
// The chosen path, or empty when cancelled. folder is where the dialog
// starts (ignored when it does not exist); filter is in Qt's form
// ("备份文件(*.bak);;所有文件(*.*)").
QString Ask(QWidget* parent, Kind kind, const QString& caption, const QString& folder, const QString& filter = {},
            const QString& defaultSuffix = {});
}  // namespace FileChooser
