#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TField;

// Writes the rows of a data set to a file: tab-separated text (also under
// the .xls name), an HTML table, or comma-separated values. One header line
// with the labels, then one line per row, each value followed by the
// separator; CR LF line ends; UTF-8, with a byte-order mark in the text and
// .xls formats (so WPS and Excel read Chinese right) and a charset
// declaration in HTML. The file is written beside the target and replaces
// it only when complete, so a failed write leaves no half file. The
// current row is left as it was.
// Told how many rows of how many are written, every few thousand rows and
// once more before the file is kept; false cancels the export.
using TExportProgress = std::function<bool(int done, int total)>;

class TDataExport {
public:
    enum Format { Text, Excel, Html, Csv };
    // Rows between two progress calls.
    static constexpr int ProgressStep = 2000;

    // Returns the number of rows written; raises AgencyError when the file
    // cannot be written. The rows are streamed to the file in slices, so
    // memory stays flat; a cancelled export raises SilentAbort and leaves
    // the target as it was.
    static int Write(const QString& path, Format format, TDataSet* dataSet, const QList<TField*>& fields,
                     const QStringList& labels, const TExportProgress& progress = {});
    // On by default: cells are formatted from the stored values into bytes,
    // on worker threads. Off makes every cell through DisplayTextAt and the
    // QString helpers below on the calling thread; the bytes are the same.
    static bool DirectCells();
    static void SetDirectCells(bool on);
    // A CSV value: quoted (quotes doubled) when it holds a comma, a quote
    // or a line break, so a value never shifts the columns of its line.
    static QString CsvValue(const QString& value);
    // A text value: tabs and line breaks become blanks for the same reason.
    static QString TextValue(const QString& value);
};
