#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One sheet as the import sees it: the first row gives the column names,
// every later row is one record. A value is a QString, a double, a QDate, a
// QDateTime, a QTime, a bool, or Null for an empty cell.
struct TSheetTable {
    QStringList Columns;
    // A row may be shorter than Columns; the missing cells are empty.
    QList<QVariantList> Rows;

    int RowCount() const { return static_cast<int>(Rows.size()); }
    QVariant Value(int row, int column) const;
    // The first column of that name, or -1.
    int ColumnIndex(const QString& name) const { return static_cast<int>(Columns.indexOf(name)); }
};

// A workbook open for reading. Every failure is an AgencyError whose text
// tells the user why the file cannot be read.
class TWorkbookReader {
public:
    virtual ~TWorkbookReader();
    virtual QStringList SheetNames() const = 0;
    // index is a position in SheetNames().
    virtual TSheetTable ReadSheet(int index) = 0;

    // Chooses the reader by the file's extension: .xls, .xlsx or .csv.
    static std::unique_ptr<TWorkbookReader> Open(const QString& path);
    // The open dialog's filter, Excel workbooks first.
    static QString FileFilter();

    // The limits of a sheet; a reference beyond them marks a damaged file.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    // "A", "B", ... "AA": a sheet column's letters (0-based).
    static QString ColumnLetters(int column);

protected:
    // The table from a sheet's rows as stored: leading and trailing empty
    // rows go, columns without a name and without a value go, an unnamed
    // column with values is named by its letters, and a repeated name gets
    // its letters added so every name can be picked.
    static TSheetTable MakeTable(QList<QVariantList> rows);
    static bool IsEmptyValue(const QVariant& v);
};
