/*
 * Times the report engine against plain Qt drawing of the same strings. Run parses the template,
 * lays the list out once untimed, and takes from that document the page count, the page size and
 * the text cells that the yardsticks draw. Each measurement then adds a row holding its own
 * figure, the yardstick's figure, a goal and a note, and FormatTable turns the rows into text. The
 * first layout has to stay alive throughout, because the drawing, memory and PDF steps all read
 * its styles and pages.
 */
#include "bench/reportbench.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "reports/engine/reportexport.h"
#include "reports/engine/reportformat.h"
#include "reports/engine/reportlayout.h"

namespace {
using Clock = QElapsedTimer;

// One printed text. The style is an index into the document the cell came from, so cells must be
// drawn with that same document.
struct Cell {
    QRectF rect;  // units
    int style;
    QString text;
};

const TReportLayout::Variables kVariables = [](const QString& name, QVariant* v) {
    // Built on the first lookup and then reused, so later layouts don't pay for filling the hash.
    static const QHash<QString, QString> values{
        {"u_Company", "锦城置业顾问有限公司"},  {"u_Tel", "028-86661234"}, {"u_Fax", " "},
        {"u_Address", "成都市锦江区春熙路1号"}, {"u_Zip", "610000"},       {"u_Operator", "sa"}};
    // An unknown name returns false and leaves *v untouched.
    if (!values.contains(name))
        return false;
    *v = values.value(name);
    return true;
};

// The yardstick's page grid: every printed text with its box and font, per page.
std::vector<std::vector<Cell>> cellsOf(const TReportDocument& doc)
{
    // Sized up front so that the index is the page number; a page without text keeps an empty
    // entry and the yardstick still produces that page.
    std::vector<std::vector<Cell>> pages(size_t(doc.PageCount()));
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const TReportDocument::Op& op : doc.PageAt(p).ops)
            if (op.kind == TReportDocument::Op::Text)
                pages[size_t(p)].push_back({op.rect(), op.style, doc.PrintedText(op)});
    // PrintedText has been resolved for every cell by now, so its cost stays out of the
    // yardstick's time.
    return pages;
}

// Drawing the strings alone: the same fonts, boxes and alignment, no engine.
void drawCells(QPainter& p, const TReportDocument& doc, const std::vector<Cell>& cells)
{
    // Boxes are in report units, so the caller must have scaled the painter to them first.
    for (const Cell& c : cells) {
        const TReportDocument::Style& s = doc.StyleAt(c.style);
        p.setFont(s.font);
        p.setPen(s.color);
        p.drawText(c.rect, int(s.align), c.text);
    }
}

// Runs fn the given number of times and returns the shortest run in milliseconds, which keeps
// chance delays out of the figure. With rounds below 1 fn is not run and the result is 1e300.
template <class F>
double best(int rounds, F&& fn)
{
    double ms = 1e300;
    for (int i = 0; i < rounds; ++i) {
        Clock t;
        t.start();
        fn();
        // Nanoseconds to milliseconds with the fraction kept: 2,500,000 ns gives 2.5.
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}
}  // namespace

