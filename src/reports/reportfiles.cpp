#include "reports/reportfiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include "core/errors.h"
#include "core/modalhook.h"

namespace {
QList<QString>& answers()
{
    static QList<QString> a;
    return a;
}
}  // namespace

QString ReportFiles::Ask(QWidget* parent, Mode mode, const QString& caption, const QString& filter,
                         const QString& defaultSuffix, const QString& suggestedName)
{
    QString name;
    if (!answers().isEmpty()) {
        name = answers().takeFirst();
    } else {
        QFileDialog dialog(parent, caption);
        dialog.setAcceptMode(mode == Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(mode == Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
        dialog.setDefaultSuffix(defaultSuffix);
        if (!suggestedName.isEmpty())
            dialog.selectFile(suggestedName);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return {};
        name = dialog.selectedFiles().value(0);
    }
    if (!name.isEmpty() && mode == Save && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix;
    return name;
}

void ReportFiles::SetNextFileName(const QString& name)
{
    answers().append(name);
}

int ReportFiles::PendingAnswers()
{
    return int(answers().size());
}

QByteArray ReportFiles::Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
    return bytes;
}

void ReportFiles::Write(const QString& fileName, const QByteArray& bytes)
{
    // Written beside and moved into place: a failed write leaves the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
}
