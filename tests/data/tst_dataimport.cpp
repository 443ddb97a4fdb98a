// The import on both engines: converting cells to fields, the mapping of
// the shipped sample, the preview and the one-transaction finish with its
// defaults, refusals and rollback.
#include <QApplication>
#include <QSqlQuery>
#include <QtTest>
#include <numeric>

#include "core/database.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/clientset.h"
#include "data/dataimport.h"
#include "data/houseset.h"
#include "data/workbookreader.h"
#include "operations/registermgr.h"
#include "operations/sn.h"
#include "testdb.h"

namespace {
// The sheet is found by its name, so its position in the workbook does not matter. A name the
// workbook lacks makes indexOf give -1, and that goes to ReadSheet as it is.
TSheetTable sheetOf(const QString& file, const QString& sheet)
{
    auto reader = TWorkbookReader::Open(QStringLiteral(AGENCY_TEST_WORKBOOKS "/") + file);
    return reader->ReadSheet(static_cast<int>(reader->SheetNames().indexOf(sheet)));
}

// The mapping is worked out from the sheet's column captions alone; its rows play no part.
QList<TImportMapping> mappingFor(const TRegisterSet& set, const TSheetTable& sheet)
{
    return DataImport::BuildMapping(set, sheet.Columns);
}

// Returns a function instead of a code, so the number is worked out anew at each call, when rows
// stored in the meantime can count. Table and rule are captured by value, which lets the function
// outlive this call.
DataImport::CodeSource codes(const QString& table, int rule)
{
    return [=] { return RegisterMgr::NextCode(table, rule, 20); };
}

// Fits queries with a single number as their result; toInt makes 0 of a null, so a max() over an
// empty table reads as 0.
int count(const QString& sql)
{
    return Database().SelectValue(sql).toInt();
}

// An empty result means that f came to its end. Only AgencyError is turned into text; another
// exception passes through and ends the test instead of being taken for a refusal.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AgencyError& e) {
        return e.message();
    }
    return {};
}

// One column of the preview.
QStringList column(const TRegisterSet& set, const QString& field)
{
    // Rows are read by index as display text, without moving the current record, so a test may
    // look at a column between SetRecNo and an edit. A null shows up as an empty string in the
    // comparisons below.
    QStringList out;
    TField* f = set.DataSet()->FieldByName(field);
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        out << f->DisplayTextAt(r);
    return out;
}
}  // namespace

// Most tests follow one path: read or build a sheet, fill() the preview of a set, perhaps edit it,
// then call DataImport::Finish and compare the house table with the count taken in init().
class TestDataImport : public QObject {
    Q_OBJECT
    int m_houses = 0;
    // Written by fill() and handed to Finish afterwards, so that both work with the same pairing
    // of columns and fields. Each fill() replaces it, and a test that calls Finish has to fill
    // first.
    QList<TImportMapping> m_mapping;

