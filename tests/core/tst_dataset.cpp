// The in-memory data set, its table model and the record-set base, with the
// write convention on both engines.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "core/datasetmodel.h"
#include "core/errors.h"
#include "core/keyblock.h"
#include "core/messages.h"
#include "core/recordset.h"
#include "core/sorttext.h"
#include "core/utils.h"
#include "testdb.h"

namespace {
// A small table wrapper as the business record sets will write them.
class TItemSet : public TRecordSet {
public:
    // These pointers are filled by the constructor and then used to read and write the current
    // row. They also serve as the column list and key in Save and Drop, so they must not be used
    // before construction ends.
    TField* IdFld;
    TField* CodeFld;
    TField* NoteFld;
    TField* PriceFld;
    TField* TimeFld;
    TField* DoubleFld;
    // Registers the five stored columns and one calculated column. The calculation captures this
    // and reads PriceFld for the physical row it is given, so PriceFld has to be assigned before a
    // value of Twice is asked for. A Null price converts to 0 and so gives 0, not Null.
    explicit TItemSet(QObject* owner = nullptr) : TRecordSet(owner)
    {
        IdFld = AddField(TFieldKind::Integer, "Id", -1, false, "Id");
        CodeFld = AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        NoteFld = AddField(TFieldKind::WideString, "Note", 50, true, "备注");
        PriceFld = AddField(TFieldKind::Float, "Price", -1, true, "单价");
        TimeFld = AddField(TFieldKind::DateTime, "BillTime", -1, true, "日期");
        DoubleFld = AddCalcField(TFieldKind::Float, "Twice", -1, true, "双倍",
                                 [this](int phys) { return QVariant(PriceFld->ValueAtPhys(phys).toDouble() * 2); });
    }
    // DoubleFld is left out of the column list because items has no such column; naming it would
    // make the statement fail. IdFld goes in both as a stored column and as the key that tells an
    // insert from an update.
    void Save() { SaveRow("items", {IdFld, CodeFld, NoteFld, PriceFld, TimeFld}, IdFld); }
    // Unlike DeleteAll, this removes the row from the database table as well as from the local
    // set.
    void Drop() { DeleteRow("items", IdFld); }
};

// Builds a set by the same Append, SetValue, Post cycle the tests exercise, without any SQL. The
// set belongs to the given parent, so callers need not delete it. It comes back in browse state
// standing on the last row added, which is why tests that want the first row call First.
TDataSet* filled(QObject* parent, const QList<QPair<QString, int>>& rows)
{
    auto* ds = new TDataSet(parent);
    ds->AddField(TFieldKind::WideString, "Code", 20);
    ds->AddField(TFieldKind::Integer, "Num");
    ds->Open();
    for (const auto& r : rows) {
        ds->Append();
        ds->FieldByName("Code")->SetValue(r.first);
        ds->FieldByName("Num")->SetValue(r.second);
        ds->Post();
    }
    return ds;
}

// Reads by view position, from 0 to RecordCount - 1, so the list reflects the sort and filter in
// force. It reads by row number and leaves the current record where it is.
QStringList codes(TDataSet* ds)
{
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r)
        out << ds->FieldByName("Code")->DisplayTextAt(r);
    return out;
}
}  // namespace

