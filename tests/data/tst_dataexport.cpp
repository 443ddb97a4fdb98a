// The file formats of the data export: text, CSV and HTML lines.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

#include "core/dataset.h"
#include "core/errors.h"
#include "core/utils.h"
#include "data/dataexport.h"
#include "data/houseset.h"
#include "data/shopset.h"

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with content that is not empty or check the size first.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list with every kind of cell an export meets: text that needs quoting or
// escaping, Chinese and characters beyond the basic plane, empty and Null
// values, dates, money, whole numbers, flags, calculated fields made on
// workers and on the interface thread, masked columns (a filter of any
// shape and a mask), a lookup, a stored field of a subclass; sorted, so that
// rows and their places in the store differ, and long enough for several
// slices of several batches.
struct TMixedList {
    // Declared before ds, because the lookup field in ds is given a pointer to it and members are
    // destroyed in reverse order.
    TDataSet shops;
    TDataSet ds;
    QList<TField*> fields;
    // Runs parallel to fields: the label at an index heads the column of the field at that index.
    QStringList labels;
    // Builds the fields first, then the shops for the lookup, then the rows, and sorts last. The
    // rows cycle through value lists of 9, 13 and 6 entries, so a combination of note, price and
    // time comes back only after 234 rows.
    TMixedList()
    {
        using K = TFieldKind;
        TField* code = ds.AddField(K::WideString, "Code", 20, true, "编号");
        TField* note = ds.AddField(K::Memo, "Note", -1, true, "备注");
        TField* fund = ds.AddField(K::Float, "Fund", -1, true, "售价(万元)");
        TField* room = ds.AddField(K::Integer, "Room", -1, true, "室");
        TField* time = ds.AddField(K::DateTime, "BillTime", -1, true, "委托日期");
        TField* flag = ds.AddField(K::Boolean, "IsRecycle", -1, true, "IsRecycle");
        TField* tel = ds.AddField(K::WideString, "LinkTel", 100, true, "联系电话");
        // Filters get the row's place in the store, not its place in the sorted list. The text is
        // hidden where that place is divisible by 3.
        tel->SetShowFilter([](int phys, const QString& text) { return phys % 3 ? text : QStringLiteral("***"); });
        tel->SetThreadSafeText(true);
        TField* door = ds.AddField(K::WideString, "DoorNo", 30, true, "保密地址");
        // Not marked thread-safe, unlike the telephone, so that the export also meets a filtered
        // column whose text has to be made on the interface thread.
        door->SetShowFilter([](int phys, const QString& text) { return phys % 2 ? text : QStringLiteral("***"); });
        // Empty values stay empty behind a mask; the mask itself is escaped.
        TField* propNo = ds.AddField(K::WideString, "PropNo", 20, true, "产权证号");
        propNo->SetMask([](int phys) { return phys % 3 != 1; }, QStringLiteral("*,\"<*"));
        propNo->SetThreadSafeText(true);
        TField* shopNo = ds.AddFieldT<TShopIdFld>();
        // Reads both sources at the given place in the store and not from the current row, which
        // is what allows the text to be made on a worker.
        TField* both = ds.AddCalcField(K::WideString, "Both", 40, true, "[编号备注]", [code, note](int phys) {
            return QVariant(VarToStr(code->ValueAtPhys(phys)) + QLatin1Char('/') + VarToStr(note->ValueAtPhys(phys)));
        });
        both->SetThreadSafeText(true);
        // Left without the thread-safe mark as the counterpart of the field above.
        TField* plain = ds.AddCalcField(K::WideString, "Room2", 20, true, "[室]", [room](int phys) {
            return QVariant(VarToStr(room->ValueAtPhys(phys)) + QStringLiteral("室"));
        });
        TField* shopId = shops.AddField(K::Integer, "Id");
        TField* shopName = shops.AddField(K::WideString, "ShopName", 30);
        shops.Open();
        // Four shops whose names need escaping in HTML. The lookup goes by the room number, so a
        // row with room 3 shows "第3分店&<>", while rows with room 9, -3 or Null have no matching
        // shop.
        for (int i = 1; i <= 4; ++i) {
            shops.Append();
            shopId->SetValue(i);
            shopName->SetValue(QStringLiteral("第%1分店&<>").arg(i));
            shops.Post();
        }
        auto* shop = ds.AddFieldT<TLookupField>(QStringLiteral("Shop"), 30, true, QStringLiteral("<分店>"), room,
                                                &shops, QStringLiteral("Id"), QStringLiteral("ShopName"));
        shop->SetThreadSafeText(true);
        fields << code << note << fund << room << time << flag << tel << door << propNo << shopNo << both << plain
               << shop;
        for (TField* f : fields)
            labels << f->DisplayLabel();
        // One heading that needs quoting in CSV, escaping in HTML and a replaced tab in text, so
        // the header line is tested like the cells.
        labels[1] = QStringLiteral("备注,\"说明\"<&>\t");
        // Covers separators, quotes, the three kinds of line break, markup, an empty and a Null
        // text, a character outside the basic plane and half of a surrogate pair, which has no
        // UTF-8 form of its own.
        const QStringList notes = {"南北通透",
                                   "带\"车位\",近地铁\t满五",
                                   "满五\r\n唯一\n近地铁\r",
                                   "<b>&amp; 5 > 3</b> \"引号\"",
                                   "",
                                   QString(),
                                   QStringLiteral("笑😀脸"),
                                   QString(QChar(0xD800)) + QStringLiteral("半个"),
                                   "é ü ß"};
        // Values whose text depends on how a number is formatted: 0.1 + 0.2 is not quite 0.3, -0.0
        // has a sign, and very large and small numbers may take an exponent. NaN, infinity and
        // Null have no ordinary digits at all.
        const QList<QVariant> funds = {85.5,   120.0,   0.1 + 0.2, -0.0,   1e20,       1e-5,   123456789012345.0,
                                       0.0001, qQNaN(), qInf(),    -42.25, QVariant(), 1.0 / 3};
        // Among them are a leap day, midnight, Null and a year of three digits. The last time
        // falls into the hour that clocks in Berlin skip on that day.
        const QList<QVariant> times = {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
                                       QDateTime(QDate(1999, 12, 31), QTime(0, 0)),
                                       QVariant(),
                                       QDateTime(QDate(1900, 1, 1), QTime(12, 0, 1)),
                                       QDateTime(QDate(999, 5, 6), QTime(1, 2, 3)),
                                       QDateTime(QDate(2021, 3, 28), QTime(2, 30))};
        ds.Open();
        // Two full progress steps and a partial third, so the export has to report progress and
        // cross slice borders in between.
        const int rows = 2 * TDataExport::ProgressStep + 123;
        for (int i = 0; i < rows; ++i) {
            ds.Append();
            code->SetValue(QStringLiteral("FY%1").arg(i, 5, 10, QLatin1Char('0')));
            // A Null note is left unset, so that it stays apart from the empty text, which is set.
            if (!notes[i % notes.size()].isNull())
                note->SetValue(notes[i % notes.size()]);
            fund->SetValue(funds[i % funds.size()]);
            // Rows divisible by 7 keep a Null room, the row after each of them gets -3, and the
            // rest take i % 11: row 8 has -3 and row 9 has 9.
            if (i % 7)
                room->SetValue(i % 7 == 1 ? -3 : i % 11);
            time->SetValue(times[i % times.size()]);
            if (i % 5)
                flag->SetValue(i % 2 == 0);
            tel->SetValue(QStringLiteral("1390000%1").arg(i));
            door->SetValue(i % 4 ? QStringLiteral("%1号").arg(i) : QString());
            // Null, empty and filled numbers take turns, so that the mask meets each kind of
            // value.
            if (i % 5)
                propNo->SetValue(i % 5 == 1 ? QString("") : QStringLiteral("房权证%1").arg(i));
            if (i % 6)
                shopNo->SetValue(i % 6 - 2);
            ds.Post();
        }
        // Many rows share a room number, so the unique Code settles their order and two exports of
        // the list write the rows alike.
        ds.SetSort(QStringLiteral("Room DESC, Code"));
    }
    // Writes the list with or without direct cells and returns the bytes. If the number of written
    // rows is wrong the result is empty, which the caller's size check catches. The switch is
    // shared by later exports and is therefore put back to true; the file is read before the
    // temporary directory goes out of scope and is deleted.
    QByteArray Export(TDataExport::Format format, bool direct)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.out");
        TDataExport::SetDirectCells(direct);
        const int written = TDataExport::Write(path, format, &ds, fields, labels);
        TDataExport::SetDirectCells(true);
        return written == ds.RecordCount() ? readAll(path) : QByteArray();
    }
};
}  // namespace

