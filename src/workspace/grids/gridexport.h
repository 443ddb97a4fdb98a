#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TDataSet;
class TField;

// What a grid hands to an export: the captions and fields of its visible
// columns in column order, over the rows of its data set.
struct TGridExportSource {
    QStringList Captions;
    QList<TField*> Fields;
    TDataSet* DataSet = nullptr;
    // The text of one cell, as the grid shows it.
    QString CellText(int row, int column) const;
};

// The grid exports: a real .xlsx workbook (every cell text), the HTML
// table, and the hand-over to the general export dialog. Opening a file and
// the export dialog go through the UI seam, so tests open nothing.
class TGridExport {
public:
    // Writes the workbook; throws AgencyError when it cannot be written.
    static void WriteXlsx(const QString& path, const TGridExportSource& source);
    // The HTML table of the data export; throws AgencyError when the file fails.
    static void WriteHtml(const QString& path, const TGridExportSource& source);

    // A new, unique workbook name in the temporary folder.
    static QString NewWorkbookPath();

    // Opens a file with the desktop's default application; false when none could.
    static bool OpenFile(const QString& path);

    // The general export dialog, when the seam has one.
    static bool HasExportDialog();
    static void RunExportDialog(TDataSet* dataSet, QWidget* parent);

    static inline const QString NoSpreadsheetApp = QStringLiteral("没有找到能打开 .xlsx 工作簿的应用程序!");
    // The message, naming where the workbook was kept.
    static QString NoSpreadsheetAppText(const QString& path);
};
