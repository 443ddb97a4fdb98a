#pragma once
#include <QString>
#include <QStringList>

// The directory-service lookup: an HTTP GET of "<url>?user=<user>" whose
// body lists server, port, login, password and database, one per line.
namespace DirService {
// Milliseconds before an unanswered request is given up.
void SetTimeout(int msecs);
int Timeout();
// The body's lines; false (with the reason) when the request fails.
bool Fetch(const QString& url, const QString& user, QStringList* lines, QString* error);
}  // namespace DirService
