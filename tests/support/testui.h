#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// What GUI tests share: typing into a dialog's boxes as a user does, and
// catching what the program hands to the desktop to open.
namespace TestUi {
// Types text into the named box of window (line edit, combo box, memo); a
// confidential box takes typing only while it has the focus, so the box gets it.
void type(QObject* window, const QString& name, const QString& text);

// Installed with QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};
}  // namespace TestUi
