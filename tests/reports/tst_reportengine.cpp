// The report engine on its own: expressions and formats, pagination, the
// stored template form and its damage handling, pictures, bar codes and
// the exports.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/localzone.h"
#include "reports/engine/reportexport.h"
#include "reports/engine/reportformat.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/valueformat.h"

namespace {
// Builds a text object whose top edge sits at the top of its band. Positions and sizes are in
// millimetres, so text(40, 40, ...) covers 40 to 80 mm across, and the height is 6 mm unless
// given.
TRptObject text(double x, double w, const QString& t, double h = 6)
{
    TRptObject o;
    o.rect = QRectF(x, 0, w, h);
    o.text = t;
    return o;
}

// Takes the objects by value and moves them in, so a caller may pass a braced list and still use
// its own objects afterwards. Without dataSet the band is bound to no table, as page headers,
// footers and summaries are here.
TRptBand band(TBandKind kind, double height, std::vector<TRptObject> objects, const QString& dataSet = {})
{
    TRptBand b;
    b.kind = kind;
    b.height = height;
    b.dataSet = dataSet;
    b.objects = std::move(objects);
    return b;
}

// Houses with a district to group by, a price and a date.
TReportTable houses(int n)
{
    // The expected values in the tests are worked out from this pattern. Codes run from FY00001,
    // the price of row n is n times 1000.5, and the districts repeat as two rows of the first and
    // one of the second. The times are midnight, which prints as a bare date, and Photo is null.
    TReportTable t({"Code", "District", "Price", "BillTime", "Note", "Photo"});
    const QStringList districts = {"锦江区", "青羊区"};
    for (int i = 0; i < n; ++i)
        t.AddRow({QStringLiteral("FY%1").arg(i + 1, 5, 10, QLatin1Char('0')), districts[i % 3 < 2 ? 0 : 1],
                  1000.5 * (i + 1), QDateTime(QDate(2026, 1, 8), QTime(0, 0)), QStringLiteral("南北通透"), QVariant()});
    return t;
}

// Keeps the layout alive together with the document it owns. doc() returns a reference into the
// layout, so a Laid must outlive any reference taken from it; moving the Laid does not move the
// layout itself.
struct Laid {
    std::unique_ptr<TReportLayout> layout;
    const TReportDocument& doc() const { return layout->Document(); }
};

// Lays the template out completely. The sources hold pointers to the caller's tables, so those
// must still exist while this runs.
Laid lay(const TReportTemplate& t, std::vector<TReportLayout::Source> sources, TReportLayout::Variables vars = {})
{
    Laid l{std::make_unique<TReportLayout>(t, std::move(sources), std::move(vars))};
    // The clock has to be fixed before Run, since [Date] and [Time] are printed from it; the
    // expressions test expects exactly 2026-03-05 14:30:00.
    l.layout->SetNow(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)));
    l.layout->Run();
    return l;
}

// The printed texts of one page, in drawing order.
QStringList texts(const TReportDocument& doc, int page)
{
    // The text is asked from the document and not read from the op, because a page total becomes
    // known only after the op was placed.
    QStringList out;
    for (const TReportDocument::Op& op : doc.PageAt(page).ops)
        if (op.kind == TReportDocument::Op::Text)
            out << doc.PrintedText(op);
    return out;
}

QStringList allTexts(const TReportDocument& doc)
{
    // Joins the pages in order, so a test can compare the whole printed sequence without caring
    // where the pages break.
    QStringList out;
    for (int p = 0; p < doc.PageCount(); ++p)
        out << texts(doc, p);
    return out;
}

