// The client record set on both engines: fields and range texts of the
// demonstration clients, the search, the match against a house and the writes.
#include <QApplication>
#include <QtTest>
#include <cmath>

#include "core/errors.h"
#include "core/messages.h"
#include "core/pinyin.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/shopset.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
using Checks::Count;
// Reloaded by init() before each test, because the tests add, change and delete clients and then
// rely on fixed numbers, such as 20 clients in the table and 21 as the next Id.
const QStringList kClientTables{"client", "clientvisits", "clientchanges", "clientattention"};

// The Ids of the loaded rows. Unsorted they keep the order of the list, so a comparison checks the
// order too; sorted they are compared as numbers, with 9 before 10.
QString ids(TClientSet& s, bool sorted = false)
{
    return Checks::Column(s, QStringLiteral("Id"), sorted);
}

// Turns a map of member names and values into search criteria, so that a test row can name just
// what it searches by. Text members are reached through a pointer; a key that is not a text member
// leaves the pointer null and goes on to the typed branches. An unknown key aborts the run, since
// a misspelt one would otherwise pass as a search without criteria.
TClientCriteria criteria(const QVariantMap& m)
{
    TClientCriteria c;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString& k = it.key();
        const QVariant& v = it.value();
        QString* text = k == "DealType"    ? &c.DealType
                        : k == "Linkman"   ? &c.Linkman
                        : k == "LinkTel"   ? &c.LinkTel
                        : k == "HouseName" ? &c.HouseName
                        : k == "Purpose"   ? &c.Purpose
                        : k == "Address"   ? &c.Address
                        : k == "State"     ? &c.State
                        : k == "Code"      ? &c.Code
                        : k == "ComeFrom"  ? &c.ComeFrom
                        : k == "Billman"   ? &c.Billman
                        : k == "Broker"    ? &c.Broker
                        : k == "Note"      ? &c.Note
                        : k == "District"  ? &c.District
                        : k == "City"      ? &c.City
                                           : nullptr;
        if (text)
            *text = v.toString();
        else if (k == "Rooms")
            c.Rooms = v.toInt();
        else if (k == "Area")
            c.Area = v.toDouble();
        else if (k == "Price")
            c.Price = v.toDouble();
        else if (k == "BillFrom")
            c.BillFrom = v.toDate();
        else if (k == "BillTo")
            c.BillTo = v.toDate();
        else
            qFatal("unknown criterion %s", qPrintable(k));
    }
    return c;
}

// Saves a client through the record set itself and returns its new Id. Fields missing from the map
// are left unset. A QVariantMap is walked in key order, so the values are set alphabetically by
// field name and not in the order the caller wrote them.
int addClient(const QVariantMap& values)
{
    return Checks::AddRecord<TClientSet>(values);
}
}  // namespace

