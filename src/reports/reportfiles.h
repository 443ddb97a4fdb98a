#pragma once
#include <QByteArray>
#include <QString>

class QWidget;

// Every file dialog of the report module goes through Ask, so tests answer
// it in advance and no real dialog shows.
namespace ReportFiles {
enum Mode { Open, Save };
// The chosen file, or empty on cancel. Save adds the default suffix when
// the name has none.
QString Ask(QWidget* parent, Mode mode, const QString& caption, const QString& filter, const QString& defaultSuffix,
            const QString& suggestedName = {});
// Tests: the next Ask returns this name (empty: cancel) without a dialog.
void SetNextFileName(const QString& name);
int PendingAnswers();

// Raise AgencyError with the file and the system's reason.
QByteArray Read(const QString& fileName);
void Write(const QString& fileName, const QByteArray& bytes);
}  // namespace ReportFiles
