#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

// What GUI tests share: finding and typing into a dialog's boxes as a user
// does, the text of an information box, and catching what the program hands
// to the desktop to open.
namespace TestUi {
// Types text into the named box of window (line edit, combo box, memo); a
// confidential box takes typing only while it has the focus, so the box gets it.
void type(QObject* window, const QString& name, const QString& text);

// The named child of that class anywhere below parent; a missing one stops
// the test program, since every step after it would be meaningless.
template <class W = QWidget>
W* child(const QObject* parent, const QString& name)
{
    W* w = parent->findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The text an information box shows for text (ShowInfo's framing).
QString info(const QString& text);

// Installed with QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};
}  // namespace TestUi