// QtTest runs init before each test function and again for each data row, so no test relies on
// table rows left by another. Tests built on filled work on local rows; those built on TItemSet go
// through the items table.
class TestDataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The unique constraint and the 20-character limit on Code are what the failed-save test runs
    // into, so loosening either would leave that test without its error.
    void initTestCase()
    {
        // BillTime is plain text on SQLite, so it can hold strings that are not dates, which the
        // date loading test depends on. On PostgreSQL it is a timestamp kept to whole seconds.
        Database().ExecuteDirect(
            "create table items (Id integer not null primary key, Code varchar(20) unique, [Note] varchar(50), "
            "Price " +
            QString(TestDb::Current() == Engine::PostgreSQL ? "double precision" : "real") + ", BillTime " +
            QString(TestDb::Current() == Engine::PostgreSQL ? "timestamp(0)" : "text") + ")");
    }
    void init()
    {
        // Without this, a test that looks at the last message could read one left by an earlier
        // test. The emptied table likewise lets tests count on 1 as the first key.
        Messages::clearShown();
        Database().ExecuteDirect("delete from items");
    }

    void editingStaysLocalUntilPosted()
    {
        QObject owner;
        TDataSet* ds = filled(&owner, {{"a", 1}, {"b", 2}});
        QCOMPARE(ds->RecordCount(), 2);
        // filled leaves the last row current, so the move is needed for the edit to hit "a".
        ds->First();
        ds->EditRecord();
        ds->FieldByName("Code")->SetValue("changed");
        QCOMPARE(ds->FieldByName("Code")->AsString(), QStringLiteral("changed"));
        ds->Cancel();
        QCOMPARE(ds->FieldByName("Code")->AsString(), QStringLiteral("a"));
        ds->Insert();  // before the current row
        ds->FieldByName("Code")->SetValue("first");
        ds->Post();
        // The inserted row lands at position 0 and stays current, which also shows that RecNo
        // counts from zero.
        QCOMPARE(codes(ds), QStringList({"first", "a", "b"}));
        QCOMPARE(ds->RecNo(), 0);
        // Deleting the last of three rows leaves no row at position 2, so the current record falls
        // back to position 1, the new last one.
        ds->Last();
        ds->Delete();
        QCOMPARE(codes(ds), QStringList({"first", "a"}));
        QCOMPARE(ds->RecNo(), 1);
        // After Delete the set is in browse state, and a field accepts a value just while its row
        // is being inserted or edited. An unknown field name throws too instead of giving a null
        // pointer.
        QVERIFY_THROWS_EXCEPTION(AgencyError, ds->FieldByName("Code")->SetValue("not editing"));
        QVERIFY_THROWS_EXCEPTION(AgencyError, ds->FieldByName("Missing"));
    }

    void locateAndNullReading()
    {
        QObject owner;
        TDataSet* ds = filled(&owner, {{"a", 1}, {"b", 2}, {"c", 3}});
        QVERIFY(ds->Locate("code", "b"));  // names compare without case
        QCOMPARE(ds->FieldByName("Num")->AsInteger(), 2);
        QVERIFY(ds->Locate("Num", 3));
        QCOMPARE(ds->RecNo(), 2);
        // A failed search must not move the current record: it stays at 2, where the previous
        // Locate put it.
        QVERIFY(!ds->Locate("Code", "zz"));
        QCOMPARE(ds->RecNo(), 2);
        // A row posted with no value set holds Null in its fields. The typed readers then give the
        // neutral value of their type (empty text, 0, false), so callers that must tell Null from
        // 0 have to ask IsNull.
        ds->Append();
        ds->Post();
        QVERIFY(ds->FieldByName("Code")->IsNull());
        QCOMPARE(ds->FieldByName("Code")->AsString(), QString());
        QCOMPARE(ds->FieldByName("Num")->AsInteger(), 0);
        QVERIFY(!ds->FieldByName("Num")->AsBoolean());
    }

    // The rows are loaded as b1, a1, b2, a2. The empty sort text must give back exactly that load
    // order.
    void sortTextForms_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("desc with spaces") << "Code DESC , Num" << QStringList({"b", "b", "a", "a"});
        QTest::newRow("asc then desc") << "Code ASC,Num DESC" << QStringList({"a", "a", "b", "b"});
        QTest::newRow("load order") << "" << QStringList({"b", "a", "b", "a"});
    }
    void sortTextForms()
    {
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        QObject owner;
        TDataSet* ds = filled(&owner, {{"b", 1}, {"a", 1}, {"b", 2}, {"a", 2}});
        ds->SetSort(sort);
        QCOMPARE(codes(ds), expected);
        // The codes alone cannot show what the second key did, since both first rows read "a". Num
        // DESC has to put a2 ahead of a1, so the numbers are checked as well.
        if (sort == "Code ASC,Num DESC") {
            QCOMPARE(ds->FieldByName("Num")->ValueAt(0).toInt(), 2);
            QCOMPARE(ds->FieldByName("Num")->ValueAt(1).toInt(), 1);
        }
        // A word after the field name that is neither ASC nor DESC is refused with an exception
        // rather than taken as ascending.
        QVERIFY_THROWS_EXCEPTION(AgencyError, ds->SetSort("Code sideways"));
    }

    // The one reading of a sort text that the data set, the sort dialog and
    // the grid's title marks share.
    void sortTextParts_data()
    {
        // The field name comes back spelled as it was typed, so "CODE desc" gives "CODE-";
        // matching it to a field without regard to case is left to the user of the key.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");  // field, then + ascending or - descending
        QTest::newRow("title-click form") << "Code DESC , BillTime"
                                          << "Code-,BillTime+";
        QTest::newRow("directions in any case") << "price asc,CODE desc"
                                                << "price+,CODE-";
        QTest::newRow("empty parts skipped") << " , Note ,,"
                                             << "Note+";
        QTest::newRow("none") << ""
                              << "";
    }
    // The parsed keys are folded into one string, so a wrong count, order, name or direction shows
    // up in a single comparison.
    void sortTextParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QStringList read;
        for (const TSortKey& k : ParseSortText(text))
            read << k.Field + (k.Desc ? "-" : "+");
        QCOMPARE(read.join(','), keys);
    }
    // Uses try and catch instead of the throwing macro because the message itself is checked. It
    // must quote the faulty part, "Num sideways", so the user can find it in a longer sort text.
    void sortTextNamesTheBadPart()
    {
        try {
            ParseSortText("Code, Num sideways");
            QFAIL("a direction that is no direction was taken");
        } catch (const AgencyError& e) {
            QVERIFY2(e.message().contains("Num sideways"), qPrintable(e.message()));
        }
    }

    // Four rows are sorted, one with a Null Code. "c" moves from position 1 to position 3, yet it
    // must still be the current record: the set follows the record, not the row number. The Null
    // row goes ahead of "a".
    void sortKeepsCurrentRecordAndNullsFirst()
    {
        QObject owner;
        TDataSet* ds = filled(&owner, {{"b", 1}, {"c", 2}, {"a", 3}});
        ds->Append();
        ds->FieldByName("Num")->SetValue(4);
        ds->Post();
        QVERIFY(ds->Locate("Code", "c"));
        ds->SetSort("Code");
        QCOMPARE(ds->FieldByName("Code")->AsString(), QStringLiteral("c"));
        QVERIFY(ds->FieldByName("Code")->ValueAt(0).isNull());
        QCOMPARE(ds->FieldByName("Code")->DisplayTextAt(1), QStringLiteral("a"));
    }

    // One number column takes its own sort path: ties keep the load order,
    // Null comes first ascending and last descending, as with any key.
    void sortByOneNumber_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        // With c and e set to Null and d left at 0, ascending gives the Nulls, then 0, then the
        // two 1s. Descending is not the mirror image: b stays before a and c before e, because
        // ties keep the load order both ways.
        QTest::newRow("ascending") << "Num" << QStringList({"c", "e", "d", "b", "a"});
        QTest::newRow("descending") << "Num DESC" << QStringList({"b", "a", "d", "c", "e"});
    }
    void sortByOneNumber()
    {
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        QObject owner;
        TDataSet* ds = filled(&owner, {{"b", 1}, {"a", 1}, {"c", 0}, {"d", 0}, {"e", 0}});
        // The two rows are loaded with 0 and cleared afterwards. Row d keeps a real 0, so a sort
        // that treats Null as 0 would mix d in between c and e and fail.
        for (const char* nullRow : {"c", "e"}) {
            QVERIFY(ds->Locate("Code", nullRow));
            ds->EditRecord();
            ds->FieldByName("Num")->Clear();
            ds->Post();
        }
        ds->SetSort(sort);
        QCOMPARE(codes(ds), expected);
    }

    // A header click on whole numbers or dates gives the order of a stable
    // sort by the value (Null lowest), whatever the range of the keys.
    void sortByOneKeyIsStable_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QVariantList>("values");  // invalid: Null
        const QVariant null;
        // Ascending, this must give the load positions 1, 6, 2, 5, 4, 0, 3, 8, 7; descending gives
        // 7, 0, 3, 8, 4, 2, 5, 1, 6. The three 5s stay in the order 0, 3, 8 both times.
        QTest::newRow("numbers with ties and Null") << false << QVariantList{5, null, -3, 5, 0, -3, null, 7, 5};
        // The distance between the two extremes is 4294967295, which overflows a signed 32-bit
        // subtraction, so the key arithmetic has to be done in a wider type.
        QTest::newRow("the widest range") << false << QVariantList{INT_MAX, INT_MIN, 0, INT_MAX, INT_MIN, 1};
        QTest::newRow("dates in whole seconds")
            << true
            << QVariantList{QDateTime(QDate(2026, 5, 1), QTime(9, 0)), null,
                            QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                            QDateTime(QDate(2026, 5, 1), QTime(9, 0)), QDateTime(QDate(2026, 4, 30), QTime(10, 0))};
        // Two of these times differ by half a second, so a key cut to whole seconds would wrongly
        // make them a tie. The 1900 date lies before 1970 and gives a negative count of
        // milliseconds since the epoch.
        QTest::newRow("dates with milliseconds")
            << true
            << QVariantList{
                   QDateTime(QDate(2026, 5, 1), QTime(9, 0, 0, 500)), QDateTime(QDate(2026, 5, 1), QTime(9, 0)), null,
                   QDateTime(QDate(2026, 5, 1), QTime(9, 0, 0, 500)), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0, 1))};
        // Too many rows over too wide a range to pack key and place in one word.
        QVariantList wide;
        // The multipliers scatter the dates so that the load order is far from sorted. The day
        // offsets do not repeat within 40000 rows, so the ties here are the 41 Nulls. The product
        // for the time of day reaches about 4.19 billion, beyond int, hence the qint64 cast.
        for (int i = 0; i < 40000; ++i)
            wide << (i % 997 == 0
                         ? null
                         : QVariant(QDateTime(QDate(1, 1, 1).addDays((i * 7919) % 3000000),
                                              QTime::fromMSecsSinceStartOfDay(int((qint64(i) * 104729) % 86400000)))));
        QTest::newRow("dates too wide to pack") << true << wide;
    }
    // Compares the set's order with that of std::stable_sort over the same values. Code holds the
    // load position of each row, so the list from codes is directly the permutation the sort
    // produced.
    void sortByOneKeyIsStable()
    {
        QFETCH(bool, dates);
        QFETCH(QVariantList, values);
        TDataSet ds;
        TField* code = ds.AddField(TFieldKind::WideString, "Code", 20);
        TField* key = ds.AddField(dates ? TFieldKind::DateTime : TFieldKind::Integer, "Key");
        ds.Open();
        for (int i = 0; i < values.size(); ++i) {
            ds.Append();
            code->SetValue(QString::number(i));
            // An invalid QVariant is stored as Null, which is how the data rows bring in their
            // Nulls.
            key->SetValue(values[i]);
            ds.Post();
        }
        // Null is less than a value, and two Nulls are equal because the function returns false in
        // both directions. std::stable_sort needs that strict ordering; returning true for two
        // Nulls would break its contract.
        const auto less = [&](int a, int b) {
            const QVariant& x = values[a];
            const QVariant& y = values[b];
            if (!x.isValid() || !y.isValid())
                return !x.isValid() && y.isValid();
            return dates ? x.toDateTime() < y.toDateTime() : x.toLongLong() < y.toLongLong();
        };
        for (const bool desc : {false, true}) {
            QList<int> order;
            for (int i = 0; i < values.size(); ++i)
                order << i;
            // Descending swaps the arguments instead of reversing the ascending result. Reversing
            // would also turn ties around, while equal keys have to keep their load order.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return desc ? less(b, a) : less(a, b); });
            QStringList expected;
            for (int i : order)
                expected << QString::number(i);
            // The descending pass starts from a set already sorted ascending, so this also checks
            // that ties follow the load order and not the order of the previous view.
            ds.SetSort(desc ? "Key DESC" : "Key");
            QCOMPARE(codes(&ds), expected);
        }
    }

    // Stored date texts are read into dates as they load; a text that is
    // no date reads as Null.
    void loadReadsStoredDateTexts()
    {
        // An invalid QDateTime as the second part of a pair means that the field must read as
        // Null.
        QList<QPair<QString, QDateTime>> cases = {
            {"2024-02-29 13:05:09", QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))},
            {"2024-03-01 00:00:00", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}};
        // A text column takes a string such as February 30, so the cases that store no real date
        // run on SQLite alone. An hour of 24 reads as Null, while a date without a time reads as
        // midnight.
        if (TestDb::Current() == Engine::SQLite)
            cases << QPair<QString, QDateTime>{"2024-02-30 10:00:00", QDateTime()}
                  << QPair<QString, QDateTime>{"2024-03-01 24:00:00", QDateTime()}
                  << QPair<QString, QDateTime>{"2024-03-02", QDateTime(QDate(2024, 3, 2), QTime(0, 0))};
        // The value is bound as text, so PostgreSQL gets an explicit cast to the column's type.
        // Ids count from 1 and the set is read in Id order, so row i of the set belongs to
        // cases[i].
        for (int i = 0; i < cases.size(); ++i)
            Database().Execute("insert into items(Id, Code, BillTime) values (:Id, :Code, " +
                                   QString(TestDb::Current() == Engine::PostgreSQL ? "cast(:T as timestamp)" : ":T") +
                                   ")",
                               {{"Id", i + 1}, {"Code", QString::number(i)}, {"T", cases[i].first}});
        TItemSet set;
        QCOMPARE(set.Open("select * from items order by Id"), int(cases.size()));
        for (int i = 0; i < cases.size(); ++i) {
            // Null is expected exactly where the pair holds an invalid date. Valid dates are
            // compared in full, time included.
            QCOMPARE(set.TimeFld->ValueAt(i).isNull(), !cases[i].second.isValid());
            if (cases[i].second.isValid())
                QCOMPARE(set.TimeFld->ValueAt(i).toDateTime(), cases[i].second);
        }
    }

    // Field kinds that store nothing themselves, calculated and lookup, have to work in display,
    // sorting and filtering like stored ones. Both sets hang on the same owner, so the lookup's
    // source lives as long as the set that reads it.
    void filterAndCalculatedAndLookupFields()
    {
        QObject owner;
        TDataSet* shops = filled(&owner, {{"总店", 1}, {"分店", 2}});
        auto* ds = new TDataSet(&owner);
        TField* shopId = ds->AddField(TFieldKind::Integer, "ShopId");
        TField* area = ds->AddField(TFieldKind::Float, "Area");
        TField* twice = ds->AddCalcField(TFieldKind::Float, "Twice", -1, true, "双倍",
                                         [area](int phys) { return QVariant(area->ValueAtPhys(phys).toDouble() * 2); });
        // The value of shopId is searched in the Num column of shops, and the Code found there is
        // shown.
        auto* name = ds->AddFieldT<TLookupField>("ShopName", 30, true, "分店", shopId, shops, "Num", "Code");
        ds->Open();
        // Shop 9 does not exist in shops. The areas become 10.5, 21 and 94.5, so the calculated
        // value of the second row is 42.
        for (int i : {1, 2, 9}) {
            ds->Append();
            shopId->SetValue(i);
            area->SetValue(10.5 * i);
            ds->Post();
        }
        QCOMPARE(name->DisplayTextAt(0), QStringLiteral("总店"));
        QCOMPARE(name->DisplayTextAt(2), QString());  // a missing shop shows empty
        QCOMPARE(twice->ValueAt(1).toDouble(), 42.0);
        shops->First();
        shops->EditRecord();
        shops->FieldByName("Code")->SetValue("旗舰店");
        shops->Post();
        QCOMPARE(name->DisplayTextAt(0), QStringLiteral("旗舰店"));  // the lookup follows its set
        // The sort works on the looked-up text, so it has to see the shop's new name and not the
        // one from when the rows were added.
        ds->SetSort("ShopName DESC");
        QCOMPARE(name->DisplayTextAt(0), QStringLiteral("旗舰店"));
        // The filter receives a physical row number, which is why it reads with ValueAtPhys;
        // ValueAt takes a view position. Of 10.5, 21 and 94.5, two pass the limit of 15.
        ds->SetFilter([area](int phys) { return area->ValueAtPhys(phys).toDouble() > 15; });
        QCOMPARE(ds->RecordCount(), 2);
        // A null filter brings the hidden rows back; filtering hides rows and does not remove
        // them.
        ds->SetFilter(nullptr);
        QCOMPARE(ds->RecordCount(), 3);
    }

    void modelFollowsLocalChanges()
    {
        QObject owner;
        TDataSet* ds = filled(&owner, {{"a", 1}});
        TDataSetModel model(ds);
        // The tester checks the model's signals and indexes at each change and reports an
        // inconsistency as a test failure, so the steps below verify more than the counts they
        // compare.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        ds->Append();
        ds->FieldByName("Code")->SetValue("b");
        ds->Post();
        // Append and Post together must announce the new row once. A second rowsInserted would
        // make a view believe there are more rows than the model has.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("b"));
        ds->EditRecord();
        ds->FieldByName("Num")->SetValue(5);
        ds->Post();
        // The count covers the whole test so far, so it also shows that adding the row above
        // raised no dataChanged of its own.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("5"));
        ds->Delete();
        QCOMPARE(removed.count(), 1);
        ds->SetSort("Code DESC");
        // Code was added without a caption, so the header falls back to the field name.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
    }

    // Rows are view positions taken before anything is deleted. For "sorted", the view is f e d c
    // b a, positions 0 and 2 are f and d, and e c b a remain. The current value is the row number
    // expected afterwards, with -1 for an empty set.
    void bulkDeleteAgreesWithOneByOne_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("filtered");  // odd numbers hidden
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("left");
        // Rows loaded: a1 b2 c3 d4 e5 f6.
        QTest::newRow("middle rows, any order, a repeat")
            << "" << false << QList<int>{3, 1, 3} << 1 << QStringList{"a", "c", "e", "f"};
        QTest::newRow("last rows") << "" << false << QList<int>{4, 5} << 3 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("sorted") << "Num DESC" << false << QList<int>{0, 2} << 0 << QStringList{"e", "c", "b", "a"};
        QTest::newRow("filtered") << "" << true << QList<int>{0, 2} << 0 << QStringList{"d"};
        QTest::newRow("out of range ignored")
            << "" << false << QList<int>{-1, 9} << 5 << QStringList{"a", "b", "c", "d", "e", "f"};
        QTest::newRow("every row") << "" << false << QList<int>{0, 1, 2, 3, 4, 5} << -1 << QStringList{};
    }
    void bulkDeleteAgreesWithOneByOne()
    {
        QFETCH(QString, sort);
        QFETCH(bool, filtered);
        QFETCH(QList<int>, rows);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        QObject owner;
        const QList<QPair<QString, int>> data{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}};
        TDataSet* bulk = filled(&owner, data);
        TDataSet* single = filled(&owner, data);
        // Both sets start from the same sort, filter and current row. With the last row current,
        // "out of range ignored" has to leave it at 5, as nothing is deleted.
        for (TDataSet* ds : {bulk, single}) {
            if (!sort.isEmpty())
                ds->SetSort(sort);
            if (filtered)
                ds->SetFilter([ds](int phys) { return ds->FieldByName("Num")->ValueAtPhys(phys).toInt() % 2 == 0; });
            ds->SetRecNo(ds->RecordCount() - 1);
        }
        TDataSetModel model(bulk);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The bulk call gets the list as it is, with repeats, out-of-range numbers and no
        // particular order, because coping with these is its own job.
        bulk->DeleteRows(std::vector<int>(rows.begin(), rows.end()));
        // One-by-one deletion has to go from the highest position down, since each delete shifts
        // the rows after it. Repeats must go too: for 3, 1, 3 a second delete at 3 would take a
        // row that has moved up. std::unique removes neighbours alone, hence the sort first.
        QList<int> downwards = rows;
        std::sort(downwards.begin(), downwards.end(), std::greater<int>());
        downwards.erase(std::unique(downwards.begin(), downwards.end()), downwards.end());
        for (int r : downwards)
            if (r >= 0 && r < single->RecordCount()) {
                single->SetRecNo(r);
                single->Delete();
            }
        QCOMPARE(codes(bulk), left);
        QCOMPARE(codes(single), left);
        // The current record ends at the lowest deleted position, or on the last row if that is
        // gone. Deleting 1 and 3 of six rows gives 1; deleting 4 and 5 gives 3.
        QCOMPARE(bulk->RecNo(), current);
        QCOMPARE(model.rowCount(), left.size());
        // Every order was compacted: the rest comes back unsorted and unfiltered,
        // and a new row still takes its place.
        bulk->SetFilter(nullptr);
        // With filter and sort removed, the load order behind them is compared. A leftover
        // reference to a deleted row, hidden until now, would show up here.
        bulk->SetSort({});
        single->SetFilter(nullptr);
        single->SetSort({});
        QCOMPARE(codes(bulk), codes(single));
        bulk->Append();
        bulk->FieldByName("Code")->SetValue("z");
        bulk->Post();
        QCOMPARE(codes(bulk).last(), QStringLiteral("z"));
        QCOMPARE(bulk->RecordCount(), codes(single).size() + 1);
    }

    void manyRowsLoadAndStayCompact()
    {
        QObject owner;
        auto* ds = new TDataSet(&owner);
        TField* code = ds->AddField(TFieldKind::WideString, "Code", 20);
        TField* num = ds->AddField(TFieldKind::Integer, "Num");
        ds->Open();
        // Notifications are held back during the bulk load and must be switched on again by the
        // matching EnableControls.
        ds->DisableControls();
        for (int i = 0; i < 100000; ++i) {
            ds->Append();
            code->SetValue(QStringLiteral("FY%1").arg(i, 6, 10, QLatin1Char('0')));
            num->SetValue(i);
            ds->Post();
        }
        ds->EnableControls();
        QCOMPARE(ds->RecordCount(), 100000);
        // 8 chars of text (16 bytes) and an integer: bookkeeping stays small.
        QVERIFY2(ds->MemoryUsage() / 100000 < 100, qPrintable(QString::number(ds->MemoryUsage() / 100000)));
        ds->SetSort("Num DESC");
        QCOMPARE(code->DisplayTextAt(0), QStringLiteral("FY099999"));
    }

    // Query reports a failing statement through Messages and returns 0 instead of throwing, so
    // callers cannot tell an error from an empty result by the count; the set being closed tells
    // them.
    void queryErrorShowsStatementAndClosesSet()
    {
        TItemSet set;
        // A successful query comes first, so the later check proves that the failure closed an
        // open set and not merely that none was opened.
        set.Query("select * from items");
        QVERIFY(set.DataSet()->Active());
        QCOMPARE(set.Query("select * from no_such_table"), 0);
        QVERIFY(!set.DataSet()->Active());
        const QString shown = Messages::lastText();
        QVERIFY(shown.startsWith("\r\nSQL语句错误,原文如下:\r\nselect * from no_such_table\r\n\r\n错误提示:\r\n"));
        // The fixed text and the statement make up 55 characters, so a length above 60 means that
        // the database's own error text follows them.
        QVERIFY(shown.size() > 60);
    }

    void appendedRowTakesItsPlaceInTheListOrder_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("filtered");  // rows priced under 2 hidden
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("unsorted");  // with sort and filter removed
        // Rows: Id 1 "b" 3.0, Id 2 "d" 1.0, Id 3 "f" 2.0; the new row is Id 4 "c" 2.0.
        const QString newest = "select * from items order by Id desc";
        // The statement's own order by decides where a new row goes. Id 4 is the highest key, so
        // under "Id desc" it belongs at the top although it was appended.
        QTest::newRow("newest first") << newest << "" << false << QStringList{"c", "f", "d", "b"}
                                      << QStringList{"c", "f", "d", "b"};
        QTest::newRow("aliased newest first")
            << "select i.* from items i order by i.Id DESC"
            << "" << false << QStringList{"c", "f", "d", "b"} << QStringList{"c", "f", "d", "b"};
        QTest::newRow("table order") << "select * from items"
                                     << "" << false << QStringList{"b", "d", "f", "c"}
                                     << QStringList{"b", "d", "f", "c"};
        QTest::newRow("by text") << "select * from items order by Code"
                                 << "" << false << QStringList{"b", "c", "d", "f"} << QStringList{"b", "c", "d", "f"};
        // The new row ties with "f" at price 2.0, and the second key decides: Id 3 comes before Id
        // 4, giving b, f, c, d.
        QTest::newRow("two keys, tie broken by the second")
            << "select * from items order by Price desc, Id"
            << "" << false << QStringList{"b", "f", "c", "d"} << QStringList{"b", "f", "c", "d"};
        QTest::newRow("header sort over newest first")
            << newest << "Code DESC" << false << QStringList{"f", "d", "c", "b"} << QStringList{"c", "f", "d", "b"};
        // Twice is 4.0 for both "f" and "c", so the tie falls back to the statement's order by Id.
        // Removing the sort must show that underlying order again, with the new row already in its
        // place.
        QTest::newRow("sort by a calculated column")
            << "select * from items order by Id"
            << "Twice DESC" << false << QStringList{"b", "f", "c", "d"} << QStringList{"b", "d", "f", "c"};
        QTest::newRow("filtered newest first")
            << newest << "" << true << QStringList{"c", "f", "b"} << QStringList{"c", "f", "d", "b"};
    }
    void appendedRowTakesItsPlaceInTheListOrder()
    {
        QFETCH(QString, statement);
        QFETCH(QString, sort);
        QFETCH(bool, filtered);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, unsorted);
        Database().Execute("insert into items(Id, Code, Price) values (1, 'b', 3), (2, 'd', 1), (3, 'f', 2)");
        TItemSet set;
        set.Query(statement);
        TDataSet* ds = set.DataSet();
        if (!sort.isEmpty())
            ds->SetSort(sort);
        // The new row's price of 2.0 just passes this filter, while "d" at 1.0 is hidden until the
        // filter is removed.
        if (filtered)
            ds->SetFilter([&set](int phys) { return set.PriceFld->ValueAtPhys(phys).toDouble() >= 2; });
        // The model and the spy are attached after sorting and filtering, so what the spy records
        // comes from the new row alone.
        TDataSetModel model(ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        ds->Append();
        set.CodeFld->SetValue("c");
        set.PriceFld->SetValue(2.0);
        set.Save();
        // IdFld was never set by the test: Save gave it the highest existing key plus one, 3 + 1.
        QCOMPARE(set.IdFld->AsInteger(), 4);
        QCOMPARE(codes(ds), shown);
        // The new row is current where it stands, and the view was told there.
        QCOMPARE(set.CodeFld->AsString(), QStringLiteral("c"));
        QCOMPARE(inserted.count(), 1);
        // The second argument of rowsInserted is the first inserted row. It must be the row's
        // final place, since a view that was told another position would draw the wrong record
        // there.
        QCOMPARE(inserted.first().at(1).toInt(), ds->RecNo());
        QCOMPARE(model.index(ds->RecNo(), set.CodeFld->Index()).data().toString(), QStringLiteral("c"));
        ds->SetFilter(nullptr);
        ds->SetSort({});
        QCOMPARE(codes(ds), unsorted);
        // A reload of the same statement agrees with the local order.
        TItemSet reloaded;
        reloaded.Query(statement);
        // Without an order by the database promises no row order, so the reload is compared for
        // ordered statements alone.
        if (sort.isEmpty() && statement.contains("order by"))
            QCOMPARE(codes(reloaded.DataSet()), unsorted);
    }

    void joinValuesAndEmptyDeletes()
    {
        TItemSet set;
        set.Query("select * from items");
        QCOMPARE(set.JoinValues(set.CodeFld, "\n"), QString());
        // On an empty set both deletes must do nothing, without an exception and without
        // disturbing the count.
        set.DeleteAll();
        set.DeleteCurrent();
        QCOMPARE(set.DataSet()->RecordCount(), 0);
        for (const char* c : {"one", "two", "three"}) {
            set.DataSet()->Append();
            set.CodeFld->SetValue(QString::fromLatin1(c));
            set.Save();
        }
        QCOMPARE(set.JoinValues(set.CodeFld, "\n"), QStringLiteral("one\ntwo\nthree"));
        set.DeleteAll();
        QCOMPARE(set.DataSet()->RecordCount(), 0);
        // DeleteAll empties the local set and leaves the three saved rows in the table, so it must
        // not be used to delete data for good.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from items")), 3);  // only local rows went
    }

    void writeConventionInsertUpdateDelete()
    {
        TItemSet set;
        set.Query("select * from items");
        set.DataSet()->Append();
        set.CodeFld->SetValue("FY00001");
        // Pasted into the statement as it stands, the quote would end the literal early and the
        // rest would be read as SQL, so this save succeeds only if the value is passed apart from
        // the statement or escaped.
        set.NoteFld->SetValue("含'引号' ; -- 和 中文");
        set.PriceFld->SetValue(12345.5);
        set.TimeFld->SetValue(QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
        set.Save();
        QCOMPARE(set.IdFld->AsInteger(), 1);  // the first key of an empty table
        set.DataSet()->Append();
        set.CodeFld->SetValue("FY00002");
        set.Save();
        QCOMPARE(set.IdFld->AsInteger(), 2);

        // This row already has its key, so Save has to update it. An insert instead would make the
        // count of 2 below fail.
        set.DataSet()->First();
        set.DataSet()->EditRecord();
        set.NoteFld->SetValue("改过");
        set.Save();
        // A second set reads the table afresh; checking the first one would show local values even
        // if nothing had been written.
        TItemSet again;
        QCOMPARE(again.Query("select * from items order by Id"), 2);
        QCOMPARE(again.NoteFld->AsString(), QStringLiteral("改过"));
        // 12345.5 and its double are exact in binary floating point, so equality can be tested
        // without a tolerance.
        QCOMPARE(again.PriceFld->AsFloat(), 12345.5);
        QCOMPARE(again.DoubleFld->AsFloat(), 24691.0);  // calculated from the loaded row
        QCOMPARE(again.TimeFld->AsDateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));

        set.DataSet()->Last();
        set.Drop();
        QCOMPARE(set.DataSet()->RecordCount(), 1);
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from items")), 1);
    }

    // When the database refuses a save, the exception reaches the caller, but the set must first
    // return to browse state with the old values. Otherwise the screen would show a value the
    // table does not hold.
    void failedSaveCancelsLocalEditAndKeepsRow()
    {
        TItemSet set;
        set.Query("select * from items");
        for (const char* c : {"keep", "other"}) {
            set.DataSet()->Append();
            set.CodeFld->SetValue(QString::fromLatin1(c));
            set.Save();
        }
        QStringList bad{"other"};  // a duplicate of a unique column
        // PostgreSQL enforces varchar(20) and refuses 30 characters. SQLite ignores the declared
        // length and would store them, so no error would come.
        if (TestDb::Current() == Engine::PostgreSQL)
            bad << QString(30, QLatin1Char('x'));  // longer than the column
        for (const QString& value : bad) {
            set.DataSet()->First();
            set.DataSet()->EditRecord();
            set.CodeFld->SetValue(value);
            QVERIFY_THROWS_EXCEPTION(DbError, set.Save());
            QCOMPARE(set.DataSet()->state(), TDataSet::dsBrowse);
            QCOMPARE(set.CodeFld->AsString(), QStringLiteral("keep"));
            QCOMPARE(VarToStr(Database().SelectValue("select Code from items where Id=1")), QStringLiteral("keep"));
        }
        // For an insert, undoing means that the appended row disappears altogether, where the
        // failed update above restored the row's old values.
        set.DataSet()->Append();
        set.CodeFld->SetValue("other");
        QVERIFY_THROWS_EXCEPTION(DbError, set.Save());
        QCOMPARE(set.DataSet()->RecordCount(), 2);  // the failed insert left no local row
    }

    void reopenShowsOtherWorkstationsRows()
    {
        TItemSet set;
        set.Query("select * from items where Code like :P order by Id", {{"P", "R%"}});
        QCOMPARE(set.DataSet()->RecordCount(), 0);
        Database().Execute("insert into items(Id, Code) values (1, 'R1')");
        Database().Execute("insert into items(Id, Code) values (2, 'X2')");
        Database().Execute("insert into items(Id, Code) values (3, 'R3')");
        // Reopen takes no arguments, so the record set has to remember both the statement and the
        // value bound to :P. X2 stays out because it does not match R%.
        set.Reopen();  // same statement, same parameters
        QCOMPARE(set.JoinValues(set.CodeFld, ","), QStringLiteral("R1,R3"));
        set.DataSet()->Last();
        // The change goes straight to the table, past the open set, so the set cannot show it
        // until it is read again.
        Database().Execute("update items set [Note]='n' where Id=3");
        set.Reopen();
        QCOMPARE(set.DataSet()->RecNo(), 1);  // the position survives
        QCOMPARE(set.NoteFld->AsString(), QStringLiteral("n"));
    }

    void sameNextIdFromTwoWorkstations()
    {
        TItemSet a, b;
        a.Query("select * from items");
        b.Query("select * from items");
        // NextKey computes a number and reserves nothing, so two callers can be given the same
        // one. The unique key of the table settles who keeps it.
        const int next = TRecordSet::NextKey("items");
        QCOMPARE(next, 1);
        // Both compute 1; the first insert wins, the second fails with the key error.
        Database().Execute("insert into items(Id, Code) values (:Id, 'first')", {{"Id", next}});
        b.DataSet()->Append();
        b.CodeFld->SetValue("second");
        // A zero Id counts as not yet assigned, so Save fetches a fresh key for this row.
        b.IdFld->SetValue(0);
        QVERIFY_THROWS_EXCEPTION(
            DbError, Database().Execute("insert into items(Id, Code) values (:Id, 'second')", {{"Id", next}}));
        QCOMPARE(VarToStr(Database().SelectValue("select Code from items where Id=1")), QStringLiteral("first"));
        b.Save();  // a second try takes the next free key
        QCOMPARE(b.IdFld->AsInteger(), 2);
    }

    // A key block counts its table's keys on from one read, through saves
    // too; another key column, and the time after the block, read the table.
    void keyBlockCountsOnFromOneRead()
    {
        // Without a block the next key is the highest one in the table plus one: 7 gives 8, and it
        // stays 8 until a row is inserted.
        Database().Execute("insert into items(Id, Code) values (7, 'seven')");
        QCOMPARE(TRecordSet::NextKey("items"), 8);
        QCOMPARE(TRecordSet::NextKey("items"), 8);  // nothing inserted: the same again
        {
            // The block works through its lifetime, so the inner braces matter. In it the calls
            // give 8, 9 and 10 although nothing has been inserted yet, and the save then takes 11
            // from the same count.
            const TKeyBlock block("items");
            QCOMPARE(TRecordSet::NextKey("items"), 8);
            QCOMPARE(TRecordSet::NextKey("items"), 9);
            QCOMPARE(TRecordSet::NextKey("ITEMS", "id"), 10);  // names without case
            // Price is not the block's column, so this reads the table, where the one row has a
            // Null price, and starts at 1.
            QCOMPARE(TRecordSet::NextKey("items", "Price"), 1);
            TItemSet set;
            set.Query("select * from items");
            set.DataSet()->Append();
            set.CodeFld->SetValue("counted");
            set.IdFld->SetValue(0);
            set.Save();
            QCOMPARE(set.IdFld->AsInteger(), 11);
        }
        // Checks that the block has ended. The table's highest key is now 20, so 21 is right; a
        // block still counting would answer 12.
        Database().Execute("insert into items(Id, Code) values (20, 'twenty')");
        QCOMPARE(TRecordSet::NextKey("items"), 21);
    }

    // A locked block's keys cannot be taken meanwhile, so its insert has no
    // retry point: a clash fails the save, where an unlocked block reads the
    // key again and goes on.
    void lockedKeyBlockInsertsWithoutRetry()
    {
        for (const bool locked : {false, true}) {
            Database().ExecuteDirect("delete from items");
            // Declared before the block, so by C++ rules it is destroyed after it, and the block's
            // whole life lies inside the transaction.
            TTransaction tx;
            const TKeyBlock block("items", "Id", locked);
            // This uses up key 1, so the block will hand out 2 next. The insert below takes 2
            // behind the block's back, which makes the coming save clash.
            QCOMPARE(TRecordSet::NextKey("items"), 1);
            Database().Execute("insert into items(Id, Code) values (2, 'taken')");
            TItemSet set;
            set.Query("select * from items");
            set.DataSet()->Append();
            set.CodeFld->SetValue("counted");
            set.IdFld->SetValue(0);
            if (locked) {
                QVERIFY_THROWS_EXCEPTION(DbError, set.Save());
            } else {
                // The first attempt with key 2 fails, the table is read again and 3 is taken.
                // Inside a PostgreSQL transaction a failed statement blocks those after it until a
                // rollback to a savepoint, so going on like this needs one set before the insert.
                set.Save();
                QCOMPARE(set.IdFld->AsInteger(), 3);
            }
        }
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc file has to be included here,
// after the class definition, or its meta-object code would be missing at link time.
AGENCY_TEST_ON_ENGINES(TestDataSet, Empty)
#include "tst_dataset.moc"
