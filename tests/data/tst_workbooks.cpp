// The workbook readers of the import: .xls and .xlsx cells of every kind,
// several sheets, the table rules, CSV encodings and quoting, the export's
// own files read back, the reasons given for files that cannot be read,
// and the shipped samples' headers.
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

#include "core/dataset.h"
#include "core/errors.h"
#include "data/clientset.h"
#include "data/csvreader.h"
#include "data/dataexport.h"
#include "data/dataimport.h"
#include "data/houseset.h"
#include "data/xlsxreader.h"
#include "data/xmlscanner.h"

namespace {
// Feeds workbooks to the readers and compares the column names and rows that come back. The input
// is a fixture file, bytes in memory, a file just written by the export, or an .xlsx zipped
// together here. A reader is opened first and then asked for a sheet by index; the resulting table
// keeps its header apart from its rows. Refusals arrive as AgencyError, which two helpers turn
// into text so that a reason can be compared like any other value. The format classifier and the
// XML scanner are also tested directly, without a workbook around them.
QString fixture(const QString& name)
{
    return QStringLiteral(AGENCY_TEST_WORKBOOKS "/") + name;
}

// The table is returned by value, so it can be used after the reader is gone.
TSheetTable sheetOf(const QString& path, int index = 0)
{
    auto reader = TWorkbookReader::Open(path);
    return reader->ReadSheet(index);
}

// Takes raw bytes rather than a string, so that recognising the encoding is part of what is
// tested.
TSheetTable csv(const QByteArray& bytes)
{
    return TCsvReader::FromBytes(bytes, QStringLiteral("t"))->ReadSheet(0);
}

// A refused workbook's message.
QString refusal(const QString& path)
{
    // Opening and reading are both inside the try, as a file may open and be refused only when one
    // of its sheets is read. Empty text means that nothing was refused; any other kind of
    // exception passes through and fails the test.
    try {
        auto reader = TWorkbookReader::Open(path);
        for (int i = 0; i < reader->SheetNames().size(); ++i)
            reader->ReadSheet(i);
    } catch (const AgencyError& e) {
        return e.message();
    }
    return {};
}
// A one-sheet .xlsx made of the given sheet and shared-strings parts.
QByteArray workbook(const QByteArray& sheet, const QByteArray& strings)
{
    // The parts form a chain: the package relationships lead to workbook.xml, its sheet names
    // rId1, and the workbook relationships lead from rId1 to the sheet and from rId2 to the shared
    // strings. An id or target changed in one part must be changed in the other.
    const QList<std::pair<const char*, QByteArray>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", strings}};
    // The folder is deleted with this object at the end of the function, so the file is read into
    // memory before returning.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("w.xlsx")).toUtf8();
    int error = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it. The list of parts must therefore live until zip_close has run.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    }
    // Only now is the archive written to disk, so the file cannot be read back earlier.
    zip_close(z);
    QFile f(QString::fromUtf8(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The sheet's table, or the reason it is refused.
std::pair<TSheetTable, QString> readXlsx(const QByteArray& bytes)
{
    // Exactly one half of the pair is filled by a read: the table with an empty reason, or an
    // empty table with the reason. The fixed file name keeps the messages of two reads comparable.
    try {
        return {TXlsxReader::FromBytes(bytes, QStringLiteral("w.xlsx"))->ReadSheet(0), QString()};
    } catch (const AgencyError& e) {
        return {TSheetTable(), e.message()};
    }
}
}  // namespace

class TestWorkbooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsOfBothFormats_data()
    {
        // The expected booleans are variants because their type depends on the format: 1.0 and 0.0
        // from .xls, true and false from .xlsx.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariant>("yes");
        QTest::addColumn<QVariant>("no");
        // A boolean cell of an .xls file reads as the number it is stored as.
        QTest::newRow("xls") << "cells.xls" << QVariant(1.0) << QVariant(0.0);
        QTest::newRow("xlsx") << "cells.xlsx" << QVariant(true) << QVariant(false);
    }
    void cellsOfBothFormats()
    {
        QFETCH(QString, file);
        QFETCH(QVariant, yes);
        QFETCH(QVariant, no);
        auto reader = TWorkbookReader::Open(fixture(file));
        QCOMPARE(reader->SheetNames(), (QStringList{"单元格", "第二页"}));
        const TSheetTable t = reader->ReadSheet(0);
        QCOMPARE(t.Columns, (QStringList{"文本", "数字", "日期", "日期时间", "逻辑", "空", "末列"}));
        // The header row is not counted.
        QCOMPARE(t.RowCount(), 2);
        // An empty cell is an invalid variant, not an empty string, both at the start of a row and
        // inside it. A date cell without a time is a QDate, one with a time a QDateTime.
        const QList<QVariantList> expected{
            {QString("南北通透"), 128.5, QDate(2024, 3, 15), QDateTime(QDate(2024, 4, 1), QTime(9, 30)), yes,
             QVariant(), QString("甲")},
            {QVariant(), 7.0, QDate(1999, 12, 31), QDateTime(QDate(2000, 1, 1), QTime(23, 59)), no, QVariant(),
             QString("乙")}};
        // Compared cell by cell, so that a failure names the row, the column and the value read.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < t.Columns.size(); ++c)
                QVERIFY2(t.Value(r, c) == expected[r][c],
                         qPrintable(QString("row %1 column %2: %3").arg(r).arg(c).arg(t.Value(r, c).toString())));
        // The second sheet comes from the same reader, after the first has been read.
        const TSheetTable second = reader->ReadSheet(1);
        QCOMPARE(second.Columns, QStringList{"名称"});
        QCOMPARE(second.Value(0, 0), QVariant(QString("值")));
    }

    // The two files serve as each other's expected result. Whole rows are compared on every sheet,
    // so a value missing at the end of a row in one format would show as well.
    void housesReadTheSameFromBothFormats()
    {
        auto xls = TWorkbookReader::Open(fixture("houses.xls"));
        auto xlsx = TWorkbookReader::Open(fixture("houses.xlsx"));
        QCOMPARE(xls->SheetNames(), (QStringList{"房源", "错误", "超长"}));
        QCOMPARE(xlsx->SheetNames(), xls->SheetNames());
        for (int s = 0; s < xls->SheetNames().size(); ++s) {
            const TSheetTable a = xls->ReadSheet(s), b = xlsx->ReadSheet(s);
            QCOMPARE(a.Columns, b.Columns);
            QCOMPARE(a.Rows, b.Rows);
        }
    }

    void kindsOnlyXlsxHas()
    {
        auto reader = TWorkbookReader::Open(fixture("kinds.xlsx"));
        // Header below the first row; inline and rich strings (without the
        // phonetic run), formula text, an error, a number under a format
        // that is not a date, a date of the 1904 system.
        const TSheetTable t = reader->ReadSheet(0);
        QCOMPARE(t.Columns, (QStringList{"内联", "富文本", "公式", "错误", "格式", "无引用"}));
        // Five values stand under six columns, and the next row has only one: a row's list may be
        // shorter than the header. Code that needs a cell by column has to allow for that. The
        // error cell reads as its text, the formula as its stored result.
        QCOMPARE(t.Rows.value(0),
                 (QVariantList{QString("内联值"), QString("粗体"), QString("结果"), QString("#DIV/0!"), 2.5}));
        QCOMPARE(t.Rows.value(1), (QVariantList{QDate(2024, 3, 15)}));
        // Cells without a reference follow each other.
        const TSheetTable noRef = reader->ReadSheet(1);
        // Without references the position decides: the first cell falls under the first column,
        // the second under the next.
        QCOMPARE(noRef.Columns, (QStringList{"甲", "乙"}));
        QCOMPARE(noRef.Rows.value(0), (QVariantList{1.0, 2.0}));
    }

    // Up to id 31 the rows give no code, so the id alone decides. Custom formats begin at 164 in
    // this file format, and there the code decides.
    void numberFormats_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        using K = TXlsxReader::NumberKind;
        QTest::newRow("general") << 0 << "" << int(K::Plain);
        QTest::newRow("built-in date") << 14 << "" << int(K::Date);
        // A format with both day and time counts as a date, since only a pure time has no day to
        // show.
        QTest::newRow("built-in date-time") << 22 << "" << int(K::Date);
        QTest::newRow("built-in time") << 20 << "" << int(K::Time);
        QTest::newRow("chinese date") << 31 << "" << int(K::Date);
        QTest::newRow("custom date") << 164 << "yyyy/mm/dd" << int(K::Date);
        QTest::newRow("custom month") << 164 << "mmm" << int(K::Date);
        // The letter m is ambiguous: alone, as in the row above, it is a month, after an h it is
        // minutes.
        QTest::newRow("custom time") << 164 << "h:mm" << int(K::Time);
        // Date letters count only outside quotes, square brackets and backslash escapes. This code
        // holds an m and a d, [Red] holds a d and the escaped case a d as well, and all three stay
        // plain numbers.
        QTest::newRow("quoted letters") << 164 << "0.0\"m d\"" << int(K::Plain);
        QTest::newRow("colour") << 164 << "[Red]0.00" << int(K::Plain);
        QTest::newRow("escaped") << 164 << "0\\d" << int(K::Plain);
        QTest::newRow("custom general") << 164 << "General" << int(K::Plain);
    }
    void numberFormats()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(int, kind);
        QCOMPARE(int(TXlsxReader::KindOfFormat(id, code)), kind);
    }

    void tableRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("rows");
        // The comma at the end of each line would make a third column; having neither a name nor a
        // value, it is dropped.
        QTest::newRow("the export's trailing separator")
            << QByteArray("a,b,\r\n1,2,\r\n") << QStringList{"a", "b"} << 1;
        // A column without a name is kept if it holds values, and is called by its letter, here B.
        QTest::newRow("unnamed column with values") << QByteArray("a,,c\n1,2,3\n") << QStringList{"a", "B", "c"} << 1;
        // The second "a" stands in the third column and gets that column's letter added, so the
        // names stay distinct.
        QTest::newRow("repeated name") << QByteArray("a,b,a\n1,2,3\n") << QStringList{"a", "b", "a (C)"} << 1;
        // A line of separators alone is as blank as an empty one. The header is the first row with
        // content, and its names are trimmed. Blank rows at the end are dropped, but the one
        // between 1,2 and 3,4 counts, which makes three.
        QTest::newRow("blank rows around, one inside")
            << QByteArray("\n,,\na, b \n1,2\n\n3,4\n\n,\n") << QStringList{"a", "b"} << 3;
        QTest::newRow("header only") << QByteArray("a,b") << QStringList{"a", "b"} << 0;
        // A text without any content gives an empty table, not an error.
        QTest::newRow("nothing") << QByteArray("\r\n,\r\n") << QStringList{} << 0;
    }
    void tableRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, columns);
        QFETCH(int, rows);
        const TSheetTable t = csv(text);
        QCOMPARE(t.Columns, columns);
        QCOMPARE(t.RowCount(), rows);
    }

    void csvText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariantList>("row");
        const QString v = QStringLiteral("鼓楼区");
        // The value after the comma is empty and at the end of its row, so the list holds one
        // value although there are two columns.
        QTest::newRow("utf-8") << QByteArray("区域,备注\n鼓楼区,\n") << QVariantList{v};
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF区域\n鼓楼区\n") << QVariantList{v};
        // No mark tells the encoding here. The bytes are not valid UTF-8, which is what sets them
        // apart from the first case.
        QTest::newRow("gbk") << QByteArray("\xC7\xF8\xD3\xF2\r\n\xB9\xC4\xC2\xA5\xC7\xF8\r\n") << QVariantList{v};
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end.
        QTest::newRow("utf-16 with mark")
            << QByteArray("\xFF\xFE\x3A\x53\xDF\x57\n\0\x13\x9F\x7C\x69\x3A\x53", 14) << QVariantList{v};
        // Inside quotes a comma and a line break belong to the value, and a doubled quote stands
        // for one, so the first value reads x,"y". The line break keeps both its characters.
        QTest::newRow("quoted") << QByteArray("a,b,c\n\"x,\"\"y\"\"\",\"two\r\nlines\",z\n")
                                << QVariantList{QString("x,\"y\""), QString("two\r\nlines"), QString("z")};
    }
    void csvText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariantList, row);
        const TSheetTable t = csv(bytes);
        // One row, also for the quoted case, whose line break must not start a second one.
        QCOMPARE(t.RowCount(), 1);
        QCOMPARE(t.Rows.first(), row);
    }

    void exportedFilesReadBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << int(TDataExport::Csv) << "x.csv";
        // This file is tab-separated text under an .xls name and is opened by the same call as
        // real .xls workbooks, so the extension alone cannot decide how a file is read.
        QTest::newRow("xls (tab text)") << int(TDataExport::Excel) << "x.xls";
    }
    void exportedFilesReadBack()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        // A set in memory with two fields added by hand; no database is involved.
        TDataSet ds;
        TField* code = ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        TField* note = ds.AddField(TFieldKind::WideString, "Note", 50, true, "备注");
        ds.Open();
        ds.Append();
        code->SetValue("FY00001");
        // The comma in the value is deliberate: in the CSV case it has to come back as part of one
        // value instead of splitting it.
        note->SetValue("近地铁,满五");
        ds.Post();
        QTemporaryDir dir;
        // The captions are passed beside the fields, and it is they, not the field names, that
        // come back as the columns.
        TDataExport::Write(dir.filePath(name), TDataExport::Format(format), &ds, {code, note}, {"编号", "备注"});
        const TSheetTable t = sheetOf(dir.filePath(name));
        QCOMPARE(t.Columns, (QStringList{"编号", "备注"}));
        QCOMPARE(t.Rows, (QList<QVariantList>{{QString("FY00001"), QString("近地铁,满五")}}));
    }

    void unreadableFilesTellWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut .xls") << fixture("damaged.xls") << "文件已损坏或不完整";
        QTest::newRow("cut .xlsx") << fixture("damaged.xlsx") << "文件已损坏或不完整";
        // Refused before the library reads past the record.
        QTest::newRow("short record .xls") << fixture("badrecord.xls") << "文件已损坏或不完整";
        QTest::newRow("zero bytes") << fixture("empty.xls") << "文件是空的";
        QTest::newRow("text named .xlsx") << fixture("notabook.xlsx") << "不是 Excel 2007 及以上版本的工作簿";
        QTest::newRow("password .xls") << fixture("encrypted.xls") << "密码保护";
        QTest::newRow("password .xlsx") << fixture("encrypted.xlsx") << "密码保护";
        QTest::newRow("missing") << fixture("none.xls") << "不存在";
        // The folder exists, but it is not a file and so gets the same reason as a missing one.
        QTest::newRow("a folder") << QStringLiteral(AGENCY_TEST_WORKBOOKS) << "不存在";
    }
    void unreadableFilesTellWhy()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString message = refusal(file);
        // The message must name both the reason and the path. A file that is read without
        // complaint gives an empty message and fails here too.
        QVERIFY2(message.contains(reason) && message.contains(file), qPrintable(message));
    }

    // A large sheet is read in parts at once; each case reads as the same
    // sheet with a comment in front, which is read from the start. The
    // cases put a row's number out of reach of its part, or one row in two
    // parts, or damage far into the sheet.
    void largeSheetReadsAsFromTheStart_data()
    {
        // In all three columns 0 means that the case does not apply; the loop below starts at row
        // 2, so no row matches it.
        QTest::addColumn<int>("unnumberedRow");
        QTest::addColumn<int>("repeatedRow");
        QTest::addColumn<int>("damagedRow");
        QTest::newRow("plain") << 0 << 0 << 0;
        QTest::newRow("a row without its number") << 24000 << 0 << 0;
        QTest::newRow("a row given again at the end") << 0 << 3 << 0;
        QTest::newRow("damage far in") << 0 << 0 << 29000;
    }
    void largeSheetReadsAsFromTheStart()
    {
        QFETCH(int, unnumberedRow);
        QFETCH(int, repeatedRow);
        QFETCH(int, damagedRow);
        constexpr int kRows = 30000;
        // The header row takes its three names from the shared strings 0 to 2.
        QByteArray rows =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"s\"><v>2</v></c></row>";
        // Column A holds the row number plus a quarter, B a shared string from index 3 on, and C
        // an inline text whose cell has no reference and so follows B. For row 30000 the index is
        // 3 + 5 = 8, which is 小区5. In the damaged row a D cell without a type holds "x", which is
        // no number.
        for (int r = 2; r <= kRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += (r == unnumberedRow ? "<row>" : "<row r=\"" + n + "\">") + "<c r=\"A" + n + "\"><v>" + n +
                    ".25</v></c><c r=\"B" + n + "\" t=\"s\"><v>" + QByteArray::number(3 + r % 7) +
                    "</v></c><c t=\"inlineStr\"><is><t>行 " + n + " &amp; 号</t></is></c>" +
                    (r == damagedRow ? "<c r=\"D" + n + "\"><v>x</v></c>" : QByteArray()) + "</row>";
        }
        // Row 3 comes once more after row 30000, this time with a D cell only, so its cells lie at
        // opposite ends of the sheet.
        if (repeatedRow)
            rows += "<row r=\"" + QByteArray::number(repeatedRow) + "\"><c r=\"D" + QByteArray::number(repeatedRow) +
                    "\"><v>7</v></c></row>";
        // Indexes 0 to 2 are the header names, 3 to 9 the seven names used in column B; the order
        // must match the indexes written above.
        QByteArray strings = "<sst><si><t>编号</t></si><si><t>名称</t></si><si><t>备注</t></si>";
        for (int i = 0; i < 7; ++i)
            strings += "<si><t>小区" + QByteArray::number(i) + "</t></si>";
        strings += "</sst>";
        // The text in front of the first row is the only difference between the two workbooks, so
        // any difference in the results comes from the way of reading.
        auto sheet = [&](const QByteArray& front) {
            return "<?xml version=\"1.0\"?><worksheet><dimension ref=\"A1:D30000\"/><sheetData>" + front + rows +
                   "</sheetData><pageMargins left=\"0.7\"/></worksheet>";
        };
        const auto [parts, partsError] = readXlsx(workbook(sheet({}), strings));
        const auto [whole, wholeError] = readXlsx(workbook(sheet("<!-- from the start -->"), strings));
        // The reasons must agree as well: damage found in a later part is reported just as when
        // reading from the start.
        QCOMPARE(partsError, wholeError);
        QCOMPARE(partsError.isEmpty(), damagedRow == 0);
        QCOMPARE(parts.Columns, whole.Columns);
        QCOMPARE(parts.Rows, whole.Rows);
        if (damagedRow == 0) {
            // 30000 rows less the header. The row without a number takes its place after the one
            // before it, and the repeated row adds to row 3 instead of making a new one.
            QCOMPARE(parts.RowCount(), kRows - 1);
            // Data row 29998 is sheet row 30000, since counting starts at 0 below the header. The
            // entity in its text has become a plain &.
            QCOMPARE(parts.Value(kRows - 2, 2), QVariant(QStringLiteral("行 %1 & 号").arg(kRows)));
        }
    }

    // The scanner under the sheets and shared strings: each case is a part
    // whose text (every <t>, attribute "v" of <a>) reads as given, or the
    // reason it is refused.
    void scannerReadsWhatSheetsHold_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("text");  // "!" + the reason when refused
        // Named, decimal and hexadecimal references are all resolved.
        QTest::newRow("entities") << QByteArray("<r><t>a&lt;b&gt;&amp;&quot;&apos;&#20013;&#x6587;</t></r>")
                                  << "a<b>&\"'中文";
        // A name that is not known and a lone & are kept as written; neither makes the part
        // invalid.
        QTest::newRow("unknown entity kept") << QByteArray("<r><t>R&amp;D &nbsp; &</t></r>") << "R&D &nbsp; &";
        // Inside CDATA nothing is interpreted, so both the tag and the entity come out as typed.
        QTest::newRow("cdata, comment, instruction")
            << QByteArray("<?xml version=\"1.0\"?><!-- x --><r><t><![CDATA[<b>&amp;]]></t></r>") << "<b>&amp;";
        // A carriage return, with or without a line feed after it, reads as one line feed, as XML
        // prescribes.
        QTest::newRow("line ends") << QByteArray("<r><t>一\r\n二\r三</t></r>") << "一\n二\n三";
        // Names match without their prefix, so x:a is found as a. The byte order mark is skipped,
        // single quotes are accepted, and the blanks around the text stay.
        QTest::newRow("prefixes, attributes, empty elements")
            << QByteArray(
                   "\xEF\xBB\xBF<x:r xmlns:x=\"u\"><x:a v='1&amp;2'/><x:t xml:space=\"preserve\"> 甲 </x:t></x:r>")
            << "1&2 甲 ";
        QTest::newRow("mismatched end") << QByteArray("<r><t>a</r></t>") << "!结束标记与开始标记不符";
        QTest::newRow("cut short") << QByteArray("<r><t>a</t>") << "!文件意外结束";
        QTest::newRow("open tag") << QByteArray("<r><t a=\"1\"") << "!标记不完整";
        QTest::newRow("unquoted attribute") << QByteArray("<r a=1/>") << "!属性值没有引号";
        // Refused as a whole, so the entity it declares is not defined either.
        QTest::newRow("document type") << QByteArray("<!DOCTYPE r [<!ENTITY e \"x\">]><r/>") << "!不读取文档类型声明";
    }
    void scannerReadsWhatSheetsHold()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, text);
        TXmlScanner x(xml);
        QString read;
        // Next() moves on before Current() is checked, so the loop stops at the end of the
        // document and at the first error.
        while (x.Next() != TXmlScanner::EndDocument && x.Current() != TXmlScanner::Invalid) {
            if (x.IsStart("t"))
                read += x.ReadElementText();
            else if (x.IsStart("a"))
                read += x.Attribute("v");
        }
        // The "!" keeps a reason apart from text that was read. On an error, text gathered before
        // it is left out of the comparison.
        QCOMPARE(x.Current() == TXmlScanner::Invalid ? "!" + x.ErrorString() : read, text);
    }

    // The content would pass as CSV; the extension alone gets it refused, and the message lists
    // those that are accepted.
    void otherExtensionsAreRefused()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("houses.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("编号\nFY1\n");
        f.close();
        QVERIFY(refusal(f.fileName()).contains(".xls, .xlsx"));
    }

    // Every column of a filled sample maps at once: the header holds the
    // labels of every column an import writes, apart from the key, the
    // recycle flag and the shop.
    void samplesCarryTheLabels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("houses");
        QTest::newRow("house.xls") << "house.xls" << true;
        QTest::newRow("client.xls") << "client.xls" << false;
    }
    void samplesCarryTheLabels()
    {
        QFETCH(QString, file);
        QFETCH(bool, houses);
        THouseSet h;
        TClientSet c;
        // The cast gives both branches the common base type, so the reference binds to one of the
        // two sets without copying it.
        const TRegisterSet& set = houses ? static_cast<TRegisterSet&>(h) : c;
        QStringList labels;
        // Labels are collected in the order of the mapping, so the sample's columns must match in
        // order as well as in name.
        for (const TImportMapping& m : DataImport::BuildMapping(set, {}))
            if (m.Target != set.IdFld && m.Target != set.IsRecycleFld && m.Target->FieldName() != "ShopId")
                labels << m.Target->DisplayLabel();
        const TSheetTable t = sheetOf(QStringLiteral(AGENCY_SAMPLES_DIR "/") + file);
        QCOMPARE(t.Columns, labels);
        // A sample consists of its header only.
        QCOMPARE(t.RowCount(), 0);
    }
};

// Runs with a core application and no window system, so a test that creates widgets cannot be
// added here.
QTEST_GUILESS_MAIN(TestWorkbooks)
#include "tst_workbooks.moc"
