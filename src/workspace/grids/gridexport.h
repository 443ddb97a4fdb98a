#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/dataexport.h"

class QProgressDialog;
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
    // Writes the workbook row by row in libxlsxwriter's constant-memory
    // mode, beside the target, and puts it in place when complete; throws
    // AgencyError when it cannot be written, SilentAbort when progress
    // cancels (the target is then left as it was).
    static void WriteXlsx(const QString& path, const TGridExportSource& source, const TExportProgress& progress = {});
    // The HTML table of the data export; throws AgencyError when the file fails.
    static void WriteHtml(const QString& path, const TGridExportSource& source, const TExportProgress& progress = {});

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

// The progress of an export the user started: a dialog with a cancel button
// that shows after a moment; the windows keep painting between slices of
// rows, and input to them waits until the export ends.
class TExportProgressDialog {
public:
    TExportProgressDialog(QWidget* parent, const QString& label);
    ~TExportProgressDialog();
    // The callback an export reports to; false once the user cancelled.
    TExportProgress Progress();

    static inline const QString CancelText = QStringLiteral("取消");

private:
    std::unique_ptr<QProgressDialog> m_dlg;
};