// The tests of the formats, of progress and of errors share one small list of three rows, filled
// once and not changed afterwards. The comparisons of the two ways to make cells build their own
// long lists, since three rows would not bring workers and slices into play.
class TestDataExport : public QObject {
    Q_OBJECT
    TDataSet m_ds;
    QList<TField*> m_fields;

private Q_SLOTS:
    void initTestCase()
    {
        m_fields << m_ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号")
                 << m_ds.AddField(TFieldKind::WideString, "Note", 50, true, "备注")
                 << m_ds.AddField(TFieldKind::Float, "Fund", -1, true, "售价(万元)");
        m_ds.Open();
        const QList<QStringList> rows = {{"FY00001", "南北通透", "85.5"},
                                         {"FY00002", "带\"车位\",近地铁\t满五", "120"},
                                         // memos hold CR LF; a lone LF or CR breaks a line just as well
                                         {"FY00003", "满五\r\n唯一\n近地铁\r", "0.5"}};
        for (const QStringList& r : rows) {
            m_ds.Append();
            // The price is given as text as well and is converted by the Float field, so "85.5"
            // and "120" come out as numbers without added decimals.
            for (int i = 0; i < 3; ++i)
                m_fields[i]->SetValue(r[i]);
            m_ds.Post();
        }
        // Puts the current row at 0, where a later test expects to find it after an export.
        m_ds.First();
    }

