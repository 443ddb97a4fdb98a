#pragma once
#include <QByteArray>
#include <QString>

// Reading and writing the files of the report module; the file questions go
// through the file-dialog facade (core/filedialogs.h).
namespace ReportFiles {
// Raise AgencyError with the file and the system's reason.
QByteArray Read(const QString& fileName);
void Write(const QString& fileName, const QByteArray& bytes);
}  // namespace ReportFiles
