#pragma once
#include <QDateTime>
#include <QString>

// Announcements and their comments stored directly, as another workstation
// would have written them.
namespace TestNotices {
// Returns the new announcement's Id.
int addPlacard(const QString& subject, const QString& publisher, const QDateTime& pubTime,
               const QString& receiver = QString(), const QString& details = QString(),
               const QString& types = QStringLiteral("通知"));
void addComment(int placardId, const QString& addman, const QString& content, const QDateTime& addTime);
}  // namespace TestNotices