    void csvLinesEndWithTheSeparatorAndQuoteWhatWouldShiftColumns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.csv");
        // The result counts the data rows without the header line.
        QCOMPARE(TDataExport::Write(path, TDataExport::Csv, &m_ds, m_fields, {"编号", "备注", "售价(万元)"}), 3);
        // A separator also follows the last value of a line. The second note is quoted for its
        // comma and quotes, and the quotes inside are doubled; its tab stays. The third keeps its
        // line breaks within the quotes.
        QCOMPARE(
            readAll(path),
            QStringLiteral(
                "编号,备注,售价(万元),\r\nFY00001,南北通透,85.5,\r\nFY00002,\"带\"\"车位\"\",近地铁\t满五\",120,\r\n"
                "FY00003,\"满五\r\n唯一\n近地铁\r\",0.5,\r\n")
                .toUtf8());
        QCOMPARE(m_ds.RecNo(), 0);  // the current row stays
    }

    // Whatever would end a CSV line or a field inside a value is quoted.
    void csvValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "南北通透"
                               << "南北通透";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "带\"车位\""
                               << "\"带\"\"车位\"\"\"";
        QTest::newRow("CR LF of a memo") << "满五\r\n唯一"
                                         << "\"满五\r\n唯一\"";
        QTest::newRow("LF alone") << "满五\n唯一"
                                  << "\"满五\n唯一\"";
        QTest::newRow("CR alone") << "满五\r唯一"
                                  << "\"满五\r唯一\"";
        // In CSV a tab separates nothing, so it does not call for quotes.
        QTest::newRow("tab stays bare") << "a\tb"
                                        << "a\tb";
    }
    void csvValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(TDataExport::CsvValue(value), written);
    }

    // In the text format a tab separates the values, so a tab or line break inside a value becomes
    // a space, one for each character: CR LF leaves two spaces. Quotes stay as they are.
    void textAndHtml()
    {
        QTemporaryDir dir;
        TDataExport::Write(dir.filePath("x.txt"), TDataExport::Text, &m_ds, m_fields.mid(0, 2), {"编号", "备注"});
        // Spreadsheet programs need the byte-order mark to read UTF-8.
        QCOMPARE(readAll(dir.filePath("x.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("编号\t备注\t\r\nFY00001\t南北通透\t\r\nFY00002\t带\"车位\",近地铁 满五\t\r\n"
                                    "FY00003\t满五  唯一 近地铁 \t\r\n")
                         .toUtf8());
        // The Excel format is the tab-separated text under another extension, byte for byte.
        TDataExport::Write(dir.filePath("x.xls"), TDataExport::Excel, &m_ds, m_fields.mid(0, 2), {"编号", "备注"});
        QCOMPARE(readAll(dir.filePath("x.xls")), readAll(dir.filePath("x.txt")));
        // A cell ends with a non-breaking space, and the label's "<" is escaped ahead of it.
        TDataExport::Write(dir.filePath("x.html"), TDataExport::Html, &m_ds, m_fields.mid(0, 1), {"编号<"});
        QCOMPARE(QString::fromUtf8(readAll(dir.filePath("x.html"))),
                 QStringLiteral(
                     "<html>\r\n<head>\r\n<meta "
                     "charset=\"utf-8\">\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
                     "<td nowrap>编号&lt;&nbsp;</td>\r\n</tr>\r\n<tr>\r\n<td nowrap>FY00001&nbsp;</td>\r\n</tr>\r\n"
                     "<tr>\r\n<td nowrap>FY00002&nbsp;</td>\r\n</tr>\r\n<tr>\r\n<td "
                     "nowrap>FY00003&nbsp;</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
    }

    // Progress comes in slices and once before the file is kept; a cancel
    // at any call leaves the file the user had, and no other.
    void progressAndCancel_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("cancelAt");  // the call that answers false; 0: none
        // Three rows fit into one slice, so progress is called twice, with 0 of 3 and 3 of 3.
        // Cancelling at call 2 therefore means cancelling when the rows are done but the file is
        // not yet kept.
        for (const auto& [name, format] :
             {std::pair{"csv", int(TDataExport::Csv)}, std::pair{"html", int(TDataExport::Html)},
              std::pair{"text", int(TDataExport::Text)}}) {
            QTest::newRow(qPrintable(QString("%1, run to the end").arg(name))) << format << 0;
            QTest::newRow(qPrintable(QString("%1, cancelled at the start").arg(name))) << format << 1;
            QTest::newRow(qPrintable(QString("%1, cancelled at the last call").arg(name))) << format << 2;
        }
    }
    void progressAndCancel()
    {
        QFETCH(int, format);
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.out");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QList<QPair<int, int>> calls;
        // Returns false at call number cancelAt. The call is recorded first, so the count starts
        // at 1 and a cancelAt of 0 is not reached.
        const auto progress = [&](int done, int total) {
            calls << qMakePair(done, total);
            return calls.size() != cancelAt;
        };
        const auto fmt = static_cast<TDataExport::Format>(format);
        if (cancelAt == 0) {
            QCOMPARE(TDataExport::Write(path, fmt, &m_ds, m_fields, {"a", "b", "c"}, progress), m_ds.RecordCount());
            QCOMPARE(calls,
                     (QList<QPair<int, int>>{{0, m_ds.RecordCount()}, {m_ds.RecordCount(), m_ds.RecordCount()}}));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("FY00002"));
        } else {
            // A cancel leaves Write as a SilentAbort. The call count checked next shows that
            // progress is not asked again after it answered false.
            QVERIFY_THROWS_EXCEPTION(SilentAbort,
                                     TDataExport::Write(path, fmt, &m_ds, m_fields, {"a", "b", "c"}, progress));
            QCOMPARE(calls.size(), cancelAt);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
        // Hidden files are listed too, so a temporary file left next to the target would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.out"});
    }

    // Cells formatted from the store, on workers, give the bytes that
    // DisplayTextAt and the QString helpers give one by one.
    void directCellsWriteTheSameBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("timeZone");
        // An empty time zone leaves the clock of the machine as it is.
        for (const auto& [name, format] :
             {std::pair{"csv", int(TDataExport::Csv)}, std::pair{"html", int(TDataExport::Html)},
              std::pair{"text", int(TDataExport::Text)}, std::pair{"xls", int(TDataExport::Excel)}})
            QTest::newRow(name) << format << QByteArray();
        // A clock that skips an hour: the stored time on that day reads as Qt reads it.
        QTest::newRow("csv, local time with daylight saving") << int(TDataExport::Csv) << QByteArray("Europe/Berlin");
    }
    void directCellsWriteTheSameBytes()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, timeZone);
        TMixedList list;
        // Loaded values are packed as written, whatever the clock of the day.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // Empty both when TZ is unset and when it is set to nothing, which is why hadZone is kept
        // beside it.
        const QByteArray oldZone = qgetenv("TZ");
        if (!timeZone.isEmpty()) {
            qputenv("TZ", timeZone);
            // The C library takes up a changed TZ only when told to read it again.
            tzset();
        }
        const auto fmt = static_cast<TDataExport::Format>(format);
        const QByteArray old = list.Export(fmt, false);
        const QByteArray direct = list.Export(fmt, true);
        // The time zone is restored before the checks, because a failing check returns at once and
        // would leave the later tests in the wrong zone.
        if (!timeZone.isEmpty()) {
            if (hadZone)
                qputenv("TZ", oldZone);
            else
                qunsetenv("TZ");
            tzset();
        }
        // Export returns nothing on failure, and two empty results would compare as equal. The
        // checks after it make sure that masks and plain values really occur in the output.
        QVERIFY(old.size() > 100000);
        QVERIFY(old.contains("***"));
        QVERIFY(!old.contains("13900000\r") && !old.contains(QStringLiteral("0号").toUtf8()));
        QVERIFY(old.contains(QStringLiteral("房权证%1").arg(1 * 5 + 2).toUtf8()));
        QVERIFY(old.contains("<*") || old.contains("&lt;*"));  // the mask, as each format escapes it
        // Looks for the first differing byte and shows up to 80 bytes of both outputs, starting 40
        // before it or at the beginning of the file.
        if (old != direct) {
            qsizetype at = 0;
            while (at < old.size() && at < direct.size() && old[at] == direct[at])
                ++at;
            QFAIL(qPrintable(QStringLiteral("bytes differ at %1: \"%2\" against \"%3\"")
                                 .arg(at)
                                 .arg(QString::fromUtf8(old.mid(std::max<qsizetype>(0, at - 40), 80)),
                                      QString::fromUtf8(direct.mid(std::max<qsizetype>(0, at - 40), 80)))));
        }
    }

    // The house list's calculations written as UTF-8 give the bytes of
    // their QString texts, over Null, zero and negative parts, fractions,
    // units with commas and quotes, and text the bytes cannot make.
    void houseCalculationsWriteTheSameBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << int(TDataExport::Csv);
        QTest::newRow("html") << int(TDataExport::Html);
    }
    void houseCalculationsWriteTheSameBytes()
    {
        QFETCH(int, format);
        THouseSet houses;
        TDataSet* ds = houses.DataSet();
        const QList<QVariant> counts = {QVariant(), 0, 3, -1, 12};
        const QList<QVariant> reals = {QVariant(), 0.0, 85.5, 0.1 + 0.2, -42.49, 1e20, 2.5, 123.456};
        const QList<QVariant> texts = {QVariant(),
                                       QString(""),
                                       QStringLiteral("月,付"),
                                       QStringLiteral("元/\"平\""),
                                       QStringLiteral("笑😀"),
                                       QString(QChar(0xDC00)) + QStringLiteral("半"),
                                       QStringLiteral("2<3&")};
        // Takes the calculated fields that can write their text as UTF-8 by themselves. The
        // expected count of 9 keeps the test from quietly covering fewer if one loses that
        // ability; the building area joins them as an ordinary stored number.
        QList<TField*> fields;
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Field(i)->IsCalculated() && ds->Field(i)->Utf8Text())
                fields << ds->Field(i);
        QCOMPARE(fields.size(), 9);
        fields << houses.BuildAreaFld;
        QStringList labels;
        for (TField* f : fields)
            labels << f->DisplayLabel();
        ds->Open();
        const QList<TField*> whole = {houses.RoomFld,         houses.HallFld,         houses.BathFld,
                                      houses.BalconyFld,      houses.FloorFld,        houses.FloorBFld,
                                      houses.FloorCountFld,   houses.BuildYearFld,    houses.BuildMonthFld,
                                      houses.DecorateYearFld, houses.DecorateMonthFld};
        const QList<TField*> real = {houses.BuildAreaFld, houses.MgrFundFld, houses.RentFundFld};
        const QList<TField*> text = {houses.OutWallFld,      houses.OtherAreaFld, houses.MgrFundUnitFld,
                                     houses.RentFundUnitFld, houses.StairsFld,    houses.DoorFld};
        for (int i = 0; i < 3000; ++i) {
            ds->Append();
            // Each field steps through its values at its own pace.
            int k = 0;
            // k goes on counting through the three groups, so the field with number k changes its
            // value every k rows. In row 17 the first field takes entry 17 % 5 = 2, which is 3,
            // the second entry 8 % 5 = 3, which is -1, and the third entry 5 % 5 = 0, which is
            // Null.
            for (TField* f : whole)
                f->SetValue(counts[(i / (++k)) % counts.size()]);
            for (TField* f : real)
                f->SetValue(reals[(i / (++k)) % reals.size()]);
            for (TField* f : text)
                f->SetValue(texts[(i / (++k)) % texts.size()]);
            ds->Post();
        }
        QTemporaryDir dir;
        QByteArray bytes[2];
        // The flag serves as the index: bytes[0] holds the output made from QString texts,
        // bytes[1] that of the direct cells. The second export replaces the file of the first.
        for (const bool direct : {false, true}) {
            TDataExport::SetDirectCells(direct);
            TDataExport::Write(dir.filePath("x"), static_cast<TDataExport::Format>(format), ds, fields, labels);
            bytes[direct] = readAll(dir.filePath("x"));
        }
        TDataExport::SetDirectCells(true);
        // Shows that the compared output has real content. Row 4, for instance, has 12 rooms and 3
        // halls.
        QVERIFY(bytes[0].contains(QStringLiteral("12室3厅").toUtf8()) &&
                bytes[0].contains(QStringLiteral("阳台").toUtf8()));
        QVERIFY(bytes[0].contains(QStringLiteral("85.5+").toUtf8()));
        QCOMPARE(bytes[1], bytes[0]);
    }

    // A cancel between batches of the workers' slices leaves no file.
    void cancelBetweenBatchesLeavesNoFile()
    {
        TMixedList list;
        QTemporaryDir dir;
        const QString path = dir.filePath("x.csv");
        int calls = 0;
        // The first call reports 0 rows and is allowed to go on; the next one reports at least one
        // full step and is refused. Cells have been made by then, yet the rest of the list is
        // still to come.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, TDataExport::Write(path, TDataExport::Csv, &list.ds, list.fields,
                                                                 list.labels, [&](int done, int) {
                                                                     ++calls;
                                                                     return done < TDataExport::ProgressStep;
                                                                 }));
        QCOMPARE(calls, 2);
        // There was no file before, so nothing may be left, neither a partial export nor a hidden
        // temporary file.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void unwritablePathIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(AgencyError, TDataExport::Write("/nonexistent/dir/x.csv", TDataExport::Csv, &m_ds,
                                                                 m_fields, {"a", "b", "c"}));
        // The message gives the file error's reason.
        try {
            // Written once more because the macro above checks the type of the exception but does
            // not hand it over. The message must be longer than the prefix, which means that a
            // reason follows the path.
            TDataExport::Write("/nonexistent/dir/x.csv", TDataExport::Csv, &m_ds, m_fields, {"a", "b", "c"});
        } catch (const AgencyError& e) {
            const QString prefix = QStringLiteral("无法写入文件 /nonexistent/dir/x.csv: ");
            QVERIFY2(e.message().startsWith(prefix) && e.message().size() > prefix.size(), qPrintable(e.message()));
        }
    }

    // A write that fails half-way leaves the file the user had, and no other,
    // whether the failing cell was made on the interface thread or a worker.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("interface thread") << false;
        QTest::newRow("worker") << true;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, onWorker);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.csv");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TDataSet ds;
        TField* code = ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        // The first row succeeds and the second throws, so the failure comes while the export is
        // under way.
        TField* bad = ds.AddCalcField(TFieldKind::WideString, "Bad", 20, true, "坏", [](int phys) -> QVariant {
            if (phys == 1)
                throw AgencyError("读取失败");
            return QString("ok");
        });
        // Decides where the failing cell is made. An exception thrown on a worker has to reach the
        // caller of Write as the same AgencyError.
        bad->SetThreadSafeText(onWorker);
        ds.Open();
        for (int i = 0; i < 2; ++i) {
            ds.Append();
            code->SetValue(QString::number(i));
            ds.Post();
        }
        QVERIFY_THROWS_EXCEPTION(AgencyError,
                                 TDataExport::Write(path, TDataExport::Csv, &ds, {code, bad}, {"编号", "坏"}));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.csv"});
    }
};

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestDataExport)
#include "tst_dataexport.moc"
