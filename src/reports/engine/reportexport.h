#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TReportDocument;

// Writing a laid-out report to files. Each returns false with the reason
// when the file cannot be written; the document must be finished.
namespace ReportExport {
// Told of each page (or row) written; false cancels, and the export ends
// without a file, saying so.
using Progress = std::function<bool(int done, int total)>;
inline const QString Cancelled = QStringLiteral("导出已取消.");

// PDF with its fonts embedded, so Chinese text shows and prints anywhere.
bool Pdf(const TReportDocument& doc, const QString& file, const QString& title, QString* error,
         const Progress& progress = {});
// One picture per page: the file itself for a single page, else name_1.png,
// name_2.png ... beside it. format is "PNG" or "JPEG".
bool Images(const TReportDocument& doc, const QString& file, const char* format, int dpi, QStringList* written,
            QString* error, const Progress& progress = {});
// The data rows as a workbook: one sheet per data band, a row per printed
// row and a column per text, headed by the titles printed above them.
bool Xlsx(const TReportDocument& doc, const QString& file, QString* error, const Progress& progress = {});
// A rich-text document that Word, WPS and LibreOffice open: the page's size,
// orientation and margins, each line of objects as a table row with their
// widths, frames and fills, pictures and bar codes inline, a page break a page.
bool Rtf(const TReportDocument& doc, const QString& file, QString* error, const Progress& progress = {});

// The table of a data band as the workbook holds it (tests read it here).
struct Table {
    QString name;
    QStringList header;
    QList<QStringList> rows;
};
QList<Table> Tables(const TReportDocument& doc);
}  // namespace ReportExport
