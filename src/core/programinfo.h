#pragma once
#include <QString>

// What a program tells about itself on the command line and to the desktop.
struct TProgramInfo {
    QString name;       // the executable's name, as a user types it
    QString summary;    // one line under the usage line of --help
    QString desktopId;  // base name of its menu entry (<desktopId>.desktop)
    QString icon;       // its window icon, a resource path
    bool jobs = false;  // takes the jobs without a display (backup, restore, export, check)
};
