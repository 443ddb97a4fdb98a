#pragma once
#include <QString>
#include <QUrl>

class QAbstractButton;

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
// Makes a window's "帮助" button open the window's topic, as a command.
void BindButton(QAbstractButton* button, const QString& topic);
// Tests pin the folder (an empty text goes back to the rule above).
void SetFolderOverride(const QString& folder);
}  // namespace HelpViewer
