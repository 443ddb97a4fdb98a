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
// table, and the hand-over to the general export dialog. Opening a file
// and asking for a file name go through replaceable hooks so tests open
// nothing and wait for no one.
class TGridExport {
public:
    using OpenHook = std::function<bool(const QString& path)>;
    using ExportDialogHook = std::function<void(TDataSet* dataSet, QWidget* parent)>;

    // Writes the workbook; throws AgencyError when it cannot be written.
    static void WriteXlsx(const QString& path, const TGridExportSource& source);
    // The HTML table of the data export; throws AgencyError when the file fails.
    static void WriteHtml(const QString& path, const TGridExportSource& source);

    // A new, unique workbook name in the temporary folder.
    static QString NewWorkbookPath();
    // The save-file dialog (through the modal hook); empty when cancelled.
    // filter is the Qt form ("网页文件(*.htm *.html)").
    static QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix);

    // Opens a file with the desktop's default application; false when none could.
    static bool OpenFile(const QString& path);
    static void SetOpenHook(OpenHook hook);  // empty: the desktop's default

    // The general export dialog, installed by whoever provides it.
    static void SetExportDialogHook(ExportDialogHook hook);
    static bool HasExportDialog();
    static void RunExportDialog(TDataSet* dataSet, QWidget* parent);

    static inline const QString NoSpreadsheetApp = QStringLiteral("没有找到能打开 .xlsx 工作簿的应用程序!");
    // The message, naming where the workbook was kept.
    static QString NoSpreadsheetAppText(const QString& path);
};
