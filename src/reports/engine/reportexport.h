#pragma once
#include <QString>
#include <QStringList>

class TReportDocument;

// Writing a laid-out report to files. Each returns false with the reason
// when the file cannot be written; the document must be finished.
namespace ReportExport {
// PDF with its fonts embedded, so Chinese text shows and prints anywhere.
bool Pdf(const TReportDocument& doc, const QString& file, const QString& title, QString* error);
// One picture per page: the file itself for a single page, else name_1.png,
// name_2.png ... beside it. format is "PNG" or "JPEG".
bool Images(const TReportDocument& doc, const QString& file, const char* format, int dpi, QStringList* written,
            QString* error);
// The data rows as a workbook: one sheet per data band, a row per printed
// row and a column per text, headed by the titles printed above them.
bool Xlsx(const TReportDocument& doc, const QString& file, QString* error);
// An OpenDocument text that word processors open: the pages in order, each
// row of texts as a table row, pictures inline, a page break per page.
bool Odt(const TReportDocument& doc, const QString& file, QString* error);

// The table of a data band as the workbook holds it (tests read it here).
struct Table {
    QString name;
    QStringList header;
    QList<QStringList> rows;
};
QList<Table> Tables(const TReportDocument& doc);
}  // namespace ReportExport
