/*
 * Opens arbitrary bytes as a workbook or CSV text and reads every sheet, checking the shape of the
 * tables that come out. Each target gives guarded a function that creates its reader; guarded
 * calls it and passes the reader to readAll. An AgencyError with a message is an accepted refusal
 * at either stage, while a broken rule aborts through qFatal.
 */
#include <QByteArray>
#include <QSet>
#include <QTemporaryFile>
#include <QtGlobal>

#include "core/errors.h"
#include "data/csvreader.h"
#include "data/xlsreader.h"
#include "data/xlsxreader.h"
#include "targets.h"

namespace {
// Every sheet reads as a table or fails with a message; a table has
// distinct, non-empty column names, no row wider than its columns and no
// empty last row.
void readAll(TWorkbookReader& reader)
{
    const QStringList names = reader.SheetNames();
    for (int i = 0; i < names.size(); ++i) {
        TSheetTable t;
        // Caught per sheet, so one that fails does not keep the later ones from being read.
        try {
            t = reader.ReadSheet(i);
        } catch (const AgencyError& e) {
            if (e.message().isEmpty())
                qFatal("a sheet failed without a message");
            continue;
        }
        if (QSet<QString>(t.Columns.begin(), t.Columns.end()).size() != t.Columns.size())
            qFatal("a sheet has a column name twice");
        for (const QString& c : t.Columns)
            if (c.isEmpty())
                qFatal("a sheet has a column without a name");
        for (const QVariantList& r : t.Rows)
            if (r.size() > t.Columns.size())
                qFatal("a row is wider than its sheet");
        if (!t.Rows.isEmpty() && t.Rows.last().isEmpty())
            qFatal("a sheet ends with an empty row");
    }
}

template <class Open>
int guarded(Open open)
{
    // The reader is created inside the try, so a refusal while opening is handled like one from
    // SheetNames.
    try {
        auto reader = open();
        readAll(*reader);
    } catch (const AgencyError& e) {
        if (e.message().isEmpty())
            qFatal("a workbook was refused without a message");
    }
    return 0;
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
}  // namespace

namespace FuzzTargets {

int XlsWorkbook(const uint8_t* data, size_t size)
{
    // The library reads files only.
    QTemporaryFile f;
    // A temporary file that cannot be filled says nothing about the reader. The flush hands over
    // buffered bytes before the reader opens the file by name.
    if (!f.open() || f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size) ||
        !f.flush())
        return 0;
    // The reader is destroyed inside guarded, before f removes the file.
    return guarded([&] { return std::make_unique<TXlsReader>(f.fileName()); });
}

int XlsxWorkbook(const uint8_t* data, size_t size)
{
    return guarded([&] { return TXlsxReader::FromBytes(bytesOf(data, size), QStringLiteral("fuzz.xlsx")); });
}

int CsvText(const uint8_t* data, size_t size)
{
    return guarded([&] { return TCsvReader::FromBytes(bytesOf(data, size), QStringLiteral("fuzz")); });
}
}  // namespace FuzzTargets
