#pragma once
#include <QString>
#include <QStringList>

class TDoc;
class TLink;
class TShell;

// What a click on a tool or document menu item does.
namespace ToolActions {
// A web link opens its address (http, https or ftp) in the desktop's
// browser. Any other link starts its program with the parameters as
// separate arguments, never through a shell, or opens its document or
// folder with the desktop's application; a file that is missing shows
// "文件 %s 不存在". False when nothing was opened.
bool RunLink(const TLink& link, TShell& shell);
// The parameters of a program link as arguments: blanks separate them,
// double quotes group them. The "http://" a new link's address box starts
// with counts as no parameters.
QStringList LinkArguments(const QString& parameters);
// Writes the document's copy into the program's folder under the user's
// temporary folder and opens it with the desktop's application; returns the
// copy's path. A copy that cannot be written is an AgencyError; no
// application to open it is told in an information box.
QString OpenDoc(const TDoc& doc, TShell& shell);
}  // namespace ToolActions
