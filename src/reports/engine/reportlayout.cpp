/*
 * Turns a report template and its data sets into pages of positioned drawing operations. A first
 * step prepares the objects and sorts the bands by role. Each master row is then placed with its
 * groups and details, and a closing step prints the last footers and the summaries. A flowing band
 * is measured, which also evaluates its texts, then fitted to the page, then written out as
 * operations. These steps share the current row of each data set, the vertical position on the
 * page and the band in scope, so all three must be right before a band is measured.
 */
#include "reports/engine/reportlayout.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "reports/engine/barcode.h"
#include "reports/engine/valueformat.h"

namespace {
// Factor from template lengths to layout units. Rectangles, band heights, margins and frame widths
// pass through it before they meet m_y or m_bottom.
constexpr float U = float(TReportDocument::Units);
constexpr float Pad = TReportDocument::TextPadding;
// Slack for float rounding, so a band that fills the page exactly is not pushed to the next one.
constexpr float Eps = 0.01f;
// Pictures are kept at no more than this resolution for their printed size.
constexpr double kPictureDpi = 300;

// The size is scaled by 254/72 and rounded: 10 becomes 35.28 and then 35. The floor of 1 is there
// because Qt accepts no pixel size of zero or less.
QFont makeFont(const TRptFont& f, const QString& defaultFamily)
{
    QFont font(f.family.isEmpty() ? defaultFamily : f.family);
    // Pixel sizes in layout units keep measuring and drawing on every device alike.
    font.setPixelSize(std::max(1, int(std::lround(f.size * 254.0 / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaped Latin runs use glyphs the PDF writer cannot map back to their
    // characters (the digits of "FY00028"); plain runs print the same.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Splits at the line breaks in the text first and wraps each paragraph on its own. Empty text
// still gives one empty line, so a stretched object has at least one line to place.
QStringList breakLines(const QString& text, const QFont& font, qreal width, bool wrap)
{
    QString t = text;
    // The pair goes first: replacing lone returns earlier would turn one "\r\n" into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        // An empty paragraph is kept as a line, so blank lines in the data keep their height.
        if (!wrap || para.isEmpty()) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Padding can leave a narrow object with no width or a negative one; the floor keeps
            // the line width positive.
            line.setLineWidth(std::max<qreal>(width, 1));
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return out;
}

// Lets a group condition be written with or without its outer brackets: " [a.b] " and "a.b" both
// give "a.b".
QString unbracketed(const QString& s)
{
    const QString t = s.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return t;
}
}  // namespace

// A template object prepared once and evaluated for each print. obj points into m_template, so the
// template's bands and objects must not change or move after compile().
struct TReportLayout::Compiled {
    int band = -1;
    // Index into the document's styles. Styles and compiled objects are added in pairs, so it is
    // also the object's index in m_objects.
    int style = -1;
    const TRptObject* obj = nullptr;
    ReportExpr::TCompiledText text;
    // Set when the text depends on nothing that changes; bandHeight() then takes constantText
    // instead of evaluating again.
    bool constant = false;
    QString constantText;
    bool totalPages = false;
};

// Working state of one object during one print of its band. A vector of these runs parallel to
// m_bandObjects for the band, so index k means the same object in both.
struct TReportLayout::Piece {
    QString text;
    QStringList lines;
    // Set for texts that may grow. The line fields below have a meaning for these alone, and these
    // alone can continue on another page.
    bool stretched = false;
    float height = 0;  // the whole object, all lines
    float lineHeight = 0;
    int from = 0;  // the lines of the piece being placed
    int count = 0;
    int next = 0;  // first line not placed yet
};

// Answers expressions from the live state of the layout, so a result depends on the moment of the
// call: the rows, page number and line number must be set first.
class TReportLayout::Eval : public ReportExpr::Context {
public:
    explicit Eval(TReportLayout& layout) : L(layout) {}

    QVariant FieldValue(int dataSet, int field) override
    {
        // A negative row means the data set has no current row; its fields then read as null.
        const int row = L.m_row[size_t(dataSet)];
        return row < 0 ? QVariant() : L.m_sources[size_t(dataSet)].data->Value(row, field);
    }

    QVariant BuiltinValue(ReportExpr::Builtin b) override
    {
        switch (b) {
        case ReportExpr::Builtin::Page:
            return L.m_pageNo;
        case ReportExpr::Builtin::TotalPages:
            // Stays 0 unless Step() ran a counting pass first.
            return L.m_knownTotal;
        case ReportExpr::Builtin::Date:
            return L.m_now.date();
        case ReportExpr::Builtin::Time:
            return L.m_now.time().toString(QStringLiteral("HH:mm:ss"));
        case ReportExpr::Builtin::Line:
            return L.m_line;
        }
        return {};
    }

    // Moves the data set's current row along while fn runs and puts it back at the end, so the
    // rest of the expression reads the row it started on. For the master data set the rows visited
    // depend on the band being printed.
    void ForEachRow(int dataSet, const std::function<void()>& fn) override
    {
        int& current = L.m_row[size_t(dataSet)];
        const int saved = current;
        auto visit = [&](int row) {
            current = row;
            fn();
        };
        // Master rows go through m_masterRows, which holds a single row when the master band
        // prints the current row alone. Other data sets are visited in full.
        if (dataSet == L.m_masterSet) {
            int from = 0, to = int(L.m_masterRows.size()) - 1;
            // With no band in scope the range is that of a summary: the whole master list.
            const TBandKind kind = L.m_scopeBand >= 0 ? L.m_template.bands[size_t(L.m_scopeBand)].kind
                                                      : TBandKind::ReportSummary;
            // The footer's position among the group footers is its group level. With a start of 4
            // and m_groupEnd of 6, the rows at 4, 5 and 6 are visited. A footer with no matching
            // group keeps the full range.
            if (kind == TBandKind::GroupFooter) {
                const auto it = std::find(L.m_groupFooters.begin(), L.m_groupFooters.end(), L.m_scopeBand);
                const size_t k = size_t(it - L.m_groupFooters.begin());
                if (k < L.m_groupStart.size()) {
                    from = L.m_groupStart[k];
                    to = L.m_groupEnd;
                }
            } else if (kind == TBandKind::PageFooter) {
                // Covers the master rows counted on this page. If there were none, the range ends
                // at -1 and the loop below does not run.
                from = L.m_pageFirst;
                to = L.m_pageFirst < 0 ? -1 : L.m_pageLast;
            }
            for (int i = std::max(0, from); i <= to; ++i)
                visit(L.m_masterRows[size_t(i)]);
        } else {
            const int n = L.m_sources[size_t(dataSet)].data->RowCount();
            for (int r = 0; r < n; ++r)
                visit(r);
        }
        current = saved;
    }

private:
    TReportLayout& L;
};

// The data pointers are borrowed and must stay valid until the layout is finished. Sources without
// data are dropped here, before any index into the list is formed, so later code can use data
// without a check. The clock is read once, so all pages carry the same time.
TReportLayout::TReportLayout(const TReportTemplate& report, std::vector<Source> sources, Variables variables)
    : m_template(report),
      m_sources(std::move(sources)),
      m_variables(std::move(variables)),
      m_doc(std::make_shared<TReportDocument>()),
      m_eval(std::make_unique<Eval>(*this)),
      m_now(QDateTime::currentDateTime())
{
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(), [](const Source& s) { return !s.data; }),
                    m_sources.end());
}

// Defined here because the unique_ptr to Eval and the vector of Compiled need their complete types
// to be destroyed.
TReportLayout::~TReportLayout() = default;

bool TReportLayout::Finished() const
{
    return m_phase == Phase::Done;
}

void TReportLayout::Run()
{
    while (!Step(1 << 30)) {
    }
}

// Keeps one copy of each message, since a bad value may come up again on row after row.
void TReportLayout::problem(const QString& text)
{
    if (!m_doc->m_problems.contains(text))
        m_doc->m_problems << text;
}

// Resolves names, prepares the objects and gives each band its role. Styles and problems are left
// in the current document, from which begin() copies them into each new one.
void TReportLayout::compile()
{
    QStringList problems;
    ReportExpr::Names names;
    // Names match without regard to case, and the first source with a name wins.
    names.dataSet = [this](const QString& name) {
        for (size_t i = 0; i < m_sources.size(); ++i)
            if (m_sources[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    // A field the data set does not have may still be answered with a fixed value. The index stays
    // negative then, and isConstant tells the two cases apart.
    names.field = [this](int ds, const QString& field, QVariant* constant, bool* isConstant) {
        const IReportData* data = m_sources[size_t(ds)].data;
        const int f = data->FindField(field);
        *isConstant = f < 0 && data->AnswersUnknownField(field, constant);
        return f;
    };
    names.variable = m_variables;
    names.missing = [&problems](const QString& what) {
        // Expressions that do not read come bracketed; names come bare.
        const QString text = what.startsWith(QLatin1Char('[')) ? QStringLiteral("表达式有误 %1").arg(what)
                                                               : QStringLiteral("找不到 %1").arg(what);
        if (!problems.contains(text))
            problems << text;
    };

    m_objects.clear();
    m_bandObjects.assign(m_template.bands.size(), {});
    std::vector<TReportDocument::Style> styles;
    for (size_t b = 0; b < m_template.bands.size(); ++b) {
        const TRptBand& band = m_template.bands[b];
        for (const TRptObject& obj : band.objects) {
            Compiled c;
            c.band = int(b);
            c.obj = &obj;
            c.style = int(styles.size());
            TReportDocument::Style s;
            s.kind = obj.kind;
            s.font = makeFont(obj.font, m_template.fontFamily);
            s.color = obj.color;
            s.fill = obj.fill;
            s.align = obj.align;
            s.wordWrap = obj.wordWrap;
            s.frame = obj.frame;
            s.frame.width = obj.frame.width * U;
            s.barcode = obj.barcode;
            s.showText = obj.showText;
            s.band = int(b);
            // Position of the object within its band, taken from its address in the band's own
            // vector. This is why obj must be a reference and not a copy.
            s.object = int(&obj - band.objects.data());
            styles.push_back(s);
            // A picture with embedded bytes needs no expression; without them its text is compiled
            // to supply the bytes for each print.
            if (obj.kind == TObjectKind::Text || obj.kind == TObjectKind::Barcode ||
                (obj.kind == TObjectKind::Picture && obj.picture.isEmpty())) {
                c.text.Compile(obj.text, names);
                c.totalPages = c.text.Uses(ReportExpr::Builtin::TotalPages);
                if (c.text.IsConstant()) {
                    c.constant = true;
                    c.constantText = c.text.Evaluate(*m_eval, [&obj](const QVariant& v) {
                        return ValueFormat::Text(v, obj.formatKind, obj.format);
                    });
                }
            }
            m_bandObjects[b].push_back(int(m_objects.size()));
            m_objects.push_back(std::move(c));
        }
    }
    // A [TotalPages] inside a larger expression needs the count before the
    // pages print: such reports are laid out twice.
    m_needsTotal = false;
    for (const Compiled& c : m_objects)
        if (c.totalPages && !c.constant) {
            // Plain marks are taken out and the rest is searched. "Page [Page] of [TotalPages]"
            // leaves nothing and needs one pass, while "[TotalPages-1]" still contains the name
            // and needs two.
            const QString probe = QString(c.obj->text).remove(QStringLiteral("[TotalPages]"), Qt::CaseInsensitive);
            if (probe.contains(QStringLiteral("TotalPages"), Qt::CaseInsensitive))
                m_needsTotal = true;
        }

    m_titles.clear();
    m_pageHeaders.clear();
    m_pageFooters.clear();
    m_summaries.clear();
    m_details.clear();
    m_groupHeaders.clear();
    m_groupFooters.clear();
    m_dataHeader.clear();
    m_dataFooter.clear();
    m_groupConditions.clear();
    m_master = -1;
    m_masterSet = -1;
    for (size_t b = 0; b < m_template.bands.size(); ++b) {
        const TRptBand& band = m_template.bands[b];
        const int ds = names.dataSet(band.dataSet);
        // A band whose data set cannot be found is reported and gets no role, so it does not
        // print.
        if (TReportTemplate::UsesDataSet(band.kind) && ds < 0) {
            names.missing(band.dataSet.isEmpty() ? QStringLiteral("数据区的数据集") : band.dataSet);
            continue;
        }
        switch (band.kind) {
        case TBandKind::ReportTitle:
            m_titles.push_back(int(b));
            break;
        case TBandKind::PageHeader:
            m_pageHeaders.push_back(int(b));
            break;
        case TBandKind::PageFooter:
            m_pageFooters.push_back(int(b));
            break;
        case TBandKind::ReportSummary:
            m_summaries.push_back(int(b));
            break;
        case TBandKind::MasterData:
            // The first master band drives the rows. Further ones are treated as detail bands and
            // print after it.
            if (m_master < 0) {
                m_master = int(b);
                m_masterSet = ds;
            } else {
                m_details.push_back({int(b), ds});
            }
            break;
        case TBandKind::DetailData:
            m_details.push_back({int(b), ds});
            break;
        case TBandKind::DataHeader:
            // One header for each data set: the first in template order wins, and the same holds
            // for footers below.
            if (!m_dataHeader.contains(ds))
                m_dataHeader.insert(ds, int(b));
            break;
        case TBandKind::DataFooter:
            if (!m_dataFooter.contains(ds))
                m_dataFooter.insert(ds, int(b));
            break;
        case TBandKind::GroupHeader: {
            QString error;
            auto node = ReportExpr::Compile(unbracketed(band.condition), names, &error);
            if (!node) {
                names.missing(QLatin1Char('[') + band.condition + QLatin1Char(']'));
                continue;
            }
            // Header and condition are added together, so one index k serves both as the group
            // level. Footers pair with the levels by their order in the template.
            m_groupHeaders.push_back(int(b));
            m_groupConditions.push_back(std::move(node));
            break;
        }
        case TBandKind::GroupFooter:
            m_groupFooters.push_back(int(b));
            break;
        }
    }
    // Groups group master rows only.
    if (m_master < 0) {
        m_groupHeaders.clear();
        m_groupConditions.clear();
        m_groupFooters.clear();
    }

    m_masterRows.clear();
    if (m_master >= 0) {
        const IReportData* data = m_sources[size_t(m_masterSet)].data;
        // Gives one row at most, and an empty list when the data set has no current row.
        if (m_template.bands[size_t(m_master)].currentOnly) {
            if (data->CurrentRow() >= 0)
                m_masterRows.push_back(data->CurrentRow());
        } else {
            m_masterRows.resize(size_t(data->RowCount()));
            for (size_t i = 0; i < m_masterRows.size(); ++i)
                m_masterRows[i] = int(i);
        }
    } else {
        m_masterRows.push_back(-1);  // one pass over the detail bands
    }

    m_doc->m_styles = std::move(styles);
    m_doc->m_problems = problems;
}

// Starts a pass from nothing; with a counting pass it runs twice. The document is replaced and not
// cleared, so one obtained before the first Step() is not the one that gets filled.
void TReportLayout::begin()
{
    auto doc = std::make_shared<TReportDocument>();
    doc->m_template = m_template;
    doc->m_styles = m_doc->m_styles;
    doc->m_problems = m_doc->m_problems;
    const QSizeF paper = m_template.page.printedSize();
    doc->m_pageSize = QSizeF(paper.width() * U, paper.height() * U);
    m_doc = std::move(doc);
    // Cached indexes point into the images of the document just dropped.
    m_imageCache.clear();
    m_row.assign(m_sources.size(), -1);
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_row[i] = m_sources[i].data->CurrentRow();
    m_groupValues.assign(m_groupHeaders.size(), QVariant());
    m_groupStart.assign(m_groupHeaders.size(), 0);
    m_next = 0;
    m_pageNo = 0;
    m_serial = 0;
    // Must be false before openPage(), which repeats group and data headers while rows are being
    // printed.
    m_inRows = false;
    m_scopeBand = -1;
    openPage();
    if (m_master >= 0) {
        m_inRows = true;
        if (m_dataHeader.contains(m_masterSet))
            printHeader(m_dataHeader.value(m_masterSet), m_master);
    }
}

// The first call also compiles and opens page one. The call that uses up the last master row
// finishes the document as well, so a report with no master rows is complete after one call.
bool TReportLayout::Step(int rows)
{
    if (m_phase == Phase::Done)
        return true;
    if (m_phase == Phase::Start) {
        compile();
        if (m_needsTotal) {
            // A complete layout whose document serves just for its page count; the begin() below
            // drops it. This makes the first call as long as the whole report, whatever the value
            // of rows.
            begin();
            while (m_next < int(m_masterRows.size()))
                processRow(m_next++);
            finish();
            m_knownTotal = m_doc->PageCount();
        }
        begin();
        m_phase = Phase::Rows;
    }
    for (int n = 0; n < rows && m_next < int(m_masterRows.size()); ++n)
        processRow(m_next++);
    if (m_next >= int(m_masterRows.size())) {
        finish();
        m_phase = Phase::Done;
    }
    return m_phase == Phase::Done;
}

// Places one entry of m_masterRows in a fixed order: footers of ended groups, headers of new
// groups, the master band, then the details. Step() has already advanced m_next past index when
// this runs.
void TReportLayout::processRow(int index)
{
    const int row = m_masterRows[size_t(index)];
    const TRptBand* master = m_master >= 0 ? &m_template.bands[size_t(m_master)] : nullptr;
    if (master && index > 0 && master->startNewPage)
        newPage();

    // Groups: the outermost changed level closes every inner group too.
    if (master) {
        const int previous = index > 0 ? m_masterRows[size_t(index - 1)] : -1;
        m_row[size_t(m_masterSet)] = row;
        // The number of levels stands for "nothing changed". Values are compared as formatted
        // text, and the first row opens all levels.
        size_t changed = m_groupConditions.size();
        std::vector<QVariant> values(m_groupConditions.size());
        for (size_t g = 0; g < m_groupConditions.size(); ++g) {
            values[g] = ReportExpr::Evaluate(*m_groupConditions[g], *m_eval);
            if (changed == m_groupConditions.size() &&
                (index == 0 || ValueFormat::Text(values[g]) != ValueFormat::Text(m_groupValues[g])))
                changed = g;
        }
        if (changed < m_groupConditions.size()) {
            if (index > 0) {
                // The footers belong to the rows before this one, so the previous row is made
                // current while they print. m_groupStart still holds the old starts, because it is
                // updated after this block.
                m_row[size_t(m_masterSet)] = previous;
                m_groupEnd = index - 1;
                // Innermost first: with three levels and a change at 1, the footers of 2 and then
                // 1 print. There may be fewer footers than levels.
                for (size_t k = m_groupConditions.size(); k-- > changed;)
                    if (k < m_groupFooters.size())
                        printFlow(m_groupFooters[k]);
                m_row[size_t(m_masterSet)] = row;
            }
            // Outermost first. The value and start of a level are stored before its header prints,
            // so aggregates and later comparisons see the new group.
            for (size_t k = changed; k < m_groupConditions.size(); ++k) {
                m_groupValues[k] = values[k];
                m_groupStart[k] = index;
                m_line = index + 1;
                printHeader(m_groupHeaders[k], m_master);
            }
        }
        m_line = index + 1;
        printFlow(m_master);
        // Counted after printing, because printFlow() may start a page and reset both indexes. A
        // row split over pages therefore counts on the page where it ends.
        if (m_pageFirst < 0)
            m_pageFirst = index;
        m_pageLast = index;
    }

    for (const auto& [band, ds] : m_details) {
        const IReportData* data = m_sources[size_t(ds)].data;
        // A further band over the master's data set prints the master row
        // again; a band marked so prints its data set's current row.
        std::vector<int> rows;
        if (ds == m_masterSet)
            rows.push_back(m_row[size_t(ds)]);
        else if (m_template.bands[size_t(band)].currentOnly)
            rows.push_back(data->CurrentRow());
        else
            for (int r = 0; r < data->RowCount(); ++r)
                rows.push_back(r);
        // Drops the -1 of a data set without a current row. With no rows left, neither the band
        // nor its data header and footer print.
        rows.erase(std::remove(rows.begin(), rows.end(), -1), rows.end());
        if (rows.empty())
            continue;
        const int saved = m_row[size_t(ds)];
        if (ds != m_masterSet && m_dataHeader.contains(ds))
            printHeader(m_dataHeader.value(ds), band);
        for (size_t i = 0; i < rows.size(); ++i) {
            m_row[size_t(ds)] = rows[i];
            // Detail lines count from 1 again under each master row; a band over the master's own
            // data set keeps the master's number.
            m_line = ds == m_masterSet ? index + 1 : int(i) + 1;
            printFlow(band);
        }
        // Printed before the saved row is restored, so its fields read the last detail row.
        if (ds != m_masterSet && m_dataFooter.contains(ds))
            printFlow(m_dataFooter.value(ds));
        m_row[size_t(ds)] = saved;
    }
    // The detail bands have changed the line number; group footers that follow should see the
    // master's.
    if (master)
        m_line = index + 1;
}

// Closes all open groups, innermost first, as no further row will do it. The last master row stays
// current, so the data footer and the summaries read their fields from it.
void TReportLayout::finish()
{
    if (m_master >= 0) {
        if (!m_masterRows.empty()) {
            m_row[size_t(m_masterSet)] = m_masterRows.back();
            m_groupEnd = int(m_masterRows.size()) - 1;
            for (size_t k = m_groupConditions.size(); k-- > 0;)
                if (k < m_groupFooters.size())
                    printFlow(m_groupFooters[k]);
        }
        // From here on a page break must not repeat group and data headers, as no rows follow
        // them.
        m_inRows = false;
        if (m_dataFooter.contains(m_masterSet))
            printFlow(m_dataFooter.value(m_masterSet));
    }
    for (int band : m_summaries)
        printFlow(band);
    closePage();
    m_doc->m_finished = true;
}

// Sets the room for flowing bands, then prints what stands at the top. Titles come before the page
// headers and appear on page one alone.
void TReportLayout::openPage()
{
    m_doc->m_pages.emplace_back();
    ++m_pageNo;
    const QRectF area = m_template.page.printableRect();
    m_y = float(area.top()) * U;
    // Reserves the design heights of the footers. closePage() builds the same sum; if the two
    // differed, rows could run into the footers.
    float footers = 0;
    for (int band : m_pageFooters) {
        const TRptBand& b = m_template.bands[size_t(band)];
        if (m_pageNo > 1 || b.printOnFirstPage)
            footers += float(b.height) * U;
    }
    // Footers taller than the page still leave one template unit of room, so m_bottom lies below
    // the top margin.
    m_bottom = std::max(m_y + U, float(area.bottom()) * U - footers);
    m_pageFirst = m_pageLast = -1;
    m_top = m_y;
    if (m_pageNo == 1)
        for (int band : m_titles)
            m_y += printFixed(band, m_y);
    for (int band : m_pageHeaders) {
        const TRptBand& b = m_template.bands[size_t(band)];
        if (m_pageNo > 1 || b.printOnFirstPage)
            m_y += printFixed(band, m_y);
    }
    // Repeated headers use printFixed() because printFlow() could ask for a new page and come back
    // here. With m_next at 0 no group has been opened yet, so there is no group header to repeat.
    if (m_pageNo > 1 && m_inRows) {
        for (size_t k = 0; k < m_groupHeaders.size(); ++k)
            if (m_template.bands[size_t(m_groupHeaders[k])].repeatOnNewPage && m_next > 0)
                m_y += printFixed(m_groupHeaders[k], m_y);
        if (m_dataHeader.contains(m_masterSet) &&
            m_template.bands[size_t(m_dataHeader.value(m_masterSet))].repeatOnNewPage)
            m_y += printFixed(m_dataHeader.value(m_masterSet), m_y);
    }
    // The end of the headers marks an empty page: m_y above this value means that flowing content
    // has been placed. The break decisions rely on it to avoid starting page after page.
    m_top = m_y;
}

// Stacks the footers so that the last one ends at the printable bottom. With a bottom of 287 and
// heights of 10 and 5, they start at 272 and 282.
void TReportLayout::closePage()
{
    float h = 0;
    for (int band : m_pageFooters) {
        const TRptBand& b = m_template.bands[size_t(band)];
        if (m_pageNo > 1 || b.printOnFirstPage)
            h += float(b.height) * U;
    }
    float y = float(m_template.page.printableRect().bottom()) * U - h;
    for (int band : m_pageFooters) {
        const TRptBand& b = m_template.bands[size_t(band)];
        if (m_pageNo > 1 || b.printOnFirstPage) {
            printFixed(band, y);
            y += float(b.height) * U;
        }
    }
}

// Closing comes first, because the footers still need the old page number and the range of master
// rows, which openPage() resets.
void TReportLayout::newPage()
{
    closePage();
    openPage();
}

// A band at a fixed place (titles, page headers and footers); returns its height.
float TReportLayout::printFixed(int band, float y)
{
    // A page break can happen in the middle of a flowing band. The scope of that band has to
    // return after the headers and footers have printed.
    const int savedScope = m_scopeBand;
    m_scopeBand = band;
    std::vector<Piece> pieces;
    const float h = bandHeight(band, pieces);
    emitBand(band, y, h, pieces, true, false);
    m_scopeBand = savedScope;
    return h;
}

// A header never ends a page alone: it goes with the first band it heads.
void TReportLayout::printHeader(int band, int next)
{
    std::vector<Piece> pieces;
    const int savedScope = m_scopeBand;
    m_scopeBand = band;
    const float h = bandHeight(band, pieces);
    m_scopeBand = savedScope;
    // The design height of the next band, without any stretching. With m_y at 1900, a header of
    // 60, a next band of 80 and m_bottom at 2000, the sum of 2040 moves the header to a new page.
    const float after = float(m_template.bands[size_t(next)].height) * U;
    if (m_y + h + after > m_bottom + Eps && m_y > m_top + Eps)
        newPage();
    printFlow(band);
}

// Takes one of three ways: the band fits here, it moves whole to a new page, or it is split. Each
// way leaves m_y below the band and restores the scope.
void TReportLayout::printFlow(int band)
{
    const int savedScope = m_scopeBand;
    m_scopeBand = band;
    const TRptBand& b = m_template.bands[size_t(band)];
    std::vector<Piece> pieces;
    const float h = bandHeight(band, pieces);
    const bool hasContent = m_y > m_top + Eps;
    if (m_y + h <= m_bottom + Eps) {
        emitBand(band, m_y, h, pieces, true, false);
        m_y += h;
        m_scopeBand = savedScope;
        return;
    }
    const bool canSplit = b.allowSplit &&
                          std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.stretched; });
    // On a page that is still empty a new one would offer no more room, so the band is placed even
    // if it runs past the bottom.
    if (!canSplit) {
        if (hasContent)
            newPage();
        emitBand(band, m_y, h, pieces, true, false);
        m_y += h;
        m_scopeBand = savedScope;
        return;
    }

    // Split: whole lines of the stretched texts go to each page; the other
    // objects print with the first piece.
    const std::vector<int>& objs = m_bandObjects[size_t(band)];
    bool first = true;
    bool fresh = !hasContent;
    // One turn for each page, apart from a restart. It ends because an unfinished text gives up at
    // least one line in a turn, and a restart sets fresh, which rules out a second one.
    for (;;) {
        const float avail = m_bottom - m_y;
        float fixedBottom = 0;
        if (first)
            for (size_t k = 0; k < objs.size(); ++k)
                if (!pieces[k].stretched) {
                    const QRectF& r = m_objects[size_t(objs[k])].obj->rect;
                    fixedBottom = std::max(fixedBottom, float(r.bottom()) * U);
                }
        // If the fixed objects do not fit and the page already has content, the whole band starts
        // again on a new page.
        bool restart = first && !fresh && fixedBottom > avail;
        bool done = true;
        float fragment = fixedBottom;
        for (size_t k = 0; k < objs.size() && !restart; ++k) {
            Piece& p = pieces[k];
            if (!p.stretched) {
                continue;
            }
            // A continued text starts at the top of the page's flow area, without its offset in
            // the band.
            const float top = first ? float(m_objects[size_t(objs[k])].obj->rect.top()) * U : 0;
            const int remaining = int(p.lines.size()) - p.next;
            // For instance, 300 available, a top of 20, padding of 5 and lines of 40 give 270 / 40
            // = 6.75, so 6 lines fit.
            int fit = int(std::floor((avail - top - 2 * Pad + Eps) / p.lineHeight));
            if (fit <= 0 && remaining > 0) {
                if (first && !fresh && p.next == 0) {
                    restart = true;
                    break;
                }
                fit = 1;  // a page that cannot hold one line still takes one
            }
            p.from = p.next;
            // A text that is already finished gets a count of 0, even when fit is negative.
            p.count = std::clamp(fit, 0, std::max(0, remaining));
            p.next += p.count;
            if (p.next < int(p.lines.size()))
                done = false;
            if (p.count > 0 || first)
                fragment = std::max(fragment, top + float(p.count) * p.lineHeight + 2 * Pad);
        }
        if (restart) {
            // Texts earlier in the loop may have moved on before a later one asked for the
            // restart.
            for (Piece& p : pieces)
                p.next = 0;
            newPage();
            fresh = true;
            continue;
        }
        // All lines fit, so the band takes its measured height as far as the page allows: content
        // of 250 in a band of 400 with 300 available gives 300.
        if (done && first)
            fragment = std::max(fragment, std::min(h, avail));
        emitBand(band, m_y, fragment, pieces, first, !first);
        m_y += fragment;
        if (done)
            break;
        newPage();
        first = false;
        fresh = true;
    }
    m_scopeBand = savedScope;
}

// Evaluates the band's texts into pieces and returns the height it needs, at least the design
// height. The results depend on m_scopeBand and the current rows, so callers set these first.
// emitBand() later prints the same pieces without evaluating their texts again.
float TReportLayout::bandHeight(int band, std::vector<Piece>& pieces)
{
    const TRptBand& b = m_template.bands[size_t(band)];
    float h = float(b.height) * U;
    const std::vector<int>& objs = m_bandObjects[size_t(band)];
    pieces.assign(objs.size(), Piece());
    for (size_t k = 0; k < objs.size(); ++k) {
        const Compiled& c = m_objects[size_t(objs[k])];
        Piece& p = pieces[k];
        if (c.obj->kind != TObjectKind::Text && c.obj->kind != TObjectKind::Barcode)
            continue;
        p.text = c.constant ? c.constantText : c.text.Evaluate(*m_eval, [&c](const QVariant& v) {
            return ValueFormat::Text(v, c.obj->formatKind, c.obj->format);
        });
        if (c.obj->kind != TObjectKind::Text || !c.obj->stretch)
            continue;
        const TReportDocument::Style& s = m_doc->m_styles[size_t(c.style)];
        const float width = float(c.obj->rect.width()) * U - 2 * Pad;
        p.lines = breakLines(p.text, s.font, width, c.obj->wordWrap);
        p.stretched = true;
        p.lineHeight = float(metrics(c.style).lineSpacing());
        // With a design height of 50, three lines of 40 and padding of 5, the text needs 130. If
        // it starts at 20, the band becomes at least 150 high.
        p.height = std::max(float(c.obj->rect.height()) * U, float(p.lines.size()) * p.lineHeight + 2 * Pad);
        // The window covers all lines by default; printFlow() narrows it when it splits the band.
        p.from = 0;
        p.count = int(p.lines.size());
        h = std::max(h, float(c.obj->rect.top()) * U + p.height);
    }
    return h;
}

// Appends the operations of a band to the last page and records which range of them belongs to it.
// Continued fragments keep the serial of the first, so they can be recognized as one band.
void TReportLayout::emitBand(int band, float y, float height, std::vector<Piece>& pieces, bool first, bool onlyStretch)
{
    TReportDocument::Page& page = m_doc->m_pages.back();
    TReportDocument::PlacedBand placed;
    placed.band = band;
    placed.serial = first ? ++m_serial : m_serial;
    placed.y = y;
    placed.h = height;
    placed.firstOp = quint32(page.ops.size());
    const std::vector<int>& objs = m_bandObjects[size_t(band)];
    for (size_t k = 0; k < objs.size(); ++k) {
        if (onlyStretch && (!pieces[k].stretched || pieces[k].count == 0))
            continue;
        emitObject(m_objects[size_t(objs[k])], y, &pieces[k], first);
    }
    // Taken from the list and not from the number of objects, since an unreadable picture or an
    // invalid barcode adds no operation.
    placed.opCount = quint32(page.ops.size()) - placed.firstOp;
    page.bands.push_back(placed);
}

void TReportLayout::emitObject(const Compiled& c, float top, Piece* piece, bool first)
{
    using Op = TReportDocument::Op;
    const TRptObject& obj = *c.obj;
    const float left = float(m_template.page.marginLeft) * U;
    Op op;
    op.style = c.style;
    op.x = left + float(obj.rect.x()) * U;
    op.y = top + (first ? float(obj.rect.y()) * U : 0);
    op.w = float(obj.rect.width()) * U;
    op.h = float(obj.rect.height()) * U;
    // Texts share one long string, and the operation keeps its offset and length. Appending is
    // thus the one change to m_text that leaves earlier operations valid.
    auto store = [this, &op](const QString& text) {
        op.text = quint32(m_doc->m_text.size());
        op.length = quint32(text.size());
        m_doc->m_text += text;
    };
    switch (obj.kind) {
    case TObjectKind::Text: {
        op.kind = Op::Text;
        if (piece->stretched) {
            op.flags |= Op::Lines;
            if (!first)
                op.flags |= Op::Continued;
            // An unsplit text keeps its full height, which may exceed that of its lines; a
            // fragment is just as high as the lines it carries.
            const bool whole = first && piece->from == 0 && piece->count == int(piece->lines.size());
            op.h = whole ? piece->height : float(piece->count) * piece->lineHeight + 2 * Pad;
            store(piece->lines.mid(piece->from, piece->count).join(QLatin1Char('\n')));
        } else {
            store(piece->text);
            // Most cells hold one short line: measured once here, they draw
            // without a clip on every device.
            const QFontMetricsF& fm = metrics(c.style);
            if (!c.totalPages && !piece->text.contains(QLatin1Char('\n')) && fm.height() <= op.h &&
                fm.horizontalAdvance(piece->text) <= op.w - 2 * Pad)
                op.flags |= Op::Fits;
        }
        // The search starts at this object's own text, which is the end of the string, so marks of
        // earlier objects do not count.
        if (c.totalPages && m_doc->m_text.indexOf(QChar(ReportExpr::TCompiledText::Marker), qsizetype(op.text)) >= 0)
            op.flags |= Op::TotalPages;
        break;
    }
    case TObjectKind::Barcode: {
        QString error;
        // An invalid value leaves the place empty and is reported; empty text is skipped without a
        // message.
        if (!Barcode::Check(obj.barcode, piece->text, &error)) {
            if (!piece->text.isEmpty())
                problem(error);
            return;
        }
        op.kind = Op::Barcode;
        store(piece->text);
        break;
    }
    case TObjectKind::Picture: {
        // Embedded bytes take precedence; otherwise the expression supplies them for the current
        // row.
        QByteArray bytes = obj.picture;
        if (bytes.isEmpty())
            bytes = c.text.EvaluateSingle(*m_eval).toByteArray();
        const int index = bytes.isEmpty() ? -1 : imageIndex(bytes, obj.rect.size());
        if (index < 0)
            return;  // no picture, or bytes that are not one: the place stays empty
        op.kind = Op::Image;
        // For images this field holds the index into the document's images, not a text offset.
        op.text = quint32(index);
        break;
    }
    case TObjectKind::Line:
        op.kind = Op::Line;
        break;
    case TObjectKind::Rect:
        op.kind = Op::Rect;
        break;
    }
    m_doc->m_pages.back().ops.push_back(op);
}

// Builds the metrics of a style on first use. The number of styles is fixed after compile(), so
// the vector does not grow again and returned references stay valid.
const QFontMetricsF& TReportLayout::metrics(int style)
{
    if (m_metrics.size() < m_doc->m_styles.size())
        m_metrics.resize(m_doc->m_styles.size());
    std::optional<QFontMetricsF>& m = m_metrics[size_t(style)];
    if (!m)
        m.emplace(m_doc->m_styles[size_t(style)].font);
    return *m;
}

// Returns the index of the decoded picture in the document, or -1 if the bytes cannot be read.
// Equal bytes at the same target size share one image.
int TReportLayout::imageIndex(const QByteArray& bytes, const QSizeF& mm)
{
    // A width of 50.8 mm is 2 inches and gives 600 pixels.
    const QSize target(std::max(1, int(mm.width() / 25.4 * kPictureDpi)),
                       std::max(1, int(mm.height() / 25.4 * kPictureDpi)));
    QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // The size is part of the key because the same picture printed larger needs more pixels.
    key += QByteArray::number(target.width()) + 'x' + QByteArray::number(target.height());
    if (const auto it = m_imageCache.constFind(key); it != m_imageCache.constEnd())
        return it.value();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    int index = -1;
    if (reader.canRead()) {
        const QSize size = reader.size();
        // Pictures are reduced but not enlarged. A very thin one could round to nothing: 6000 x 2
        // into 600 x 600 gives 600 x 0, which is raised to 600 x 1.
        if (size.isValid() && (size.width() > target.width() || size.height() > target.height()))
            reader.setScaledSize(size.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        const QImage image = reader.read();
        if (!image.isNull()) {
            index = int(m_doc->m_images.size());
            m_doc->m_images.push_back(image);
        }
    }
    // Failures are stored too, so unreadable bytes that come up again are not decoded again.
    m_imageCache.insert(key, index);
    return index;
}
