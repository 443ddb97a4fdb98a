#pragma once
#include <QIcon>
#include <QString>

class QAction;
class QApplication;
class QWidget;

// The shared pictures of the tool bars and menus: one map from a command (an
// action's objectName, within the window class that holds it) to its icon.
// Icons carry freedesktop names, resolved in the desktop's theme and else in
// the fallback theme; the agency's own commands have drawings of their own.
// A new command needs only its entry here: windows are walked when shown.
class TPubFrm {
public:
    // The Debian-packaged theme that shows the icons on any desktop.
    static QString FallbackTheme() { return QStringLiteral("breeze"); }

    // Sets the fallback theme and applies the map to every window as it is
    // shown (dialogs and popup menus included).
    static void Install(QApplication* app);
    // The icon of an action by the map; null when the map has no entry.
    static QIcon IconFor(const QAction* action);
    // Gives every action of the window and its children that has no icon
    // yet the icon of the map.
    static void Apply(QWidget* window);
};
