/*
 * Shows a laid-out report page by page and sends it to a printer or an export file. The layout
 * runs in slices: enough for a first page at once, the rest from a zero-delay timer, so the window
 * stays usable while pages are added. Page moves and layout steps end in refresh, which brings the
 * page box, status line and view into step with the document. Printing and exporting first call
 * FinishLayout, because they need the final page count. Changing the page setup discards the
 * layout and starts another.
 */
#include "reports/previewfrm.h"

#include "core/filedialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "reports/engine/reportexport.h"
#include "reports/pagesetup.h"
#include "reports/reportfiles.h"

namespace {
// Master rows laid out between two looks at the event loop.
constexpr int kRowsPerStep = 400;
// Small steps bring the first page up soon; the larger step is for the background work after it.
constexpr int kFirstRows = 16;

}  // namespace

// Draws the current page on a grey desk.
class TPageView : public QWidget {
public:
    explicit TPageView(TPreviewFrm* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("PageView1"));
    }
    QSize sizeHint() const override { return pagePixels() + QSize(2 * kDesk, 2 * kDesk); }
    // Millimetres to screen pixels: at 96 dpi and zoom 1, A4 becomes 794 x 1123. Without a screen
    // 96 dpi is assumed.
    QSize pagePixels() const
    {
        const QSizeF mm = m_owner->Document().PageSizeMm();
        const double dpi = screen() ? screen()->logicalDotsPerInch() : 96;
        return (mm / 25.4 * dpi * m_owner->Zoom()).toSize();
    }
    static constexpr int kDesk = 16;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const QSize px = pagePixels();
        // Centred when the view is wider than the page, but never closer to the left edge than the
        // desk margin.
        const QRect paper(QPoint(std::max(kDesk, (width() - px.width()) / 2), kDesk), px);
        p.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(paper, Qt::white);
        m_owner->Document().Render(p, m_owner->CurrentPage(), QRectF(paper));
    }

private:
    TPreviewFrm* m_owner;
};

