#pragma once
#include <QString>
#include <QStringList>

// The input methods the desktop offers (fcitx 5, fcitx 4 or IBus), for the
// options dialog's "中文输入法" list. Empty when none can be found.
namespace InputMethods {
QStringList Available();
// The readers behind it, one per source.
QStringList FromFcitx5Profile(const QString& text);
QStringList FromFcitxProfile(const QString& text);
QStringList FromGsettingsList(const QString& text);
}  // namespace InputMethods
