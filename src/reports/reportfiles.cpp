/*
 * Reads and writes whole files as bytes, turning each failure into an AgencyError that names the
 * file, so callers need only one handler.
 */
#include "reports/reportfiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "core/errors.h"

QByteArray ReportFiles::Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll cannot report an error itself and may return only part of the data, so the state is
    // checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
    return bytes;
}

void ReportFiles::Write(const QString& fileName, const QByteArray& bytes)
{
    // Written beside and moved into place: a failed write leaves the old file.
    QSaveFile file(fileName);
    // The order matters: commit replaces the target only after every byte was accepted, and a
    // short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AgencyError(QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + file.errorString());
}
