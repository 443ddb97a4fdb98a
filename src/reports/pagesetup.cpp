/*
 * Converts between the template's page and Qt's page layout, and lets the user edit the page in
 * the system dialog. Ask loads the page into a temporary printer, runs the dialog on it and reads
 * the result back through FromPageLayout. The caller's page is replaced only after the result
 * passes the margin check.
 */
#include "reports/pagesetup.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "core/messages.h"
#include "core/ui/modaldialog.h"

QPageLayout ReportPages::ToPageLayout(const TRptPage& page)
{
    // Custom paper keeps this size; ExactMatch stops Qt from swapping it for a similar standard
    // one.
    QPageSize size(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    switch (page.paper) {
    case TPaperKind::A4:
        size = QPageSize(QPageSize::A4);
        break;
    case TPaperKind::A5:
        size = QPageSize(QPageSize::A5);
        break;
    case TPaperKind::B5:
        size = QPageSize(QPageSize::B5);
        break;
    case TPaperKind::Letter:
        size = QPageSize(QPageSize::Letter);
        break;
    case TPaperKind::Custom:
        break;
    }
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom),
                       QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

TRptPage ReportPages::FromPageLayout(const QPageLayout& layout)
{
    TRptPage page;
    // Portrait size: the template keeps the orientation apart.
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    page.size = size;
    page.paper = TPaperKind::Custom;
    // The 1 mm tolerance absorbs rounding in the reported size: 216 x 279 is recognised as Letter
    // and stored as exactly 215.9 x 279.4.
    for (TPaperKind k : {TPaperKind::A4, TPaperKind::A5, TPaperKind::B5, TPaperKind::Letter}) {
        const QSizeF s = TReportTemplate::PaperSize(k);
        if (std::abs(s.width() - size.width()) < 1 && std::abs(s.height() - size.height()) < 1) {
            page.paper = k;
            page.size = s;
        }
    }
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.marginLeft = m.left();
    page.marginTop = m.top();
    page.marginRight = m.right();
    page.marginBottom = m.bottom();
    return page;
}

bool ReportPages::Ask(QWidget* parent, TRptPage* page)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ToPageLayout(*page));
    QPageSetupDialog dialog(&printer, parent);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return false;
    const TRptPage chosen = FromPageLayout(printer.pageLayout());
    // At least 5 mm must remain each way: A5 is 148 mm wide, so side margins of 72 mm leave 4 and
    // are refused.
    if (chosen.printableRect().width() < 5 || chosen.printableRect().height() < 5) {
        ShowInfo(QStringLiteral("页边距太大, 页面上没有可打印的地方."));
        return false;
    }
    *page = chosen;
    return true;
}