    // The preview of the sheet under the mapping chosen by the labels.
    void fill(TRegisterSet& set, const TSheetTable& sheet, const DataImport::Progress& progress = {})
    {
        m_mapping = mappingFor(set, sheet);
        DataImport::FillPreview(set, sheet, m_mapping, progress);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and before each row of its data, so no test sees
    // rows imported by another.
    void init()
    {
        TestDb::ReloadDelivered({"house", "client"});
        // This login is what importsTheSheet expects in Addor and what the row by row save writes
        // there itself.
        Session::Set(QStringLiteral("lina"), 1);
        // Counted after the reload, as the tests state their results relative to it: m_houses for
        // a refused import, m_houses + 3 for the three rows of the sample sheet.
        m_houses = count("select count(*) from house");
    }

    // An empty error means the cell converts; with a text there the value is left null and is not
    // compared. The kind travels as an int and is cast back in convert().
    void convert_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error");
        const int I = int(TFieldKind::Integer), F = int(TFieldKind::Float), D = int(TFieldKind::DateTime),
                  B = int(TFieldKind::Boolean), S = int(TFieldKind::WideString), M = int(TFieldKind::Memo);
        const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
        // Whole numbers are given as doubles here and in the sheets built below, so 5.0 has to
        // become 5 while 5.5 is refused and not rounded.
        QTest::newRow("int from number") << I << QVariant(5.0) << QVariant(5) << "";
        QTest::newRow("int from text") << I << QVariant(" 12 ") << QVariant(12) << "";
        // Blank text is no error for a number field: it becomes null, as if the cell were empty.
        QTest::newRow("int from blank") << I << QVariant("  ") << QVariant() << "";
        QTest::newRow("int from fraction") << I << QVariant(5.5) << QVariant() << "\"5.5\" 不是整数";
        QTest::newRow("int from words") << I << QVariant("三楼") << QVariant() << "\"三楼\" 不是整数";
        // 3e10 is a whole number but lies above 2147483647, the largest 32-bit integer. It gets a
        // message of its own, with the number written out in digits instead of as 3e+10.
        QTest::newRow("int too large") << I << QVariant(3e10) << QVariant() << "30000000000 超出整数的范围";
        QTest::newRow("float with separators") << F << QVariant("1,234.5") << QVariant(1234.5) << "";
        QTest::newRow("float from words") << F << QVariant("面议") << QVariant() << "\"面议\" 不是数字";
        QTest::newRow("date from a date cell") << D << QVariant(QDate(2024, 3, 5)) << QVariant(day) << "";
        QTest::newRow("date with slashes") << D << QVariant("2024/3/5") << QVariant(day) << "";
        QTest::newRow("date in chinese") << D << QVariant("2024年3月5日") << QVariant(day) << "";
        QTest::newRow("date and time") << D << QVariant("2024-03-05 09:30:00")
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 30))) << "";
        QTest::newRow("date from words") << D << QVariant("下周") << QVariant() << "\"下周\" 不是日期";
        // A bare number is refused for a date field even though spreadsheets store dates as day
        // numbers; a date has to arrive as a date cell or as readable text.
        QTest::newRow("date from a plain number") << D << QVariant(45000.0) << QVariant() << "\"45000\" 不是日期";
        QTest::newRow("bool yes") << B << QVariant("是") << QVariant(true) << "";
        QTest::newRow("bool from number") << B << QVariant(0.0) << QVariant(false) << "";
        QTest::newRow("bool from words") << B << QVariant("也许") << QVariant() << "\"也许\" 不是\"是\"或\"否\"";
        // Eleven digits do not fit a 32-bit integer, and a short float format would give 1.39e+10,
        // so this row pins the full digits without exponent or decimal point.
        QTest::newRow("text from a phone number") << S << QVariant(13912345678.0) << QVariant("13912345678") << "";
        QTest::newRow("text from a fraction") << S << QVariant(128.5) << QVariant("128.5") << "";
        QTest::newRow("text from a date") << S << QVariant(QDate(2024, 3, 5)) << QVariant("2024-03-05") << "";
        // The width is counted in characters, not bytes: twenty Chinese characters fit a field of
        // 20, and the twenty-first in the next row is refused instead of being cut off.
        QTest::newRow("text at its width") << S << QVariant(QString(20, u'房')) << QVariant(QString(20, u'房')) << "";
        QTest::newRow("text over its width") << S << QVariant(QString(21, u'房')) << QVariant() << "超过 20 个字符";
        QTest::newRow("memo has no width") << M << QVariant(QString(300, u'房')) << QVariant(QString(300, u'房')) << "";
    }
    void convert()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, cell);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        TDataSet ds;
        // Only the text kind gets a width, the 20 that the width rows above count against; the
        // other kinds, Memo among them, are given -1.
        TField* f = ds.AddField(TFieldKind(kind), "F", kind == int(TFieldKind::WideString) ? 20 : -1, true, "栏");
        QVariant got;
        // When Convert throws, got keeps its null and the message alone is compared.
        const QString message = errorOf([&] { got = DataImport::Convert(cell, f); });
        QCOMPARE(message, error);
        if (error.isEmpty()) {
            // Nullness is compared first and by itself, so that a null can't pass for 0 or an
            // empty text. Real values then go through the field's Normalize on both sides, since
            // the variant returned may hold another type than the one written in the table.
            QCOMPARE(got.isNull(), value.isNull());
            if (!value.isNull())
                QCOMPARE(f->Normalize(got), f->Normalize(value));
        }
    }

    void sampleMapsEveryColumn_data()
    {
        QTest::addColumn<bool>("houses");
        QTest::newRow("house.xls") << true;
        QTest::newRow("client.xls") << false;
    }
    void sampleMapsEveryColumn()
    {
        QFETCH(bool, houses);
        THouseSet h;
        TClientSet c;
        // The cast gives both branches the common base type; without it the conditional has two
        // unrelated classes and does not compile. The reference binds to the local set, so nothing
        // is copied.
        TRegisterSet& set = houses ? static_cast<TRegisterSet&>(h) : c;
        auto reader = TWorkbookReader::Open(QStringLiteral(AGENCY_SAMPLES_DIR "/") +
                                            (houses ? "house.xls" : "client.xls"));
        const TSheetTable sheet = reader->ReadSheet(0);
        // Each mapping entry lands in one of two lists: its source caption if it has one,
        // otherwise the field name of its target. Equality with sheet.Columns then proves that no
        // column is left over or used twice and that the entries keep the sheet's order.
        QStringList chosen, unmapped;
        for (const TImportMapping& m : mappingFor(set, sheet))
            (m.Source.isEmpty() ? unmapped : chosen) << (m.Source.isEmpty() ? m.Target->FieldName() : m.Source);
        QCOMPARE(chosen, sheet.Columns);
        // A new field in either set has to find its column in the samples or be added here,
        // otherwise this comparison fails.
        QCOMPARE(unmapped, (QStringList{"Id", "IsRecycle", "ShopId"}));
    }

    // Rows go through Save as an editor's do: a code from the numbering rule
    // where the sheet has none, the entering operator, IsRecycle 0, ShopId 0
    // and the entry time of the database.
    void importsTheSheet_data()
    {
        // The two formats share one set of expected rows, so a difference between the readers
        // shows up as a failure of one data row.
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "houses.xls";
        QTest::newRow("xlsx") << "houses.xlsx";
    }
    void importsTheSheet()
    {
        QFETCH(QString, file);
        THouseSet set;
        const TSheetTable sheet = sheetOf(file, "房源");
        QList<int> steps;
        fill(set, sheet, [&](int done) { steps << done; });
        // Progress is reported after each row as a running total that starts at 1, not as a row
        // index.
        QCOMPARE(steps, (QList<int>{1, 2, 3}));
        QCOMPARE(count("select count(*) from house"), m_houses);  // a preview writes nothing
        QCOMPARE(column(set, "HouseName"), (QStringList{"金色家园", "紫金花园", "河西新城"}));

        // The second row has no code. It gets FY10002, counted on from the FY10001 before it; the
        // FY10003 that follows in the sheet does not push it to FY10004.
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)), 3);
        QCOMPARE(count("select count(*) from house"), m_houses + 3);
        // Ordering by Id gives the order of insertion, which has to be the order of the sheet.
        QSqlQuery q = Database().Select(
            "select Code, Floor, BuildArea, BillTime, IsRecycle, ShopId, Addor, AddTime, District, RentFundUnit "
            "from house where HouseName in ('金色家园', '紫金花园', '河西新城') order by Id");
        QStringList rows;
        while (q.next()) {
            // The entry time differs from run to run, so it is checked for being a valid time and
            // kept out of the compared text.
            QVERIFY(VarToDateTime(q.value(7)).isValid());
            rows << QStringList{q.value(0).toString(),
                                q.value(1).toString(),
                                QString::number(q.value(2).toDouble()),
                                VarToDateTime(q.value(3)).toString("yyyy-MM-dd HH:mm"),
                                q.value(4).toString(),
                                q.value(5).toString(),
                                q.value(6).toString(),
                                VarToStr(q.value(8)) + "|" + VarToStr(q.value(9))}
                        .join(",");
        }
        QCOMPARE(rows,
                 (QStringList{"FY10001,5,128.5,2024-03-15 00:00,0,0,lina,鼓楼区|",
                              "FY10002,-1,66,2024-04-01 09:30,0,0,lina,玄武区|元/月", "FY10003,12,0,,0,0,lina,|"}));
    }

    void failingValueStopsTheFillingAtItsRow()
    {
        THouseSet set;
        const TSheetTable sheet = sheetOf("houses.xlsx", "错误");
        // The row number in the message starts at 1 and counts data rows, without the caption row.
        // The column is named by its caption, not by its field name.
        QCOMPARE(errorOf([&] { fill(set, sheet); }), QStringLiteral("第 2 行 层次: \"三楼\" 不是整数"));
        // The row before the refused one stays in the preview, but nothing of the refused row
        // does, not even its code.
        QCOMPARE(column(set, "Code"), QStringList{"FY20001"});
        QCOMPARE(count("select count(*) from house"), m_houses);
    }

    // A large sheet is converted in parts at once: the first refusal in the
    // sheet's order is the one reported, with every row before it filled.
    void largeSheetStopsAtItsFirstRefusal()
    {
        TSheetTable sheet;
        sheet.Columns = QStringList{"编号", "层次"};
        for (int r = 0; r < 9000; ++r)
            sheet.Rows << QVariantList{QStringLiteral("FY%1").arg(r), double(r % 30)};
        // Refusals in three parts, and in a later block.
        sheet.Rows[8500][1] = QStringLiteral("顶楼");
        sheet.Rows[6500][0] = QString(21, QLatin1Char('x'));
        sheet.Rows[4500][1] = QStringLiteral("四楼");
        // The earliest refusal in the sheet, though set last here. Index 2999 is row 3000 in the
        // message, and the three later ones must not be reported even if their part is converted
        // sooner.
        sheet.Rows[2999][1] = QStringLiteral("三楼");
        THouseSet set;
        QCOMPARE(errorOf([&] { fill(set, sheet); }), QStringLiteral("第 3000 行 层次: \"三楼\" 不是整数"));
        // Indexes 0 to 2998 are filled, which makes 2999 rows. The last has the code FY2998 and
        // the floor 2998 % 30 = 28.
        QCOMPARE(set.DataSet()->RecordCount(), 2999);
        const QStringList codes = column(set, "Code");
        QCOMPARE(codes.first(), QStringLiteral("FY0"));
        QCOMPARE(codes.last(), QStringLiteral("FY2998"));
        QCOMPARE(column(set, "Floor").at(2998), QStringLiteral("28"));
    }

    // Rows converted on other threads are filled in the sheet's order, each
    // reported once, the last chunk a short one.
    void largeSheetFillsEveryRowInOrder()
    {
        TSheetTable sheet;
        sheet.Columns = QStringList{"编号", "层次"};
        QStringList codes, floors;
        // Expected texts are built next to the cells, so a row that lands in the wrong place
        // differs in its code and nearly always in its floor.
        for (int r = 0; r < 5321; ++r) {
            sheet.Rows << QVariantList{QStringLiteral("FY%1").arg(r), double(r % 30)};
            codes << QStringLiteral("FY%1").arg(r);
            floors << QString::number(r % 30);
        }
        THouseSet set;
        QList<int> reported;
        // The callback appends to a plain list without a lock, so the progress calls must come one
        // at a time; the comparison with 1 to 5321 also demands that they come in order.
        fill(set, sheet, [&](int done) { reported << done; });
        QCOMPARE(column(set, "Code"), codes);
        QCOMPARE(column(set, "Floor"), floors);
        QList<int> each(5321);
        std::iota(each.begin(), each.end(), 1);
        QCOMPARE(reported, each);
        QCOMPARE(count("select count(*) from house"), m_houses);
    }

    void overlongTextIsRefusedWithRowAndColumn()
    {
        THouseSet set;
        const TSheetTable sheet = sheetOf("houses.xls", "超长");
        QCOMPARE(errorOf([&] { fill(set, sheet); }), QStringLiteral("第 1 行 编号: 超过 20 个字符"));
        // Typed into the preview afterwards, it is refused when finishing.
        const TSheetTable good = sheetOf("houses.xls", "房源");
        // The same set is filled again after the failed attempt, so a refusal must leave it
        // usable.
        fill(set, good);
        // SetRecNo counts from 0, so this is the row that the message calls 第 2 行.
        set.DataSet()->SetRecNo(1);
        set.DataSet()->EditRecord();
        // The field itself takes 21 characters without complaint, which is why Finish has to check
        // the widths again and can't rely on the conversion.
        set.SeatFld->SetValue(QString(21, u'幢'));
        set.DataSet()->Post();
        QCOMPARE(errorOf([&] { DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)); }),
                 QStringLiteral("第 2 行 幢/座: 超过 20 个字符"));
        QCOMPARE(count("select count(*) from house"), m_houses);
    }

    // A control character in an imported cell is refused with its row and
    // column on both engines, and nothing is imported; tab and line breaks pass.
    void controlCharacterIsRefusedWithRowAndColumn()
    {
        THouseSet set;
        fill(set, sheetOf("houses.xls", "房源"));
        set.DataSet()->SetRecNo(1);
        set.DataSet()->EditRecord();
        // The tab alone would pass; the null character behind it is what gets refused. It is added
        // as a QChar because inside a literal it could be taken for the end of the text.
        set.SeatFld->SetValue(QStringLiteral("3\t栋") + QChar(0) + QStringLiteral("x"));
        set.DataSet()->Post();
        QCOMPARE(errorOf([&] { DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)); }),
                 QStringLiteral("第 2 行 幢/座: ") + TDatabase::ControlCharacterText(QString()));
        QCOMPARE(count("select count(*) from house"), m_houses);
        // There is no SetRecNo here: the refused Finish has to leave the current record on the
        // second row. Were another row edited, the null character would stay and the next Finish
        // would refuse again.
        set.DataSet()->EditRecord();
        set.SeatFld->SetValue(QStringLiteral("3\t栋\r\n东"));
        set.DataSet()->Post();
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)), set.DataSet()->RecordCount());
        QCOMPARE(
            Database()
                .SelectValue("select count(*) from house where Seat=:Seat", {{"Seat", QStringLiteral("3\t栋\r\n东")}})
                .toInt(),
            1);
    }

    void deletingEveryPreviewRowFinishesWithNothing()
    {
        THouseSet set;
        const TSheetTable sheet = sheetOf("houses.xls", "房源");
        fill(set, sheet);
        set.DeleteAll();
        // An empty preview is not an error; Finish returns 0 rows.
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)), 0);
        QCOMPARE(count("select count(*) from house"), m_houses);
    }

    void saveErrorRollsBackTheWholeImport()
    {
        THouseSet set;
        const TSheetTable sheet = sheetOf("houses.xlsx", "房源");
        fill(set, sheet);
        // The failure is tied to the code of the third row, so the two good rows before it show
        // whether the rollback takes them along.
        TestDb::FailOn("house", "insert", "new.Code='FY10003'");
        const QString error = errorOf([&] { DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)); });
        // Lifted before the first check, because a failing check returns from the test at once and
        // would leave the table refusing rows. The second Finish below needs it gone too.
        TestDb::StopFailing("house");
        QVERIFY2(error.contains("table locked"), qPrintable(error));
        QCOMPARE(count("select count(*) from house"), m_houses);
        // The preview is as it was: no keys, no made-up code, no operator.
        QCOMPARE(column(set, "Id"), (QStringList{"", "", ""}));
        QCOMPARE(column(set, "Code"), (QStringList{"FY10001", "", "FY10003"}));
        QCOMPARE(column(set, "Addor"), (QStringList{"", "", ""}));
        // and imports once the database takes rows again.
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)), 3);
        QCOMPARE(count("select count(*) from house"), m_houses + 3);
    }

    // New rows go a hundred to a statement and are stored as the save of
    // each row alone stores them, telephone numbers included; a row without
    // a code counts on from every row before it.
    void batchedRowsAreStoredAsSavedOneByOne()
    {
        const TSheetTable fixture = sheetOf("houses.xlsx", "房源");
        TSheetTable sheet;
        sheet.Columns = fixture.Columns;
        const int code = sheet.ColumnIndex("编号");
        const int name = sheet.ColumnIndex("物业名称");
        // Two neighbours in the middle of the second hundred: the first must count on from rows
        // that may still wait for their statement, and the second from the code just given to the
        // first.
        const QList<int> uncoded{150, 151};
        // 230 rows make two full statements of a hundred and a last one of thirty. The rows of the
        // fixture are repeated in turn, with a name and code of their own.
        for (int r = 0; r < 230; ++r) {
            QVariantList row = fixture.Rows[r % fixture.RowCount()];
            // A row may be shorter than the caption list, and writing to row[name] or row[code]
            // beyond its end is not allowed, so it is padded with nulls first.
            while (row.size() < sheet.Columns.size())
                row << QVariant();
            row[name] = QStringLiteral("批量%1").arg(r);
            row[code] = uncoded.contains(r) ? QVariant() : QVariant(QStringLiteral("PL%1").arg(r));
            sheet.Rows << row;
        }
        // Marks where the first batch begins. With middle below, the keys split into two ranges:
        // above first up to middle for the rows saved singly, and the 230 after middle for those
        // of Finish.
        const int first = count("select max(Id) from house");
        // Earlier tests' entries may name the same keys.
        ChangeJournal::Ensure(Database());
        // The journal is not emptied between tests, so entries up to this Id are left out when the
        // journal is read; coalesce gives 0 for an empty journal.
        const int entries = count("select coalesce(max(Id), 0) from changejournal");
        {
            // The yardstick: the steps an import takes are done by hand, one Save per row. The
            // block ends the set and the transaction before the second import starts.
            THouseSet set;
            fill(set, sheet);
            TTransaction tx;
            for (int r = 0; r < set.DataSet()->RecordCount(); ++r) {
                set.DataSet()->SetRecNo(r);
                set.DataSet()->EditRecord();
                // Asked for right before the row is saved, so the code for index 151 already sees
                // the one stored for 150.
                if (set.CodeFld->AsString().isEmpty())
                    set.CodeFld->SetValue(codes("house", CodeRules::House)());
                set.DataSet()->FieldByName("Addor")->SetValue(Session::LoginId());
                set.Save();
            }
            tx.commit();
        }
        const int middle = count("select max(Id) from house");
        THouseSet set;
        fill(set, sheet);
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("house", CodeRules::House)), 230);
        // Besides the number of rows this checks that the keys run on without a gap, which the
        // range read by stored() relies on.
        QCOMPARE(count("select max(Id) from house"), middle + 230);

        // Every stored column but the key and the entry time, and the numbers
        // and journal entries; on SQLite each value with its storage class
        // too, since the file keeps what a statement binds.
        QStringList names;
        for (const TField* f : set.StoredColumns())
            if (f != set.IdFld)
                names << TRecordSet::SqlName(f->FieldName());
        const bool lite = TestDb::Current() == Engine::SQLite;
        // Each column becomes a pair in the select list, the value and its storage class: Tel
        // gives "Tel, typeof(Tel)" on SQLite and "Tel, ''" on the other engine. The number of
        // result columns is thus the same on both.
        auto typed = [&](const QStringList& columns) {
            QStringList out;
            for (const QString& c : columns)
                out << (lite ? QStringLiteral("%1, typeof(%1)").arg(c) : c + QStringLiteral(", ''"));
            return out.join(", ");
        };
        // Reads such pairs back as text, two result columns for each, beginning at result column
        // from.
        auto values = [](const QSqlQuery& q, int from, int pairs) {
            QStringList out;
            for (int c = from; c < from + 2 * pairs; ++c)
                out << q.value(c).toString();
            return out;
        };
        // Reads the houses with keys above after and up to upTo as lists of text, one per house,
        // with its telephones and journal entries appended. Both batches pass through it, so their
        // lists can be compared directly.
        auto stored = [&](int after, int upTo) {
            QList<QStringList> rows;
            QList<int> ids;
            QSqlQuery q = Database().Select(
                QStringLiteral("select Id, %1 from house where Id>:A and Id<=:B order by Id").arg(typed(names)),
                {{"A", after}, {"B", upTo}});
            while (q.next()) {
                // Result column 0 is the Id, which is kept apart in ids because it differs between
                // the batches; the pairs begin at 1.
                QStringList row = values(q, 1, int(names.size()));
                // rows.size() is still the index of the row being read, as it is appended further
                // down. For 150 and 151 the made-up code is blanked, at twice its place in names
                // because of the pairs; its storage class next to it stays.
                if (uncoded.contains(int(rows.size())))
                    row[2 * names.indexOf("Code")].clear();
                ids << q.value(0).toInt();
                rows << row;
            }
            // Ends the first query before the loop below runs its own selects on the same
            // database.
            q.finish();
            for (qsizetype r = 0; r < rows.size(); ++r) {
                // Sorted by number, so the order in which the telephones were inserted does not
                // count.
                QSqlQuery tel = Database().Select(
                    QStringLiteral("select %1 from housetel where HouseId=:Id order by Tel").arg(typed({"Tel"})),
                    {{"Id", ids[r]}});
                while (tel.next())
                    rows[r] << values(tel, 0, 1);
                // The key and a made-up code differ between the two, their classes not.
                QSqlQuery entry = Database().Select(
                    QStringLiteral("select %1, %2 from changejournal where TableName='house' and RowId=:Id and Id>:E "
                                   "order by Id")
                        .arg(typed({"Kind", "Changer", "Tag"}),
                             lite ? "typeof(RowId), typeof(Code), typeof(TableName)" : "'', '', ''"),
                    {{"Id", ids[r]}, {"E", entries}});
                while (entry.next())
                    rows[r] << values(entry, 0, 4) + QStringList{entry.value(6).toString()};
            }
            return rows;
        };
        const QList<QStringList> oneByOne = stored(first, middle);
        // Guards the next comparison: two empty lists would be equal as well.
        QCOMPARE(oneByOne.size(), 230);
        QCOMPARE(stored(middle, middle + 230), oneByOne);
        // Within the second batch the two made-up codes must differ from each other and from the
        // 228 given ones. The range matters, since the PL codes are in the first batch too.
        QCOMPARE(count(QStringLiteral("select count(distinct Code) from house where Id>%1").arg(middle)), 230);
        // Without a single telephone stored, the comparison above would say nothing about them.
        QVERIFY(count(QStringLiteral("select count(*) from housetel where HouseId>%1").arg(middle)) > 0);
    }

    void importingTwiceGivesTheRowsTwice()
    {
        const TSheetTable sheet = sheetOf("houses.xls", "房源");
        // Each pass uses a new set, and the second one brings codes that are stored already. A
        // repeated code or name is no reason to refuse a row or to update the old one, so three
        // rows are added twice.
        for (int i = 0; i < 2; ++i) {
            THouseSet set;
            fill(set, sheet);
            DataImport::Finish(set, m_mapping, codes("house", CodeRules::House));
        }
        QCOMPARE(count("select count(*) from house where HouseName='金色家园'"), 2);
        QCOMPARE(count("select count(*) from house"), m_houses + 6);
    }

    void mappedIdUpdatesItsRowAndMustExist()
    {
        TSheetTable sheet;
        sheet.Columns = QStringList{"Id", "物业名称"};
        // An Id of 1 names a stored house and updates it; 0 names none and adds a new one, hence
        // the count of m_houses + 1 below.
        sheet.Rows = {{1.0, QString("改名小区")}, {0.0, QString("新小区")}};
        auto kept = [] {
            QSqlQuery q = Database().Select("select District, Linkman, Code from house where Id=1");
            return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}
                            : QStringList();
        };
        const QStringList before = kept();
        // The three columns must hold something beforehand, or their being unchanged would prove
        // nothing about columns the sheet leaves out.
        QVERIFY(!before.contains(QString()));
        THouseSet set;
        fill(set, sheet);
        // An empty code source is accepted: the new row is stored although the sheet has no code
        // column and no code can be made.
        DataImport::Finish(set, m_mapping, {});
        QCOMPARE(VarToStr(Database().SelectValue("select HouseName from house where Id=1")),
                 QStringLiteral("改名小区"));
        // What the sheet does not give stays as stored.
        QCOMPARE(kept(), before);
        QCOMPARE(count("select count(*) from house"), m_houses + 1);

        // The first row could be updated, but the second names a key that does not exist. House 2
        // keeping its name shows that updates are undone with the rest of the import.
        sheet.Rows = {{2.0, QString("不该改")}, {99999.0, QString("不存在")}};
        fill(set, sheet);
        QCOMPARE(errorOf([&] { DataImport::Finish(set, m_mapping, {}); }),
                 QStringLiteral("第 2 行 Id: 没有 Id 为 99999 的记录可以更新"));
        QVERIFY(VarToStr(Database().SelectValue("select HouseName from house where Id=2")) != QStringLiteral("不该改"));
    }

    void emptyRowIsRefused()
    {
        TSheetTable sheet;
        sheet.Columns = QStringList{"物业名称"};
        // The second row has no cells at all. The preview takes it, and the refusal comes from
        // Finish, which then stores neither of its neighbours.
        sheet.Rows = {{QString("甲")}, {}, {QString("乙")}};
        THouseSet set;
        fill(set, sheet);
        QVERIFY(errorOf([&] {
                    DataImport::Finish(set, m_mapping, codes("house", CodeRules::House));
                }).startsWith("第 2 行是空行"));
        QCOMPARE(count("select count(*) from house"), m_houses);
    }

    void clientsImportWithTheirCodes()
    {
        const int clients = count("select count(*) from client");
        // Read before the import, as afterwards it would already take in the new clients.
        const QString last = RegisterMgr::LastCode("client", CodeRules::Client);
        TSheetTable sheet;
        sheet.Columns = QStringList{"客户姓名", "类型", "室1", "价格2"};
        // The second row ends after two of the four columns; cells missing at the end are no
        // error.
        sheet.Rows = {{QString("赵先生"), QString("求购"), 2.0, 1500000.0}, {QString("钱女士"), QString("求租")}};
        TClientSet set;
        fill(set, sheet);
        QCOMPARE(DataImport::Finish(set, m_mapping, codes("client", CodeRules::Client)), 2);
        QCOMPARE(count("select count(*) from client"), clients + 2);
        TSN sn;
        TOptions options;
        // The expected codes are worked out from the numbering rule in the options and not written
        // down, so the test holds for other delivered data. The second client counts on from the
        // first one's new code.
        const QString first = sn.NextCode(options.GetList(CodeRules::Client), last);
        QCOMPARE(VarToStr(Database().SelectValue("select Code from client where Linkman='赵先生'")), first);
        QCOMPARE(VarToStr(Database().SelectValue("select Code from client where Linkman='钱女士'")),
                 sn.NextCode(options.GetList(CodeRules::Client), first));
    }
};

AGENCY_TEST_ON_ENGINES(TestDataImport, Delivered)
#include "tst_dataimport.moc"
