#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

class QAbstractButton;
class QApplication;
class QWidget;

// The help pages shipped with the program, opened in the browser at a
// topic: "<topic>.html" when such a page exists, else index.html#<topic>.
namespace HelpViewer {
// The folder of the pages: "help" of the share folder (core/paths.h); empty
// when it holds no index.html.
QString Folder();
// The page of a topic (empty topic: the index); empty when the pages are missing.
QUrl TopicUrl(const QString& topic);
// Opens the topic; a message and false when the pages are missing or no
// browser opens them.
bool Open(const QString& topic = {});
// Makes a window's "帮助" button open the window's topic, as a command; an
// empty topic is the one of the window the button is in (TopicOf).
void BindButton(QAbstractButton* button, const QString& topic = {});
// The topic of the window a widget is in: the nearest of the widget and its
// parents whose objectName or class (or a base class) has one. Empty when
// none has: the contents.
QString TopicOf(const QWidget* widget);
// Every topic that the windows' map holds, for the manual's checks.
QStringList WindowTopics();
// F1 opens the topic of the window that has the focus.
void InstallF1(QApplication* app);
// Tests pin the folder (an empty text goes back to the rule above).
void SetFolderOverride(const QString& folder);
}  // namespace HelpViewer