QByteArray png(int w, int h)
{
    // Makes a real, decodable picture of one colour. The fill is needed because a new QImage holds
    // uninitialised pixels, and the bytes would otherwise differ from run to run.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row of
// it. The tests share no members: each builds its own tables and template, lays them out and
// inspects the document, so they can run alone or in any order.
class TestReportEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expressions_data()
    {
        // The values in a row must follow the order and the types of these columns. An empty
        // problem means that the layout must report none at all.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("formatKind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("problem");
        // The format kind travels through the table as an int and is cast back to the enum by the
        // test.
        const int none = int(TFormatKind::None), number = int(TFormatKind::Number), date = int(TFormatKind::Date);
        QTest::newRow("field quoted") << "编号: [d0.\"Code\"]" << none << ""
                                      << "编号: FY00002"
                                      << "";
        QTest::newRow("field bare, case") << "[D0.code]" << none << ""
                                          << "FY00002"
                                          << "";
        QTest::newRow("money format") << "[d0.\"Price\"]" << number << ",0.00"
                                      << "2,001.00"
                                      << "";
        // The division comes before the format: 2001 / 10000 is 0.2001, which 0.0 rounds to 0.2,
        // and the characters after the pattern are printed as they stand.
        QTest::newRow("format with text") << "[d0.\"Price\"/10000]" << number << "0.0万元"
                                          << "0.2万元"
                                          << "";
        // Without a format a whole number prints no decimals, although the field holds a
        // floating-point value.
        QTest::newRow("plain number") << "[d0.\"Price\"]" << none << ""
                                      << "2001"
                                      << "";
        QTest::newRow("date default") << "[d0.\"BillTime\"]" << none << ""
                                      << "2026-01-08"
                                      << "";
        QTest::newRow("date format") << "[d0.\"BillTime\"]" << date << "yyyy年mm月dd日"
                                     << "2026年01月08日"
                                     << "";
        // Totals run over all three rows whichever row is current: 1000.5 + 2001 + 3001.5 = 6003.
        QTest::newRow("sum") << "[SUM(d0.\"Price\")]" << number << "#.00"
                             << "6003.00"
                             << "";
        QTest::newRow("count, avg, min, max")
            << "[COUNT(d0)] [AVG(d0.Price)] [MIN(d0.Price)] [MAX(d0.Price)]" << none << ""
            << "3 2001 1000.5 3001.5"
            << "";
        // Covers precedence, brackets, a leading minus, and a plus that joins as soon as one side
        // is text, so the count 3 lands between the two quoted parts.
        QTest::newRow("arithmetic and join") << "[1+2*3] [(1+2)*3] [-4/2] ['共'+COUNT(d0)+'套']" << none << ""
                                             << "7 9 -2 共3套"
                                             << "";
        QTest::newRow("variable bare") << "[u_Company]" << none << ""
                                       << "锦城置业"
                                       << "";
        QTest::newRow("variable of u") << "[u.\"u_Company\"]" << none << ""
                                       << "锦城置业"
                                       << "";
        // The u table of this test answers a field it lacks with the field's name, so Hello is
        // printed and no problem is noted. The same mistake on d0 is reported, as in the missing
        // field row.
        QTest::newRow("unknown field of u") << "[u.\"Hello\"]" << none << ""
                                            << "Hello"
                                            << "";
        // A caller's variable wins over a built-in name: Page prints the variable's text and not
        // the page number, while Date and Time, which the variables lack, fall through to the
        // built-ins.
        QTest::newRow("variable before builtin") << "[Page] [Date] [Time]" << none << ""
                                                 << "第一页 2026-03-05 14:30:00"
                                                 << "";
        QTest::newRow("unclosed bracket is text") << "a[b" << none << ""
                                                  << "a[b"
                                                  << "";
        // A failing expression prints nothing and the text around it stays. The angle brackets
        // make that visible, and the problem names what could not be found.
        QTest::newRow("missing field") << "<[d0.\"Nope\"]>" << none << ""
                                       << "<>"
                                       << "找不到 d0.\"Nope\"";
        QTest::newRow("missing data set") << "<[d9.\"Code\"]>" << none << ""
                                          << "<>"
                                          << "找不到 d9";
        QTest::newRow("missing name") << "<[Nobody]>" << none << ""
                                      << "<>"
                                      << "找不到 Nobody";
        QTest::newRow("bad expression") << "<[1 +]>" << none << ""
                                        << "<>"
                                        << "表达式有误 [1 +]";
    }
    void expressions()
    {
        QFETCH(QString, source);
        QFETCH(int, formatKind);
        QFETCH(QString, pattern);
        QFETCH(QString, printed);
        QFETCH(QString, problem);
        TReportTable d0 = houses(3);
        // Rows count from zero, so this makes the second house current: code FY00002, price 2001.
        d0.SetCurrentRow(1);
        // The user data set answers a field it does not have with its name.
        struct User : TReportTable {
            using TReportTable::TReportTable;
            // Returning true tells the caller that the field was answered, which keeps a misspelt
            // or unknown name of this table out of the problem list.
            bool AnswersUnknownField(const QString& name, QVariant* v) const override
            {
                *v = name;
                return true;
            }
        } u({"u_Company"});
        u.AddRow({QStringLiteral("锦城置业")});
        const QHash<QString, QString> vars{{"u_Company", "锦城置业"}, {"Page", "第一页"}};
        TReportTemplate t;
        TRptObject o = text(0, 180, source);
        o.formatKind = TFormatKind(formatKind);
        o.format = pattern;
        // A summary band is bound to no data set and prints once, so the expression is evaluated a
        // single time against the current row chosen above.
        t.bands.push_back(band(TBandKind::ReportSummary, 8, {o}));
        // Returning false for an unknown name lets the layout go on to its built-ins, which is how
        // Date and Time get their values and how Nobody ends up as a problem.
        const Laid l = lay(t, {{"d0", &d0}, {"u", &u}}, [&](const QString& name, QVariant* v) {
            if (!vars.contains(name))
                return false;
            *v = vars.value(name);
            return true;
        });
        QCOMPARE(texts(l.doc(), 0), QStringList{printed});
        // The whole list is compared, so an extra or repeated problem fails the row as much as a
        // missing one.
        QCOMPARE(l.doc().Problems(), problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    void valueFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        const int number = int(TFormatKind::Number), date = int(TFormatKind::Date), none = int(TFormatKind::None);
        // The comma groups by thousands and the two zeros fix two decimals, so .891 is rounded to
        // .89.
        QTest::newRow("grouping") << QVariant(1234567.891) << number << ",0.00"
                                  << "1,234,567.89";
        QTest::newRow("negative") << QVariant(-1234.5) << number << ",0.00"
                                  << "-1,234.50";
        // A # prints no digit where there is only a zero, so 0.5 loses its leading 0; with 0.00 it
        // would keep it.
        QTest::newRow("no integer digit") << QVariant(0.5) << number << "#.00"
                                          << ".50";
        QTest::newRow("whole") << QVariant(158.0) << number << "#"
                               << "158";
        QTest::newRow("optional decimals") << QVariant(2.5) << number << "0.##"
                                           << "2.5";
        // Text that reads as a number is formatted like one. Text that does not, as in the next
        // row, passes through unchanged, so a price may also be a word.
        QTest::newRow("number in text") << QVariant("12.5") << number << "0.00"
                                        << "12.50";
        QTest::newRow("not a number") << QVariant("面议") << number << "0.00"
                                      << "面议";
        QTest::newRow("date with time") << QVariant(QDateTime(QDate(2026, 1, 8), QTime(9, 5, 7))) << date
                                        << "yyyy-mm-dd hh:nn:ss"
                                        << "2026-01-08 09:05:07";
        // mm means the month except after hh, where it means minutes: at 09:05 in January this
        // must give 05 and not 01.
        QTest::newRow("hh:mm is minutes") << QVariant(QDateTime(QDate(2026, 1, 8), QTime(9, 5, 7))) << date << "hh:mm"
                                          << "09:05";
        QTest::newRow("date text") << QVariant("2026-01-08 00:00:00") << date << "yyyy/mm/dd"
                                   << "2026/01/08";
        // With no format the time is printed when it is not midnight. The date default row of the
        // expressions test shows the other case, where midnight is dropped.
        QTest::newRow("time kept") << QVariant(QDateTime(QDate(2026, 1, 8), QTime(9, 5, 7))) << none << ""
                                   << "2026-01-08 09:05:07";
        QTest::newRow("boolean") << QVariant(true) << none << ""
                                 << "是";
        QTest::newRow("blob") << QVariant(QByteArray("\x89PNG")) << none << ""
                              << "";
        // A null stays blank even under a number format and does not turn into 0.00.
        QTest::newRow("null") << QVariant() << number << ",0.00"
                              << "";
    }
    void valueFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(ValueFormat::Text(value, TFormatKind(kind), pattern), text);
    }

    // A long list: the page header on every page, rows never crossing the
    // page footer, [Page]/[TotalPages] right on every page, totals at the end.
    void listPaginates()
    {
        // 100 rows of 7 mm need 700 mm, more than two sheets of 297 mm can hold, so at least three
        // pages must come out whatever the headers and margins take.
        TReportTable d0 = houses(100);
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::ReportTitle, 12, {text(0, 100, "房源列表")}));
        t.bands.push_back(band(TBandKind::PageHeader, 8, {text(0, 40, "编号"), text(40, 40, "价格")}));
        t.bands.push_back(
            band(TBandKind::MasterData, 7, {text(0, 40, "[d0.\"Code\"]"), text(40, 40, "[d0.Price]")}, "d0"));
        t.bands.push_back(band(TBandKind::PageFooter, 8, {text(0, 60, "第[Page]页 共[TotalPages]页")}));
        t.bands.push_back(band(TBandKind::ReportSummary, 8, {text(0, 80, "合计 [COUNT(d0)] 套")}));
        const Laid l = lay(t, {{"d0", &d0}});
        const TReportDocument& doc = l.doc();
        const int pages = doc.PageCount();
        QVERIFY(pages >= 3);
        QStringList codes;
        // The lowest point a row may reach: the sheet height of 297 mm less the bottom margin of
        // 10 and the footer of 8 gives 279 mm, turned into document units.
        const double bottom = (297 - 10 - 8) * TReportDocument::Units;
        for (int p = 0; p < pages; ++p) {
            const QStringList ts = texts(doc, p);
            QCOMPARE(ts.count("房源列表"), p == 0 ? 1 : 0);
            QCOMPARE(ts.count("编号"), 1);
            // The footer is the last text drawn on a page, also on the last page, where the
            // summary comes before it.
            QCOMPARE(ts.last(), QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages));
            // pb.band is an index into the template's bands. Just the data rows are measured, as
            // the footer itself lies below the limit; the 0.1 allows for rounding to document
            // units.
            for (const TReportDocument::PlacedBand& pb : doc.PageAt(p).bands)
                if (t.bands[size_t(pb.band)].kind == TBandKind::MasterData)
                    QVERIFY2(pb.y + pb.h <= bottom + 0.1, qPrintable(QString::number(p)));
            for (const QString& s : ts)
                if (s.startsWith("FY"))
                    codes << s;
        }
        // The count together with the first and last code shows that no row was dropped or printed
        // twice at a page break.
        QCOMPARE(codes.size(), 100);
        QCOMPARE(codes.first(), QStringLiteral("FY00001"));
        QCOMPARE(codes.last(), QStringLiteral("FY00100"));
        QVERIFY(texts(doc, pages - 1).contains("合计 100 套"));
    }

    // [TotalPages] inside a larger expression is filled in from a second pass.
    void totalPagesInAnExpression()
    {
        TReportTable d0 = houses(60);
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::MasterData, 10, {text(0, 40, "[d0.Code]")}, "d0"));
        // The total is part of a calculation here, so it is needed as a number when the expression
        // is evaluated. With three pages the footers must read 2, 1 and 0.
        t.bands.push_back(band(TBandKind::PageFooter, 8, {text(0, 60, "还有[TotalPages-Page]页")}));
        const Laid l = lay(t, {{"d0", &d0}});
        const int pages = l.doc().PageCount();
        QVERIFY(pages >= 2);
        for (int p = 0; p < pages; ++p)
            QCOMPARE(texts(l.doc(), p).last(), QStringLiteral("还有%1页").arg(pages - p - 1));
    }

    // A memo taller than the space left goes on over the next pages, whole
    // lines only, each line once; without allowSplit the band moves whole.
    void longMemoStretchesAcrossPages_data()
    {
        QTest::addColumn<bool>("allowSplit");
        QTest::newRow("split") << true;
        QTest::newRow("kept together") << false;
    }
    void longMemoStretchesAcrossPages()
    {
        QFETCH(bool, allowSplit);
        // The lines are numbered so that one lost, repeated or out of order at the break shows up
        // in the final comparison.
        QStringList memo;
        for (int i = 1; i <= 45; ++i)
            memo << QStringLiteral("第%1行跟进记录").arg(i);
        TReportTable d0({"Code"});
        d0.AddRow({QStringLiteral("FY00001")});
        TReportTable d1({"Details"});
        // The lines are stored with CR LF but compared after splitting at LF alone, so the layout
        // must not leave a CR at the end of a printed line.
        d1.AddRow({memo.join("\r\n")});
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::PageHeader, 10, {text(0, 60, "页眉")}));
        // This tall band uses up the first page: header 10, band 230 and bottom margin 10 leave at
        // most 47 of 297 mm, too little for 45 lines but enough for some of them.
        t.bands.push_back(band(TBandKind::MasterData, 230, {text(0, 60, "[d0.Code]")}, "d0"));
        TRptObject m = text(0, 150, "[d1.Details]");
        // The object is just 6 mm high; stretch lets it, and the band with it, grow to the height
        // of the memo.
        m.stretch = true;
        m.wordWrap = true;
        m.frame = {true, true, true, true};
        TRptBand detail = band(TBandKind::DetailData, 6, {m}, "d1");
        detail.allowSplit = allowSplit;
        t.bands.push_back(detail);
        const Laid l = lay(t, {{"d0", &d0}, {"d1", &d1}});
        const TReportDocument& doc = l.doc();
        QStringList lines;
        QList<int> pagesWithLines;
        const double bottom = (297 - 10) * TReportDocument::Units;
        for (int p = 0; p < doc.PageCount(); ++p) {
            QCOMPARE(texts(doc, p).first(), QStringLiteral("页眉"));
            for (const TReportDocument::Op& op : doc.PageAt(p).ops) {
                // Passes over the header and the code, so that only the pieces of the memo are
                // checked below.
                if (!(op.flags & TReportDocument::Op::Lines))
                    continue;
                QVERIFY(op.y + op.h <= bottom + 0.1);
                const QStringList part = doc.PrintedText(op).split('\n');
                lines << part;
                pagesWithLines << p;
                // The page was appended just before, so the size is 1 for the first piece, which
                // must not be marked as continued, and larger for any later piece, which must be.
                QCOMPARE(bool(op.flags & TReportDocument::Op::Continued), pagesWithLines.size() > 1);
            }
        }
        QCOMPARE(lines, memo);
        if (allowSplit) {
            // Split, the memo fills the rest of the first page and ends on the second. Kept
            // together, it leaves the first page without a line of it and fits whole on the
            // second.
            QCOMPARE(pagesWithLines, (QList<int>{0, 1}));
        } else {
            QCOMPARE(pagesWithLines, QList<int>{1});
        }
    }

    void groupsTotalTheirRows()
    {
        TReportTable d0 = houses(6);  // 锦江区 x2, 青羊区, 锦江区 x2, 青羊区
        TReportTemplate t;
        TRptBand gh = band(TBandKind::GroupHeader, 8, {text(0, 60, "区域: [d0.District]")});
        // A group ends where this value changes from one row to the next. The rows are not sorted
        // by it, so the same district, coming back later, opens a new group with totals of its
        // own.
        gh.condition = "d0.District";
        t.bands.push_back(gh);
        t.bands.push_back(band(TBandKind::MasterData, 7, {text(0, 40, "[d0.Code]")}, "d0"));
        // The footer must still see the last row of the group that ends, not the row that starts
        // the next one, or it would print the wrong district. COUNT and SUM cover the group alone:
        // 1000.5 + 2001 = 3001.5 for the first.
        t.bands.push_back(
            band(TBandKind::GroupFooter, 8, {text(0, 80, "[d0.District] [COUNT(d0)]套 [SUM(d0.Price)]")}));
        // The same SUM covers the whole data set in the summary: 3001.5 + 3001.5 + 9004.5 + 6003 =
        // 21010.5.
        t.bands.push_back(band(TBandKind::ReportSummary, 8, {text(0, 80, "总计 [SUM(d0.Price)]")}));
        const Laid l = lay(t, {{"d0", &d0}});
        QCOMPARE(allTexts(l.doc()),
                 (QStringList{"区域: 锦江区", "FY00001", "FY00002", "锦江区 2套 3001.5", "区域: 青羊区", "FY00003",
                              "青羊区 1套 3001.5", "区域: 锦江区", "FY00004", "FY00005", "锦江区 2套 9004.5",
                              "区域: 青羊区", "FY00006", "青羊区 1套 6003", "总计 21010.5"}));
    }

    // The card of the current row: details of every data set after it.
    void currentRowWithDetails()
    {
        TReportTable d0 = houses(5);
        // Together with currentOnly below, this prints the fourth house alone; the other four rows
        // must not appear.
        d0.SetCurrentRow(3);
        TReportTable d2({"VizDate", "Details"});
        d2.AddRow({QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QStringLiteral("带客户看房")});
        d2.AddRow({QDateTime(QDate(2026, 2, 3), QTime(0, 0)), QStringLiteral("业主降价")});
        // Left without rows on purpose: the header bound to d3 must then not print either, so its
        // caption is absent from the expected texts.
        TReportTable d3({"ClientName"});
        TReportTemplate t;
        TRptBand m = band(TBandKind::MasterData, 8, {text(0, 60, "[d0.Code]")}, "d0");
        m.currentOnly = true;
        t.bands.push_back(m);
        t.bands.push_back(band(TBandKind::DataHeader, 8, {text(0, 60, "跟进记录")}, "d2"));
        // [Line] numbers the rows of the detail from 1.
        t.bands.push_back(
            band(TBandKind::DetailData, 6, {text(0, 30, "[Line]. [d2.VizDate]"), text(30, 60, "[d2.Details]")}, "d2"));
        t.bands.push_back(band(TBandKind::DataFooter, 6, {text(0, 60, "共[COUNT(d2)]次")}, "d2"));
        t.bands.push_back(band(TBandKind::DataHeader, 8, {text(0, 60, "成交记录")}, "d3"));
        t.bands.push_back(band(TBandKind::DetailData, 6, {text(0, 60, "[d3.ClientName]")}, "d3"));
        const Laid l = lay(t, {{"d0", &d0}, {"d2", &d2}, {"d3", &d3}});
        QCOMPARE(l.doc().PageCount(), 1);
        QCOMPARE(allTexts(l.doc()), (QStringList{"FY00004", "跟进记录", "1. 2026-02-01", "带客户看房", "2. 2026-02-03",
                                                 "业主降价", "共2次"}));
    }

    void startNewPagePerRow()
    {
        TReportTable d0 = houses(3);
        TReportTemplate t;
        TRptBand m = band(TBandKind::MasterData, 8, {text(0, 60, "[d0.Code]")}, "d0");
        // Three rows give exactly three pages: the first row must not push itself off the first
        // page and leave a blank one in front.
        m.startNewPage = true;
        t.bands.push_back(m);
        const Laid l = lay(t, {{"d0", &d0}});
        QCOMPARE(l.doc().PageCount(), 3);
        QCOMPARE(texts(l.doc(), 2), QStringList{"FY00003"});
    }

    void emptyTemplateIsOneBlankPage()
    {
        // The table has rows, but no band names it, so nothing of it is printed.
        TReportTable d0 = houses(3);
        const Laid l = lay(TReportTemplate(), {{"d0", &d0}});
        QCOMPARE(l.doc().PageCount(), 1);
        QVERIFY(l.doc().PageAt(0).ops.empty());
        QVERIFY(l.doc().Finished());
    }

    // The first page exists before the rest are laid out.
    void laysOutInSteps()
    {
        TReportTable d0 = houses(500);
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::MasterData, 7, {text(0, 40, "[d0.Code]")}, "d0"));
        t.bands.push_back(band(TBandKind::PageFooter, 8, {text(0, 60, "[Page]/[TotalPages]")}));
        // Built directly and not through lay(), which would run to the end and hide the
        // half-finished state tested here.
        TReportLayout layout(t, {{"d0", &d0}});
        // Step does a limited share of the work and returns true once the layout is complete, so
        // false is expected while rows are left.
        QVERIFY(!layout.Step(50));
        QVERIFY(layout.Document().PageCount() >= 2);
        QVERIFY(!layout.Document().Finished());
        // The footer is the last op of the page. Until the layout is finished the total is unknown
        // and prints as a question mark.
        QCOMPARE(layout.Document().PrintedText(layout.Document().PageAt(0).ops.back()), QStringLiteral("1/?"));
        while (!layout.Step(50)) {
        }
        const int pages = layout.Document().PageCount();
        // The same op is read again and now shows the total, so a page already displayed has to be
        // drawn anew after the layout finishes.
        QCOMPARE(layout.Document().PrintedText(layout.Document().PageAt(0).ops.back()),
                 QStringLiteral("1/%1").arg(pages));
    }

    void picturesAndBarcodes()
    {
        TReportTable d1({"Photo", "Subject"});
        // Three cases in three rows: a real picture, bytes that cannot be decoded, and null. The
        // subject beside them must print in all three.
        d1.AddRow({png(400, 300), QStringLiteral("客厅")});
        d1.AddRow({QByteArray("not a picture at all"), QStringLiteral("坏图")});
        d1.AddRow({QVariant(), QStringLiteral("无图")});
        TReportTable d0({"Code"});
        d0.AddRow({QStringLiteral("FY00001")});
        TReportTemplate t;
        TRptObject code;
        code.kind = TObjectKind::Barcode;
        code.rect = QRectF(0, 0, 50, 15);
        code.text = "[d0.Code]";
        // Copies the first object and changes the symbology; moveLeft shifts the rectangle and
        // keeps its width, so the three codes stand side by side.
        TRptObject qr = code;
        qr.barcode = TBarcodeKind::QrCode;
        qr.rect.moveLeft(60);
        TRptObject ean = code;
        ean.barcode = TBarcodeKind::Ean13;
        ean.rect.moveLeft(120);
        t.bands.push_back(band(TBandKind::MasterData, 20, {code, qr, ean}, "d0"));
        TRptObject pic;
        pic.kind = TObjectKind::Picture;
        pic.rect = QRectF(0, 0, 40, 30);
        pic.text = "[d1.Photo]";
        t.bands.push_back(band(TBandKind::DetailData, 32, {pic, text(50, 40, "[d1.Subject]")}, "d1"));
        const Laid l = lay(t, {{"d0", &d0}, {"d1", &d1}});
        int images = 0, barcodes = 0;
        for (const TReportDocument::Op& op : l.doc().PageAt(0).ops) {
            images += op.kind == TReportDocument::Op::Image;
            barcodes += op.kind == TReportDocument::Op::Barcode;
        }
        QCOMPARE(images, 1);    // the bytes that are no picture print nothing
        QCOMPARE(barcodes, 2);  // Code 128 and QR; "FY00001" is no EAN-13
        // The refused EAN-13 is the one problem noted; neither the undecodable picture nor the
        // null one adds to the list.
        QCOMPARE(l.doc().Problems().size(), 1);
        QVERIFY(l.doc().Problems().first().contains("EAN-13"));
        QCOMPARE(texts(l.doc(), 0), (QStringList{"客厅", "坏图", "无图"}));
        // Drawing draws bars: some dark pixels where the Code 128 symbol is.
        QImage page(420, 594, QImage::Format_RGB32);
        // The background must be painted first, as a new QImage is uninitialised and stray dark
        // pixels would be counted as bars.
        page.fill(Qt::white);
        QPainter p(&page);
        // The sheet of 210 by 297 mm is drawn at 2 pixels per millimetre. Pixel row 30 is
        // therefore 15 mm down, and columns 25 to 114 span 12.5 to 57 mm.
        l.doc().Render(p, 0, QRectF(0, 0, 420, 594));
        p.end();
        int dark = 0;
        for (int x = 25; x < 115; ++x)
            dark += qGray(page.pixel(x, 30)) < 128;
        QVERIFY(dark > 10);
    }

    void templateRoundTrip()
    {
        // The fields are set to distinctive values, with each object kind present and one band
        // left without objects, so that a field lost in writing or reading makes the comparison
        // fail.
        TReportTemplate t;
        t.page.paper = TPaperKind::Custom;
        t.page.size = QSizeF(240.5, 140);
        t.page.landscape = true;
        t.page.marginLeft = 12.5;
        t.fontFamily = "Noto Serif CJK SC";
        TRptObject a = text(1.25, 30, "编号[d0.\"Code\"]");
        a.font = {"宋体", 10.5, true, true, true};
        a.color = QColor(10, 20, 30);
        a.fill = QColor(200, 200, 200, 128);
        a.align = Qt::AlignRight | Qt::AlignBottom;
        a.wordWrap = a.stretch = true;
        a.frame = {true, false, true, false, 0.5, Qt::blue};
        a.formatKind = TFormatKind::Number;
        a.format = ",0.00";
        a.name = "Code1";
        TRptObject pic;
        pic.kind = TObjectKind::Picture;
        pic.picture = png(3, 2);
        TRptObject code;
        code.kind = TObjectKind::Barcode;
        code.barcode = TBarcodeKind::Ean13;
        code.showText = false;
        TRptObject line;
        line.kind = TObjectKind::Line;
        line.rect = QRectF(0, 5, 100, 0);
        TRptBand g = band(TBandKind::GroupHeader, 8, {a, pic, code, line});
        g.condition = "d0.District";
        g.repeatOnNewPage = true;
        TRptBand m = band(TBandKind::MasterData, 7.5, {text(0, 10, "x")}, "d1");
        m.currentOnly = m.startNewPage = m.allowSplit = true;
        TRptBand f = band(TBandKind::PageFooter, 5, {});
        f.printOnFirstPage = false;
        f.name = "页脚1";
        t.bands = {g, m, f};
        const QByteArray bytes = ReportFormat::Write(t);
        // The first line names the format and its version; the damage tests below cut and alter
        // it.
        QVERIFY(bytes.startsWith("agency-report-template 1\n"));
        TReportTemplate back;
        QString error;
        QVERIFY(ReportFormat::Read(bytes, &back, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(back == t);
        // Writing what was read must give identical bytes, so opening and saving an unchanged
        // template does not alter it.
        QCOMPARE(ReportFormat::Write(back), bytes);
    }

    void damagedTemplates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::MasterData, 7, {text(0, 40, "[d0.Code]")}, "d0"));
        // The rows below damage this text by replacing pieces of it, so they depend on its exact
        // spelling and spacing. If the writer's layout changes, a replacement finds nothing, the
        // template stays good and the row fails because Read succeeds.
        const QByteArray good = ReportFormat::Write(t);
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("first line only") << good.left(good.indexOf('\n') + 1);
        QTest::newRow("no first line") << good.mid(good.indexOf('\n') + 1);
        QTest::newRow("other program's file") << QByteArray("<?xml version=\"1.0\"?><TfrxReport/>");
        QTest::newRow("newer version") << QByteArray(good).replace("template 1", "template 2");
        // The length is given because the data starts with a zero byte, where the constructor
        // would otherwise stop and yield an empty array, which is a valid empty template.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10\n\x01", 5);
        QTest::newRow("unknown band") << QByteArray(good).replace("MasterData", "Nonsense");
        QTest::newRow("wrong type") << QByteArray(good).replace("\"height\": 7", "\"height\": \"7\"");
        QTest::newRow("negative size") << QByteArray(good).replace("\"w\": 40", "\"w\": -40");
        // The first and third margin add up to 400 mm, more than either side of the sheet. The
        // original list is moved to an extra key x, so the text still parses and the margins
        // themselves are what is refused.
        QTest::newRow("margins eat the page")
            << QByteArray(good).replace("\"margins\": [", "\"margins\": [200, 0, 200, 0],\"x\":[");
        QTest::newRow("bad colour") << QByteArray(good).replace("\"kind\": \"text\"",
                                                                "\"kind\": \"text\", \"color\": \"red\"");
        QTest::newRow("bad picture") << QByteArray(good).replace("\"kind\": \"text\"",
                                                                 "\"kind\": \"picture\", \"picture\": \"@@@\"");
    }
    void damagedTemplates()
    {
        QFETCH(QByteArray, bytes);
        TReportTemplate t;
        // The template starts with bands in it, so the test proves that a failed Read resets it to
        // the default and leaves nothing of its earlier content.
        t.bands.resize(2);
        QString error;
        QVERIFY(!ReportFormat::Read(bytes, &t, &error));
        // All kinds of damage give the same message, a newer version number included.
        QCOMPARE(error, QStringLiteral("报表模板已损坏,无法读取."));
        QVERIFY(t.IsEmpty());
        QVERIFY(t == TReportTemplate());
    }

    // No bytes at all count as a template that is still empty, not as damage. Read succeeds, drops
    // the bands already there and clears the old error text.
    void emptyBlobIsAnEmptyTemplate()
    {
        TReportTemplate t;
        t.bands.resize(1);
        QString error = "x";
        QVERIFY(ReportFormat::Read(QByteArray(), &t, &error));
        QVERIFY(t.IsEmpty());
        QVERIFY(error.isEmpty());
    }

    // The exported PDF carries the Chinese values as text, fonts embedded.
    void pdfHoldsChineseText()
    {
        TReportTable d0({"HouseName", "Address"});
        d0.AddRow({QStringLiteral("锦华苑"), QStringLiteral("锦华路一段66号")});
        d0.AddRow({QStringLiteral("望江名居"), QStringLiteral("望江路29号")});
        TReportTemplate t;
        t.bands.push_back(
            band(TBandKind::MasterData, 8, {text(0, 50, "[d0.HouseName]"), text(60, 80, "[d0.Address]")}, "d0"));
        const Laid l = lay(t, {{"d0", &d0}});
        QTemporaryDir dir;
        const QString file = dir.filePath("房源.pdf");
        QString error;
        QVERIFY2(ReportExport::Pdf(l.doc(), file, "房源列表", &error), qPrintable(error));
        QProcess p;
        // Needs the pdftotext and pdffonts programs on the path. If one cannot be started,
        // waitForFinished returns false and the test fails.
        p.start("pdftotext", {"-layout", file, "-"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* s : {"锦华苑", "锦华路一段66号", "望江名居", "望江路29号"})
            QVERIFY2(out.contains(QString::fromUtf8(s)), qPrintable(out));
        QProcess fonts;
        fonts.start("pdffonts", {file});
        QVERIFY(fonts.waitForFinished(60000));
        // The first two lines are the column titles and the rule under them. The emb column is
        // counted from the end of the row, because the type may contain a space: emb, sub, uni and
        // the two numbers of the object ID make it the fifth from last.
        const QStringList rows =
            QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!rows.isEmpty());
        for (const QString& row : rows)
            QVERIFY2(row.split(' ', Qt::SkipEmptyParts).value(row.split(' ', Qt::SkipEmptyParts).size() - 5) == "yes",
                     qPrintable(row));  // the "emb" column
        // A target that cannot be created must fail with a message that names the path.
        QVERIFY(!ReportExport::Pdf(l.doc(), "/nonexistent/dir/x.pdf", "x", &error));
        QVERIFY(error.contains("/nonexistent/dir/x.pdf"));
    }

    // Every export stops when its progress says so, and leaves no file.
    void exportsCanBeCancelled_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"pdf", "png", "xlsx", "rtf"})
            QTest::newRow(k) << k;
    }
    void exportsCanBeCancelled()
    {
        QFETCH(QString, kind);
        TReportTable d0 = houses(1200);
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::MasterData, 7, {text(0, 40, "[d0.Code]")}, "d0"));
        const Laid l = lay(t, {{"d0", &d0}});
        QVERIFY(l.doc().PageCount() > 2);
        QTemporaryDir dir;
        const QString file = dir.filePath("x." + kind);
        int calls = 0;
        // Lets the first call pass, with nothing done yet, and stops at the next, when one unit is
        // done. Exactly two calls are expected, so an export must not ask again after a refusal.
        const ReportExport::Progress stop = [&calls](int done, int total) {
            ++calls;
            return done < 1 && total > 0;
        };
        QString error;
        bool ok = true;
        if (kind == "pdf")
            ok = ReportExport::Pdf(l.doc(), file, "x", &error, stop);
        else if (kind == "png")
            ok = ReportExport::Images(l.doc(), file, "PNG", 30, nullptr, &error, stop);
        else if (kind == "xlsx")
            ok = ReportExport::Xlsx(l.doc(), file, &error, stop);
        else
            ok = ReportExport::Rtf(l.doc(), file, &error, stop);
        QVERIFY(!ok);
        QCOMPARE(error, ReportExport::Cancelled);
        QCOMPARE(calls, 2);
        // The folder must hold no file at all, so a partly written one under another name would
        // fail this too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void workbookAndDocumentExports()
    {
        TReportTable d0 = houses(3);
        TReportTemplate t;
        t.bands.push_back(band(TBandKind::PageHeader, 8, {text(0, 40, "编号"), text(40, 40, "价格(元)")}));
        // The price is placed before the code here although it stands to its right. The table must
        // order its columns by position and not by drawing order, or the values would end up under
        // the wrong header.
        t.bands.push_back(band(TBandKind::MasterData, 7, {text(40, 40, "[d0.Price]"), text(0, 40, "[d0.Code]")}, "d0"));
        const Laid l = lay(t, {{"d0", &d0}});
        const QList<ReportExport::Table> tables = ReportExport::Tables(l.doc());
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables[0].header, (QStringList{"编号", "价格(元)"}));
        QCOMPARE(tables[0].rows,
                 (QList<QStringList>{{"FY00001", "1000.5"}, {"FY00002", "2001"}, {"FY00003", "3001.5"}}));
        QTemporaryDir dir;
        QString error;
        const QString xlsx = dir.filePath("x.xlsx");
        QVERIFY2(ReportExport::Xlsx(l.doc(), xlsx, &error), qPrintable(error));
        QProcess unzip;
        // A workbook is a zip archive that keeps its cell texts in this entry; -p writes the entry
        // to standard output.
        unzip.start("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
        QVERIFY(unzip.waitForFinished(60000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY2(xml.contains("FY00002") && xml.contains("价格(元)"), qPrintable(xml.left(2000)));
        // The document keeps the page, and each text in a cell of its width.
        const QString rtf = dir.filePath("x.rtf");
        QVERIFY2(ReportExport::Rtf(l.doc(), rtf, &error), qPrintable(error));
        QFile f(rtf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray doc = f.readAll();
        QVERIFY(doc.startsWith("{\\rtf1"));
        // The A4 sheet in twips, 1440 to the inch: 210 mm is 11906 and 297 mm is 16838.
        QVERIFY(doc.contains("\\paperw11906\\paperh16838"));
        QVERIFY(doc.contains("FY00002"));
        // RTF writes a character outside ASCII as its decimal code followed by a substitute for
        // older readers: U+4EF7 becomes 20215 and then a question mark.
        QVERIFY(doc.contains("\\u20215?\\u26684?(\\u20803?)"));  // 价格(元)
        // The right edge of the first cell in twips: 40 / 25.4 * 1440 = 2267.7, rounded to 2268.
        QVERIFY(doc.contains("\\cellx2268"));                    // the 40 mm column
        QStringList written;
        QVERIFY(ReportExport::Images(l.doc(), dir.filePath("p.png"), "PNG", 96, &written, &error));
        // A single page is written under the very name that was asked for, with no page number
        // added.
        QCOMPARE(written, QStringList{dir.filePath("p.png")});
        QImage img(written.first());
        // A4 at 96 dots per inch, fractions cut off: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 =
        // 1122.5.
        QCOMPARE(img.size(), QSize(793, 1122));
    }
};

int main(int argc, char** argv)
{
    LocalZone::Pin();
    // Fonts and text drawing in Qt need a QGuiApplication; a QCoreApplication would not do for the
    // layout, the rendering and the exports.
    QGuiApplication app(argc, argv);
    TestReportEngine t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_reportengine.moc"