// Qt Test runs a slot once for each row its _data partner adds, and calls init() before each of
// those runs. A row therefore starts from the delivered clients even when the row before it added
// or dropped some, and the expected Ids and counts hold in whatever order the slots run.
class TestClients : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    void init()
    {
        TestDb::ReloadDelivered(kClientTables);
        // The messages are cleared along with the tables, so that a test asserting that no message
        // was shown is not failed by one left over from an earlier row.
        Session::Set(QStringLiteral("lina"), 1);
        Messages::clearShown();
    }

    // A size of -1 is what a field without a width of its own reports, as Id, Fund1 and LinkNote
    // do. IsRecycle is the one row here that is expected to be hidden.
    void fieldsCarryLabelWidthAndVisibility_data()
    {
        Checks::FieldColumns();
        QTest::newRow("Id shown") << "Id"
                                  << "Id" << -1 << true;
        QTest::newRow("IsRecycle") << "IsRecycle"
                                   << "IsRecycle" << -1 << false;
        QTest::newRow("Code") << "Code"
                              << "编号" << 20 << true;
        QTest::newRow("ShopId") << "ShopId"
                                << "分店ID" << -1 << true;
        QTest::newRow("Linkman") << "Linkman"
                                 << "客户姓名" << 20 << true;
        QTest::newRow("LinkNote shown") << "LinkNote"
                                        << "联系备注" << -1 << true;
        QTest::newRow("HouseName") << "HouseName"
                                   << "楼盘" << 50 << true;
        QTest::newRow("District") << "District"
                                  << "区域" << 20 << true;
        QTest::newRow("Fund1") << "Fund1"
                               << "价格1" << -1 << true;
        QTest::newRow("BillTime") << "BillTime"
                                  << "登记日期" << -1 << true;
        QTest::newRow("RoomCalc") << "RoomCalc"
                                  << "[户型]" << 20 << true;
        QTest::newRow("PriceCalc") << "PriceCalc"
                                   << "[价格]" << 20 << true;
    }
    // The set is not opened: labels, sizes and visibility are there once it is constructed.
    // CompareField fetches the columns of the current test row itself.
    void fieldsCarryLabelWidthAndVisibility()
    {
        TClientSet s;
        Checks::CompareField(s.DataSet());
    }

    // Rows with an Id read a delivered client; rows with 0 build one from the given values. Bounds
    // that are not set read as 0, so an untouched client gives "0 - 0室". Fractions are kept and
    // whole numbers get no decimals: 80.5 and 120 become "80.5 - 120平方".
    void rangeTexts_data()
    {
        QTest::addColumn<int>("id");  // 0: a local row with the given values
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QStringList>("texts");  // rooms, area, price
        QTest::newRow("client 1") << 1 << QVariantMap{}
                                  << QStringList{"2 - 3室", "80 - 110平方", "1200000 - 1600000元"};
        QTest::newRow("client 9") << 9 << QVariantMap{} << QStringList{"0 - 0室", "50 - 80平方", "10000 - 15000元"};
        QTest::newRow("nothing set") << 0 << QVariantMap{} << QStringList{"0 - 0室", "0 - 0平方", "0 - 0元"};
        QTest::newRow("fractions") << 0
                                   << QVariantMap{{"Area1", 80.5}, {"Area2", 120}, {"Fund1", 0}, {"Fund2", 2500.75}}
                                   << QStringList{"0 - 0室", "80.5 - 120平方", "0 - 2500.75元"};
    }
    void rangeTexts()
    {
        QFETCH(int, id);
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, texts);
        TClientSet s;
        if (id) {
            s.OpenById(id);
        } else {
            // Opens the data set without running a statement, which gives an empty local table to
            // append to.
            s.DataSet()->Open();
            s.DataSet()->Append();
            for (auto it = values.begin(); it != values.end(); ++it)
                s.DataSet()->FieldByName(it.key())->SetValue(it.value());
            // The range texts are read after Post has ended the edit. Save is not called, as the
            // row is needed here just for its calculated fields.
            s.DataSet()->Post();
        }
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(s.RoomCalcFld->AsString(), texts[0]);
        QCOMPARE(s.AreaCalcFld->AsString(), texts[1]);
        QCOMPARE(s.PriceCalcFld->AsString(), texts[2]);
    }

    // The expected Ids are in list order, highest first. Range criteria are met when the given
    // number lies between a client's two bounds: client 1 asks for 2 to 3 rooms, so it is found
    // for 3 rooms and missing for 4.
    void findByEachCriterion_data()
    {
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("expected");
        // 19 of the 20 clients: number 20 is in the recycle bin, which the search leaves out.
        const QString all = "19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1";
        QTest::newRow("nothing given") << QVariantMap{} << all;
        // "全部" stands for no restriction and must not be compared with the column. The two rows
        // after it split the same list into 12 buyers and 7 tenants.
        QTest::newRow("all deal types") << QVariantMap{{"DealType", "全部"}} << all;
        QTest::newRow("buyers") << QVariantMap{{"DealType", "求购"}} << "19,18,16,15,14,13,10,7,6,4,2,1";
        QTest::newRow("tenants") << QVariantMap{{"DealType", "求租"}} << "17,12,11,9,8,5,3";
        QTest::newRow("three rooms within the range") << QVariantMap{{"Rooms", 3}} << "19,18,16,14,13,11,10,6,5,4,2,1";
        QTest::newRow("four rooms") << QVariantMap{{"Rooms", 4}} << "19,15,11,7,6,2";
        QTest::newRow("area within the range") << QVariantMap{{"Area", 100}} << "19,18,16,14,13,6,5,2,1";
        QTest::newRow("price within the range") << QVariantMap{{"Price", 1500000}} << "14,13,6,1";
        QTest::newRow("registered from") << QVariantMap{{"BillFrom", QDate(2026, 8, 13)}} << "19,18,17,16";
        QTest::newRow("registered up to midnight") << QVariantMap{{"BillTo", QDate(2026, 2, 11)}} << "2,1";
        QTest::newRow("name contains") << QVariantMap{{"Linkman", "女士"}} << "17,15,13,11,8,6,4,2";
        QTest::newRow("telephone contains") << QVariantMap{{"LinkTel", "2530"}} << "10";
        QTest::newRow("estate contains") << QVariantMap{{"HouseName", "花园"}} << "11,5";
        QTest::newRow("use contains") << QVariantMap{{"Purpose", "商"}} << "12,9,3";
        QTest::newRow("address contains") << QVariantMap{{"Address", "武侯区"}} << "12,11,10";
        QTest::newRow("state contains") << QVariantMap{{"State", "成交"}} << "19";
        QTest::newRow("code contains") << QVariantMap{{"Code", "0001"}} << "19,18,17,16,15,14,13,12,11,10,1";
        QTest::newRow("source") << QVariantMap{{"ComeFrom", "网络平台"}} << "16,14,11,6,1";
        // Source, broker and city are compared as whole values, unlike the criteria whose rows say
        // "contains". "网络平台" finds five clients, while its beginning "网络" finds none; the city row
        // with "成" checks the same.
        QTest::newRow("source is no contains") << QVariantMap{{"ComeFrom", "网络"}} << "";
        QTest::newRow("registered by") << QVariantMap{{"Billman", "zhangwei"}} << "17,13,7,5,3,1";
        QTest::newRow("broker") << QVariantMap{{"Broker", "lina"}} << "19,18,16,14,8,4,2";
        QTest::newRow("remarks contain") << QVariantMap{{"Note", "全款"}} << "15";
        QTest::newRow("district contains") << QVariantMap{{"District", "武侯"}} << "12,11,10";
        QTest::newRow("city") << QVariantMap{{"City", "成都"}} << all;
        QTest::newRow("city is no contains") << QVariantMap{{"City", "成"}} << "";
        // The tenants are 17,12,11,9,8,5,3, and the district narrows them to 9 and 8. Joined by
        // "or" the list would keep the other tenants.
        QTest::newRow("criteria joined by and") << QVariantMap{{"DealType", "求租"}, {"District", "金牛"}} << "9,8";
    }
    void findByEachCriterion()
    {
        QFETCH(QVariantMap, given);
        QFETCH(QString, expected);
        TClientSet s;
        const int n = s.Find(criteria(given));
        // Checked before the rows, because a faulty statement shows a message and leaves no rows.
        // Where the expected list is empty, such a failure would otherwise look like a correct
        // result.
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        QCOMPARE(ids(s), expected);
        QCOMPARE(n, s.DataSet()->RecordCount());
    }

    // Characters with a meaning in LIKE patterns or in SQL text must be searched for as
    // themselves. Where a name is expected, it is the one added client that contains the text;
    // where none is expected, the text occurs in no client's column, and finding rows means that
    // it was read as a pattern or as part of the statement.
    void textCriteriaAreLiteral_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedName");  // empty: nothing found
        QTest::newRow("percent") << "Linkman"
                                 << "%"
                                 << "百分%";
        QTest::newRow("underscore") << "Linkman"
                                    << "_"
                                    << "A_B";
        QTest::newRow("bracket") << "Linkman"
                                 << "]"
                                 << "x]y";
        QTest::newRow("backslash") << "Linkman"
                                   << "\\"
                                   << "C\\D";
        QTest::newRow("quote injection contains") << "Linkman"
                                                  << "' or 1=1 --"
                                                  << "O' or 1=1 --";
        QTest::newRow("quote injection in district") << "District"
                                                     << "' or 1=1 --"
                                                     << "";
        QTest::newRow("quote injection equals") << "Broker"
                                                << "' or '1'='1"
                                                << "";
        // The added clients have a state, so a "%" taken as a wildcard would match them. Taken
        // literally it finds nothing.
        QTest::newRow("wildcard in state") << "State"
                                           << "%"
                                           << "";
        QTest::newRow("wildcard in remarks") << "Note"
                                             << "_"
                                             << "";
    }
    void textCriteriaAreLiteral()
    {
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(QString, expectedName);
        // Each name holds one of the searched texts and none of the others, so a count of 1 shows
        // that the character was matched as itself. An underscore read as a wildcard would match
        // all five.
        for (const QString& name : {QStringLiteral("百分%"), QStringLiteral("A_B"), QStringLiteral("x]y"),
                                    QStringLiteral("C\\D"), QStringLiteral("O' or 1=1 --")})
            addClient({{"Linkman", name}, {"State", "正常"}});
        TClientSet s;
        s.Find(criteria({{member, text}}));
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        if (expectedName.isEmpty()) {
            QCOMPARE(s.DataSet()->RecordCount(), 0);
        } else {
            QCOMPARE(s.DataSet()->RecordCount(), 1);
            QCOMPARE(s.LinkmanFld->AsString(), expectedName);
        }
    }

    // A client matches when rooms and area lie in its ranges and the sale price or the rent lies
    // in its price range. House 1 has 3 rooms, 108.5 square metres and costs 1580000, inside
    // client 1's 2 - 3, 80 - 110 and 1200000 - 1600000. The shop fits client 9 by its rent: 0
    // rooms, 65 within 50 - 80, and 12000 within 10000 - 15000.
    void matchForHouse_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("salePrice");
        QTest::addColumn<double>("rent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("house 1") << 3 << 108.5 << 1580000.0 << 0.0 << "1,6,13";
        QTest::newRow("house 6, sale or rent") << 3 << 98.6 << 1350000.0 << 3500.0 << "1,5,14";
        QTest::newRow("shop without rooms") << 0 << 65.0 << 2600000.0 << 12000.0 << "9";
        QTest::newRow("too large for everybody") << 3 << 500.0 << 1350000.0 << 3500.0 << "";
    }
    void matchForHouse()
    {
        QFETCH(int, room);
        QFETCH(double, area);
        QFETCH(double, salePrice);
        QFETCH(double, rent);
        QFETCH(QString, expected);
        TClientSet s;
        const int n = s.MatchForHouse(room, area, salePrice, rent);
        // Sorted, since this test is about which clients match and not about their order.
        QCOMPARE(ids(s, true), expected);
        QCOMPARE(n, s.DataSet()->RecordCount());
    }

    // A house price of 万元 turned into yuan lands just off the whole yuan
    // (0.57 * 10000 = 5699.999...); it still matches a client asking exactly that.
    void priceBoundsMatchTheStoredValue_data() { Checks::InexactPrices(); }
    void priceBoundsMatchTheStoredValue()
    {
        QFETCH(double, fund);
        // The whole yuan a client would be stored with: 1.13 gives 11300. It goes into both Fund1
        // and Fund2, so the range is a single value and a price slightly off it misses unless the
        // comparison allows for the difference.
        const double yuan = std::round(fund * 10000);
        const int id = addClient({{"Room1", 9},
                                  {"Room2", 9},
                                  {"Area1", 999},
                                  {"Area2", 999},
                                  {"Fund1", yuan},
                                  {"Fund2", yuan},
                                  {"DealType", "求购"}});
        TClientSet s;
        // The price is passed unrounded on purpose. Nine rooms and 999 square metres keep the
        // delivered clients out, and the rent lies far beyond the asked price, so the match can
        // come from the sale price alone.
        s.MatchForHouse(9, 999, fund * 10000, 99990000);
        QCOMPARE(ids(s), QString::number(id));
    }

    // The sale price lies far outside the tenant's 3000 - 5000, yet a rent of 4000 is enough for a
    // match. A rent of 5001, one yuan above the upper bound, finds nobody, so whatever tolerance
    // the price comparison has must stay below one yuan.
    void rentMatchesWhateverTheSalePrice()
    {
        const int tenant = addClient({{"Room1", 2},
                                      {"Room2", 2},
                                      {"Area1", 60},
                                      {"Area2", 80},
                                      {"Fund1", 3000},
                                      {"Fund2", 5000},
                                      {"DealType", "求租"}});
        TClientSet s;
        s.MatchForHouse(2, 70, 99990000, 4000);
        QCOMPARE(ids(s), QString::number(tenant));
        s.MatchForHouse(2, 70, 99990000, 5001);
        QCOMPARE(s.DataSet()->RecordCount(), 0);
    }

    void saveWritesEveryColumnButEntryTime()
    {
        TClientSet s;
        s.OpenEmpty();
        QVERIFY(s.DataSet()->Active());
        QCOMPARE(s.DataSet()->RecordCount(), 0);
        QList<TField*> written;
        // The initials are derived from their names, not filled in.
        for (TField* f : s.StoredColumns())
            if (f != s.IdFld && f != s.LinkmanPyFld && f != s.BrokerPyFld)
                written << f;
        // The 37 stored columns less the Id and the two columns of initials. The fixed numbers
        // make a newly added column show up here, so that it is considered for this test. AddTime
        // is not among the stored columns at all.
        QCOMPARE(written.size(), 34);
        QCOMPARE(s.StoredColumns().size(), 37);
        QVERIFY(!written.contains(s.AddTimeFld));

        s.DataSet()->Append();
        // Round 0 and, further down, round 1 give a column different values: the fourth column
        // gets 30 and then 31 if it is an integer, and a flag goes from false to true. A column
        // left out of the insert or the update is thereby noticed.
        Checks::FillColumns(written, 0);
        s.Save();
        const int id = s.IdFld->AsInteger();
        QCOMPARE(id, 21);
        TClientSet back;
        back.OpenById(id);
        // Read through a second set, so the values come from the table and not from the rows that
        // s still holds. A mismatch marks the test as failed but returns from the helper only, and
        // the lines after it still run.
        Checks::CompareColumns(back, written, 0);
        QVERIFY(!back.AddTimeFld->IsNull());
        const QVariant entered = back.AddTimeFld->Value();

        s.DataSet()->EditRecord();
        Checks::FillColumns(written, 1);
        s.Save();
        // Still 21: saving an edited record updates its row and does not insert another.
        QCOMPARE(Count("select count(*) from client"), 21);
        back.DataSet()->Close();
        back.OpenById(id);
        Checks::CompareColumns(back, written, 1);
        // The initials must follow the names of the second round, which shows that they are worked
        // out again when an existing client is saved.
        QCOMPARE(back.LinkmanPyFld->AsString(), Pinyin::Initials(back.LinkmanFld->AsString()));
        QCOMPARE(back.BrokerPyFld->AsString(), Pinyin::Initials(back.BrokerFld->AsString()));
        // The entry time is set when the client is first saved and survives later saves.
        QCOMPARE(back.AddTimeFld->Value(), entered);
    }

    // Both actions work on the current row, hence the Locate before them, and reach the table
    // without a call to Save. A client whose recycle flag changes leaves the list it was shown in:
    // the search drops from 19 to 18, and the bin, holding 13 and 20, keeps 13 once 20 is
    // restored.
    void recycleAndBrokerChange()
    {
        TClientSet s;
        QCOMPARE(s.Find(TClientCriteria()), 19);
        QVERIFY(s.DataSet()->Locate("Id", 13));
        s.ChangeBroker(QStringLiteral("zhangwei"));
        QCOMPARE(s.BrokerFld->AsString(), QStringLiteral("zhangwei"));
        QCOMPARE(Count("select count(*) from client where Id=13 and Broker='zhangwei'"), 1);
        s.SetRecycle(true);
        QCOMPARE(s.DataSet()->RecordCount(), 18);
        // abs() accepts a flag stored as 1 or as -1.
        QCOMPARE(Count("select count(*) from client where abs(IsRecycle)=1"), 2);

        TClientSet box;
        QCOMPARE(box.OpenRecycled(), 2);
        QVERIFY(box.DataSet()->Locate("Id", 20));
        box.SetRecycle(false);
        QCOMPARE(ids(box), QStringLiteral("13"));
        QCOMPARE(Count("select count(*) from client where Id=20 and abs(IsRecycle)=0"), 1);
    }

    // DeleteCurrent leaves a client alone, both in the list and in the table; removing one is the
    // task of Drop.
    void deletingTheCurrentRowKeepsTheClient()
    {
        TClientSet s;
        s.OpenById(4);
        s.DeleteCurrent();
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(Count("select count(*) from client where Id=4"), 1);
    }

    void dropRemovesTheClientWithItsDetails()
    {
        // Gives client 2 a visit and an attention row, so that there are details to be removed
        // with it.
        Database().Execute("insert into clientvisits(Id, ClientId, Handman) values (100, 2, 'lina')");
        Database().Execute("insert into clientattention(LoginId, ClientId) values ('lina', 2)");
        TClientSet s;
        s.Find(TClientCriteria());
        QVERIFY(s.DataSet()->Locate("Id", 2));
        QVERIFY(s.Drop());
        QCOMPARE(s.DataSet()->RecordCount(), 18);
        QVERIFY(!s.DataSet()->Locate("Id", 2));
        QCOMPARE(Count("select count(*) from client where Id=2"), 0);
        for (const char* table : {"clientvisits", "clientchanges", "clientattention"})
            QCOMPARE(Count(QStringLiteral("select count(*) from %1 where ClientId=2").arg(QLatin1String(table))), 0);
        // Other clients keep theirs.
        QCOMPARE(Count("select count(*) from clientvisits"), 9);
        // The counts of the detail rows that belong to other clients; a delete without the
        // ClientId condition would bring them to 0.
        QCOMPARE(Count("select count(*) from clientchanges"), 1);
        QCOMPARE(Count("select count(*) from clientattention"), 2);
    }

    // Drop needs a current row. Without one, whether the set was never opened or is open and
    // empty, it returns false and the table keeps its 20 clients, the recycled one included.
    void dropOnAnEmptyListReportsFalse()
    {
        TClientSet s;
        QVERIFY(!s.Drop());  // never opened
        s.OpenEmpty();
        QVERIFY(!s.Drop());
        QCOMPARE(Count("select count(*) from client"), 20);
    }
};

// The moc file is included after this because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
AGENCY_TEST_ON_ENGINES(TestClients, Delivered)
#include "tst_clients.moc"