// The layout is created in the initialiser list because Document() reads through it. The sources
// and variables stay in members, since relayout passes them to every new layout.
TPreviewFrm::TPreviewFrm(const TReportTemplate& report, std::vector<TReportLayout::Source> sources,
                         TReportLayout::Variables variables, const QString& title, QWidget* parent)
    : QDialog(parent),
      m_report(report),
      m_sources(std::move(sources)),
      m_variables(std::move(variables)),
      m_title(title),
      m_layout(std::make_unique<TReportLayout>(m_report, m_sources, m_variables))
{
    setObjectName(QStringLiteral("PreviewFrm"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("预览") : QStringLiteral("预览 - %1").arg(title));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    // Menu and toolbar actions alike run their function through CommandRunner.
    auto command = [this](QAction* a, const std::function<void()>& fn) {
        connect(a, &QAction::triggered, this, [fn] { CommandRunner::run(fn); });
    };
    auto action = [&](const char* name, const QString& text, const std::function<void()>& fn) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        command(a, fn);
        return a;
    };
    action("actPrint1", QStringLiteral("打印..."), [this] { Print(); });
    action("actPageSetup1", QStringLiteral("页面设置..."), [this] { PageSetup(); });
    auto* exportMenu = new QMenu(this);
    auto exportItem = [&](const char* name, const QString& text, const std::function<void()>& fn) {
        QAction* a = exportMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        command(a, fn);
    };
    exportItem("actExportPdf1", QStringLiteral("PDF 文件..."), [this] { ExportPdf(); });
    exportItem("actExportXlsx1", QStringLiteral("Excel 工作簿..."), [this] { ExportXlsx(); });
    exportItem("actExportRtf1", QStringLiteral("Word/WPS 文档 (.rtf)..."), [this] { ExportRtf(); });
    exportItem("actExportPng1", QStringLiteral("PNG 图片..."), [this] { ExportPng(); });
    exportItem("actExportJpeg1", QStringLiteral("JPEG 图片..."), [this] { ExportJpeg(); });
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport1"));
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();
    action("actFirst1", QStringLiteral("首页"), [this] { SetPage(0); });
    action("actPrior1", QStringLiteral("上一页"), [this] { SetPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("spnPage1"));
    m_pageBox->setMinimum(1);
    // Without this, typing 12 would jump to page 1 before the second digit arrives.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    // The box counts from 1, m_page from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { SetPage(v - 1); });
    action("actNext1", QStringLiteral("下一页"), [this] { SetPage(m_page + 1); });
    // The last page is not known until the whole report is laid out.
    action("actLast1", QStringLiteral("末页"), [this] {
        FinishLayout();
        SetPage(Document().PageCount() - 1);
    });
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom1"));
    // Negative data marks a mode that follows the window: -1 fits the width, -2 the whole page.
    // Positive data is the zoom factor itself.
    m_zoomBox->addItem(QStringLiteral("页宽"), -1.0);
    m_zoomBox->addItem(QStringLiteral("整页"), -2.0);
    for (int percent : {50, 75, 100, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this] { applyZoomChoice(); });
    bar->addSeparator();
    action("actClose1", QStringLiteral("关闭"), [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The view stretches to fill the area; its minimum size, set from the page and zoom, is what
    // makes scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_view = new TPageView(this);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus1"));
    m_status->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_status);

    // Single shot with no delay: each step runs after pending events are handled, and layoutMore
    // starts the timer again while work remains.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { CommandRunner::run([this] { layoutMore(); }); });

    if (const QScreen* s = QApplication::primaryScreen())
        resize(s->availableGeometry().size() * 0.85);
    // Must come after the widgets are created, because it reaches refresh, which uses the page
    // box, status label and view.
    relayout();
    m_zoomBox->setCurrentIndex(0);
    // Index 0 is already current from the first addItem, so setting it emits no signal and the
    // zoom has to be applied here.
    applyZoomChoice();
}

TPreviewFrm::~TPreviewFrm() = default;

const TReportDocument& TPreviewFrm::Document() const
{
    return m_layout->Document();
}

bool TPreviewFrm::LayoutFinished() const
{
    return m_layout->Finished();
}

// Starts over from the current template. The timer is stopped first so that no step scheduled for
// the old layout is pending.
void TPreviewFrm::relayout()
{
    m_timer.stop();
    m_layout = std::make_unique<TReportLayout>(m_report, m_sources, m_variables);
    m_page = 0;
    layoutMore();
}

// A second page shows that the first is full, so the small steps run until two pages exist or the
// layout ends. A one-page report is therefore finished within the first call.
void TPreviewFrm::layoutMore()
{
    // Until the first page is whole, keep going in small steps without waiting.
    if (Document().PageCount() < 2)
        while (!m_layout->Step(kFirstRows) && Document().PageCount() < 2) {
        }
    else
        m_layout->Step(kRowsPerStep);
    if (!m_layout->Finished())
        m_timer.start();
    refresh();
}

// Completes the layout in one blocking run and keeps the current page. Calling it again after the
// end costs nothing, so callers need not check first.
void TPreviewFrm::FinishLayout()
{
    if (m_layout->Finished())
        return;
    m_timer.stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_layout->Run();
    QApplication::restoreOverrideCursor();
    refresh();
}

void TPreviewFrm::SetPage(int page)
{
    const int last = Document().PageCount() - 1;
    // Out-of-range requests stop at the nearest page, which lets the previous and next commands
    // pass m_page - 1 or + 1 unchecked. During layout the limit is the pages made so far. The
    // inner max keeps the upper bound from dropping below 0 when there are no pages.
    m_page = std::clamp(page, 0, std::max(0, last));
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Changes the scale without touching the zoom box, so the box keeps its chosen mode. The new
// minimum size makes the scroll area recompute its range.
void TPreviewFrm::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->setMinimumSize(m_view->sizeHint());
    m_view->updateGeometry();
    m_view->update();
}

void TPreviewFrm::applyZoomChoice()
{
    const double choice = m_zoomBox->currentData().toDouble();
    if (choice > 0) {
        SetZoom(choice);
        return;
    }
    const QSizeF mm = Document().PageSizeMm();
    const double dpi = m_view->screen() ? m_view->screen()->logicalDotsPerInch() : 96;
    // Room for the page with the vertical scroll bar a taller page brings.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Scroll bar space is reserved even when no bar shows, so a bar appearing does not make the
    // fitted page too wide. With 900 pixels of room, A4 at 96 dpi (about 794 pixels) gets a zoom
    // of about 1.13.
    const QSize room = m_scroll->size() - QSize(2 * TPageView::kDesk + bar + 4, 2 * TPageView::kDesk + 4);
    const double byWidth = room.width() / (mm.width() / 25.4 * dpi);
    const double byHeight = room.height() / (mm.height() / 25.4 * dpi);
    SetZoom(choice == -1.0 ? byWidth : std::min(byWidth, byHeight));
}

// Until the layout ends, the count is given as pages laid out so far. Layout problems and the last
// print or export message follow when present.
QString TPreviewFrm::StatusText() const
{
    const TReportDocument& doc = Document();
    QString s = doc.Finished()
                    ? QStringLiteral("第 %1 页 / 共 %2 页").arg(m_page + 1).arg(doc.PageCount())
                    : QStringLiteral("第 %1 页 / 已排 %2 页, 正在排版...").arg(m_page + 1).arg(doc.PageCount());
    if (!doc.Problems().isEmpty())
        s += QStringLiteral("    报表中有无法打印的内容: ") + doc.Problems().join(QStringLiteral("; "));
    if (!m_message.isEmpty())
        s += QStringLiteral("    ") + m_message;
    return s;
}

void TPreviewFrm::refresh()
{
    // Setting the box would otherwise emit valueChanged, which calls SetPage, re-enters refresh
    // and scrolls the view back to the top on every layout step.
    const QSignalBlocker block(m_pageBox);
    // The maximum goes first, or a page number above the old maximum would be cut down to it.
    m_pageBox->setMaximum(std::max(1, Document().PageCount()));
    m_pageBox->setValue(m_page + 1);
    m_status->setText(StatusText());
    m_view->setMinimumSize(m_view->sizeHint());
    m_view->update();
}

void TPreviewFrm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // "页宽" and "整页" follow the window's size, once its parts are laid out.
    if (m_zoomBox->currentData().toDouble() < 0)
        QTimer::singleShot(0, this, [this] { applyZoomChoice(); });
}

void TPreviewFrm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        SetPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        SetPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Plain Home goes on to the dialog; with Ctrl it opens the first page.
        if (event->modifiers() & Qt::ControlModifier) {
            SetPage(0);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

bool TPreviewFrm::Print()
{
    // The dialog's page range below needs the final count.
    FinishLayout();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    printer.setPageLayout(ReportPages::ToPageLayout(m_report.page));
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, Document().PageCount());
    if (ExecModal(&dialog) != QDialog::Accepted)
        return false;
    return PrintTo(printer);
}

// Prints to a printer that is already set up, a device or a file. Failures are reported in a
// message and return false; cancelling returns false with just a note in the status line.
bool TPreviewFrm::PrintTo(QPrinter& printer)
{
    FinishLayout();
    const QString who = printer.outputFileName().isEmpty() ? QStringLiteral("打印机 \"%1\"").arg(printer.printerName())
                                                           : printer.outputFileName();
    auto fail = [&](const QString& reason) {
        ShowInfo(QStringLiteral("打印失败: %1").arg(reason));
        return false;
    };
    // Full page puts the origin at the paper's corner. The document is drawn on the whole sheet
    // with its margins included, so the printer's own margins must not shift it.
    printer.setFullPage(true);
    if (!printer.outputFileName().isEmpty()) {
        // Opening the file first gives a precise reason when it cannot be written. It also creates
        // the file or empties an existing one, and closes it again before the painter starts.
        QFile probe(printer.outputFileName());
        if (!probe.open(QIODevice::WriteOnly))
            return fail(printer.outputFileName() + QStringLiteral(", ") + probe.errorString());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(who + QStringLiteral(" 无法开始打印, 打印机不可用或拒绝了打印任务."));
    const int pages = Document().PageCount();
    // The printer counts pages from 1 and uses 0 for no range. Pages 2 to 4 become 1 to 3 here,
    // and an end beyond the document is cut to the last page.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) - 1 : pages - 1;
    // The maximum is one past the last index, so the dialog does not reach it and reset itself
    // while the last page is still being drawn.
    QProgressDialog progress(QStringLiteral("正在打印..."), QStringLiteral("取消"), from, to + 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(800);
    bool first = true;
    for (int i = from; i <= to; ++i) {
        // For a modal progress dialog this also processes events, which is how a click on Cancel
        // gets noticed by the next test.
        progress.setValue(i);
        if (progress.wasCanceled()) {
            printer.abort();
            painter.end();
            m_message = QStringLiteral("打印已取消.");
            refresh();
            return false;
        }
        // Starting the painter already opened the first sheet, so a new one is requested before
        // each later page.
        if (!first && !printer.newPage()) {
            painter.end();
            return fail(who + QStringLiteral(" 在打印第 %1 页时出错.").arg(i + 1));
        }
        first = false;
        Document().Render(painter, i, printer.paperRect(QPrinter::DevicePixel));
    }
    progress.reset();
    painter.end();
    // Checked after the painter has ended, so errors raised while closing the job count too.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return fail(who + QStringLiteral(" 报告了错误, 打印没有完成."));
    m_message = QStringLiteral("已发送到%1.").arg(who);
    refresh();
    return true;
}

// Page breaks depend on the paper and margins, so the report is laid out again from page one. The
// zoom is reapplied because a fitted scale depends on the paper size.
bool TPreviewFrm::PageSetup()
{
    if (!ReportPages::Ask(this, &m_report.page))
        return false;
    relayout();
    applyZoomChoice();
    return true;
}

QString TPreviewFrm::suggestedName(const QString& suffix) const
{
    return (m_title.isEmpty() ? QStringLiteral("报表") : m_title) + QLatin1Char('.') + suffix;
}

// Common path of the export commands: ask for a file, finish the layout, then run the given writer
// with a progress dialog. The name is asked for first, so backing out costs no wait for the
// layout.
bool TPreviewFrm::exportTo(const QString& caption, const QString& filter, const QString& suffix, const Writer& write)
{
    const QString file = FileDialogs::ask({FileKind::Save, caption, {}, filter, suffix, suggestedName(suffix)});
    if (file.isEmpty())
        return false;
    FinishLayout();
    QString error;
    QProgressDialog progress(QStringLiteral("正在导出 %1 ...").arg(QFileInfo(file).fileName()), QStringLiteral("取消"),
                             0, Document().PageCount(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(800);
    // The callback takes its total from the writer, replacing the page count set above, and
    // returns false once Cancel is pressed.
    const bool ok = write(file, &error, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.reset();
    if (!ok) {
        // A cancelled export shows its own text without the failure prefix.
        ShowInfo(error == ReportExport::Cancelled ? error : QStringLiteral("导出失败: %1").arg(error));
        return false;
    }
    m_message = QStringLiteral("已导出到 %1").arg(QFileInfo(file).fileName());
    refresh();
    return true;
}

bool TPreviewFrm::ExportPdf()
{
    return exportTo(QStringLiteral("导出为 PDF 文件"), QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"),
                    [this](const QString& f, QString* e, const ReportExport::Progress& p) {
                        return ReportExport::Pdf(Document(), f, m_title, e, p);
                    });
}

bool TPreviewFrm::ExportPng()
{
    return exportTo(QStringLiteral("导出为 PNG 图片"), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png"),
                    [this](const QString& f, QString* e, const ReportExport::Progress& p) {
                        return ReportExport::Images(Document(), f, "PNG", 150, nullptr, e, p);
                    });
}

bool TPreviewFrm::ExportJpeg()
{
    return exportTo(QStringLiteral("导出为 JPEG 图片"), QStringLiteral("JPEG 图片 (*.jpg)"), QStringLiteral("jpg"),
                    [this](const QString& f, QString* e, const ReportExport::Progress& p) {
                        // The format is named "JPEG" for the writer, while the file suffix is
                        // "jpg".
                        return ReportExport::Images(Document(), f, "JPEG", 150, nullptr, e, p);
                    });
}

bool TPreviewFrm::ExportXlsx()
{
    return exportTo(QStringLiteral("导出为 Excel 工作簿"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
                    QStringLiteral("xlsx"), [this](const QString& f, QString* e, const ReportExport::Progress& p) {
                        return ReportExport::Xlsx(Document(), f, e, p);
                    });
}

bool TPreviewFrm::ExportRtf()
{
    return exportTo(QStringLiteral("导出为文档"), QStringLiteral("RTF 文档 (*.rtf)"), QStringLiteral("rtf"),
                    [this](const QString& f, QString* e, const ReportExport::Progress& p) {
                        return ReportExport::Rtf(Document(), f, e, p);
                    });
}
