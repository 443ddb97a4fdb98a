#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
class TDataExport {
public:
    enum Format { Text, Excel, Html, Csv };

    // Returns the number of rows written; raises AgencyError when the file
    // cannot be written.
    static int Write(const QString& path, Format format, TDataSet* dataSet, const QList<TField*>& fields,
                     const QStringList& labels);
    // A CSV value: quoted (quotes doubled) when it holds a comma, a quote
    // or a line break, so a value never shifts the columns of its line.
    static QString CsvValue(const QString& value);
    // A text value: tabs and line breaks become blanks for the same reason.
    static QString TextValue(const QString& value);
};