ReportBench::Result ReportBench::Run(const TReportTable& houses, const QByteArray& templateBytes, const Config& c)
{
    Result out;
    TReportTemplate t;
    QString error;
    // A template that reads without error but is empty also ends here, with a message of its own,
    // so a failed start always leaves out.error filled and no rows.
    if (!ReportFormat::Read(templateBytes, &t, &error) || t.IsEmpty()) {
        out.error = error.isEmpty() ? QStringLiteral("empty template") : error;
        return out;
    }
    auto log = [&c](const QString& s) {
        if (c.log)
            c.log(s);
    };
    // The source holds a pointer to the caller's table, not a copy, so houses must outlive every
    // layout made below.
    const std::vector<TReportLayout::Source> sources{{QStringLiteral("d0"), &houses}};
    // At least one round, or the 1e300 starting values would end up in the rows.
    const int rounds = std::max(1, c.rounds);

    // One layout to learn the pages and the strings the yardstick draws.
    auto layout = std::make_unique<TReportLayout>(t, sources, kVariables);
    layout->Run();
    out.pages = layout->Document().PageCount();
    const auto cells = cellsOf(layout->Document());
    const QSizeF pageUnits = layout->Document().PageSize();
    log(QStringLiteral("%1 pages").arg(out.pages));

    // 1: the whole layout against drawing its strings on page images.
    QImage page((pageUnits / TReportDocument::Units / 25.4 * 96).toSize(), QImage::Format_RGB32);
    // Layout and drawing take turns, one run each per round, so a slow spell of the machine tends
    // to hit both sides instead of just one.
    double lay = 1e300, draw = 1e300;
    for (int i = 0; i < rounds; ++i) {
        lay = std::min(lay, best(1, [&] {
                           TReportLayout l(t, sources, kVariables);
                           l.Run();
                       }));
        draw = std::min(draw, best(1, [&] {
                            for (const auto& cellsOfPage : cells) {
                                page.fill(Qt::white);
                                QPainter p(&page);
                                // Maps report units to pixels from the image's real size, which
                                // was rounded: a width of 210 mm at 96 dpi is 793.7 and becomes
                                // 794 pixels.
                                p.scale(page.width() / pageUnits.width(), page.height() / pageUnits.height());
                                drawCells(p, layout->Document(), cellsOfPage);
                            }
                        }));
    }
    out.rows << Row{
        QStringLiteral("9 report layout, whole list"), QStringLiteral("drawText of its strings, 96 dpi"), lay, draw, 2,
        QStringLiteral("%1 pages").arg(out.pages)};
    log(QStringLiteral("layout %1 ms, yardstick %2 ms").arg(lay).arg(draw));

    // 2: the first page ready for the preview against the whole layout.
    const double first = best(rounds, [&] {
        TReportLayout l(t, sources, kVariables);
        // Stops as soon as a second page exists, since page one is then filled; a report of a
        // single page stops when Step reports the end.
        while (!l.Step(16) && l.Document().PageCount() < 2) {
        }
    });
    // The yardstick is lay from the first measurement, so that one has to run before this.
    out.rows << Row{QStringLiteral("9 report first page in the preview"),
                    QStringLiteral("the whole layout"),
                    first,
                    lay,
                    0.05,
                    QString()};

    // 3: memory of the laid-out pages, per page at two list sizes.
    const double perPage = double(layout->Document().MemoryUsage()) / std::max(1, out.pages);
    // Must stay alive until small has been run and measured, as its source points here.
    TReportTable tenth;
    {
        QStringList fields;
        for (int f = 0; f < houses.FieldCount(); ++f)
            fields << houses.FieldName(f);
        tenth.SetFields(fields);
        // Whole-number division: 1005 houses give 100 rows, and fewer than ten give an empty
        // table.
        for (int r = 0; r < houses.RowCount() / 10; ++r) {
            std::vector<QVariant> row;
            for (int f = 0; f < houses.FieldCount(); ++f)
                row.push_back(houses.Value(r, f));
            tenth.AddRow(std::move(row));
        }
    }
    TReportLayout small(t, {{QStringLiteral("d0"), &tenth}}, kVariables);
    small.Run();
    // The floor of 1 avoids dividing by zero when the layout has no pages.
    const double perPageSmall = double(small.Document().MemoryUsage()) / std::max(1, small.Document().PageCount());
    out.rows << Row{QStringLiteral("9 report memory per page, whole list"),
                    QStringLiteral("the same, a tenth of the list"),
                    perPage,
                    perPageSmall,
                    1.2,
                    QStringLiteral("%1 bytes a page").arg(qRound(perPage))};

    // 4: the PDF export against drawing the same strings into a PDF.
    if (c.pdf) {
        // Deletes both PDFs when it goes out of scope, so the file size has to be read inside this
        // block.
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("report.pdf"));
        const QString theirs = dir.filePath(QStringLiteral("yardstick.pdf"));
        double pdf = 1e300, raw = 1e300;
        for (int i = 0; i < rounds; ++i) {
            pdf = std::min(pdf, best(1, [&] {
                               QString e;
                               // A failure is passed on through out.error while the rows are still
                               // returned, so callers should look at error even when there are
                               // results.
                               if (!ReportExport::Pdf(layout->Document(), ours, QStringLiteral("房源列表"), &e))
                                   out.error = e;
                           }));
            raw = std::min(raw, best(1, [&] {
                               QPdfWriter w(theirs);
                               w.setResolution(600);
                               w.setPageSize(QPageSize(layout->Document().PageSizeMm(), QPageSize::Millimeter));
                               w.setPageMargins(QMarginsF(0, 0, 0, 0));
                               // Declared after the writer and so destroyed before it, which ends
                               // the painting and finishes the PDF within the timed run.
                               QPainter p(&w);
                               // Dots per report unit: 600 / 25.4 is about 23.6 dots per
                               // millimetre, divided by the units in a millimetre.
                               const double scale = 600 / 25.4 / TReportDocument::Units;
                               for (size_t pg = 0; pg < cells.size(); ++pg) {
                                   // The writer already starts on its first page; calling newPage
                                   // there too would put a blank page in front.
                                   if (pg > 0)
                                       w.newPage();
                                   // Without save and restore the scale of each page would
                                   // multiply onto that of the page before.
                                   p.save();
                                   p.scale(scale, scale);
                                   drawCells(p, layout->Document(), cells[pg]);
                                   p.restore();
                               }
                           }));
        }
        // The goal of 0 means none is set, and FormatTable prints it as a dash.
        out.rows << Row{QStringLiteral("9 report to PDF, whole list"),
                        QStringLiteral("drawText of its strings to PDF"),
                        pdf,
                        raw,
                        0,
                        QStringLiteral("%1 MB").arg(QFileInfo(ours).size() / 1e6, 0, 'f', 1)};
        log(QStringLiteral("pdf %1 ms, yardstick %2 ms").arg(pdf).arg(raw));
    }
    return out;
}

QString ReportBench::FormatTable(const Result& result, int houses)
{
    QString out = QStringLiteral("report benchmark: %1 houses, %2 pages; ratios, best of the rounds\n")
                      .arg(houses)
                      .arg(result.pages);
    out += QStringLiteral("%1 %2 %3  %4  %5\n")
               .arg(QStringLiteral("measurement"), -40)
               .arg(QStringLiteral("yardstick"), -34)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("goal"), -7)
               .arg(QStringLiteral("note"));
    for (const Row& r : result.rows) {
        // A met goal gets a space where a missed one gets "!", so the digits stay lined up: "1.50
        // " above "2.30!".
        const QString ratio = QString::number(r.ratio(), 'f', 2) +
                              (r.met() ? QStringLiteral(" ") : QStringLiteral("!"));
        const QString goal = r.goal > 0 ? QStringLiteral("<= %1").arg(r.goal) : QStringLiteral("-");
        out += QStringLiteral("%1 %2 %3  %4  %5\n")
                   .arg(r.item, -40)
                   .arg(r.against, -34)
                   .arg(ratio, 7)
                   .arg(goal, -7)
                   .arg(r.note);
    }
    out += QStringLiteral("(! marks a ratio that misses its goal)\n");
    return out;
}
