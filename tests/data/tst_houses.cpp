// The house record set on both engines: fields and display texts of the
// demonstration houses, the search, the match, the duplicate check and the
// writes (save, recycle, broker, drop).
#include <QApplication>
#include <QScopeGuard>
#include <QtTest>
#include <cmath>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/pinyin.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/houseset.h"
#include "data/shopset.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
// The tables that init() reloads before each test: the house itself and the five detail tables
// that Drop() clears with it. Tests that delete or recycle houses rely on getting 30 houses back.
const QStringList kHouseTables{"house", "housevisits", "deals", "housechanges", "houseimages", "houseattention"};

using Checks::Count;

// The order matters in the search tests, which leave sorted off. The match and recycle tests ask
// which houses are found, in whatever order, and sort by number, so 5 comes before 29.
QString ids(THouseSet& s, bool sorted = false)
{
    return Checks::Column(s, QStringLiteral("Id"), sorted);
}

// Reads a column past the record set. A column name cannot be a bound parameter, so it goes into
// the text through SqlName, while the Id is bound.
QVariant columnOf(int id, const QString& column)
{
    return Database().SelectValue(QStringLiteral("select %1 from house where Id=:Id").arg(TRecordSet::SqlName(column)),
                                  {{"Id", id}});
}

// The search criteria from name/value pairs, as a table of cases gives them.
THouseCriteria criteria(const QVariantMap& m)
{
    // Members that the map does not name keep their defaults, which Find() takes as not given: an
    // empty map finds all 28 listed houses. The default of Room cannot be 0, since 0 is a
    // criterion of its own.
    THouseCriteria c;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString& k = it.key();
        const QVariant& v = it.value();
        // Three chains turn the name into the address of a member, one chain for each type. A
        // known name matches in one of them and leaves the other two pointers null; CanSettle, the
        // one bool, is handled on its own below.
        QString* text = k == "DealType"       ? &c.DealType
                        : k == "District"     ? &c.District
                        : k == "Place"        ? &c.Place
                        : k == "HouseName"    ? &c.HouseName
                        : k == "Address"      ? &c.Address
                        : k == "CanSchool"    ? &c.CanSchool
                        : k == "HouseType"    ? &c.HouseType
                        : k == "RightProp"    ? &c.RightProp
                        : k == "Billman"      ? &c.Billman
                        : k == "Note"         ? &c.Note
                        : k == "Code"         ? &c.Code
                        : k == "State"        ? &c.State
                        : k == "Broker"       ? &c.Broker
                        : k == "ComeFrom"     ? &c.ComeFrom
                        : k == "VisitHandman" ? &c.VisitHandman
                        : k == "PropNo"       ? &c.PropNo
                        : k == "Linkman"      ? &c.Linkman
                        : k == "LinkTel"      ? &c.LinkTel
                        : k == "Purpose"      ? &c.Purpose
                        : k == "Keys"         ? &c.Keys
                        : k == "City"         ? &c.City
                                              : nullptr;
        int* number = k == "Room"            ? &c.Room
                      : k == "Hall"          ? &c.Hall
                      : k == "Bath"          ? &c.Bath
                      : k == "Balcony"       ? &c.Balcony
                      : k == "FundFrom"      ? &c.FundFrom
                      : k == "FundTo"        ? &c.FundTo
                      : k == "RentFrom"      ? &c.RentFrom
                      : k == "RentTo"        ? &c.RentTo
                      : k == "FloorFrom"     ? &c.FloorFrom
                      : k == "FloorTo"       ? &c.FloorTo
                      : k == "AreaFrom"      ? &c.AreaFrom
                      : k == "AreaTo"        ? &c.AreaTo
                      : k == "BuildYearFrom" ? &c.BuildYearFrom
                      : k == "ShopId"        ? &c.ShopId
                                             : nullptr;
        QDate* date = k == "BillFrom"    ? &c.BillFrom
                      : k == "BillTo"    ? &c.BillTo
                      : k == "VisitFrom" ? &c.VisitFrom
                      : k == "VisitTo"   ? &c.VisitTo
                                         : nullptr;
        // An unknown name ends the program. Were it skipped, a misspelled criterion would search
        // for nothing in particular and return the full list. A member added to THouseCriteria
        // needs an entry in a chain before a data row can use it.
        if (text)
            *text = v.toString();
        else if (number)
            *number = v.toInt();
        else if (date)
            *date = v.toDate();
        else if (k == "CanSettle")
            c.CanSettle = v.toBool();
        else
            qFatal("unknown criterion %s", qPrintable(k));
    }
    return c;
}
}  // namespace

// The delivered data holds 30 houses: 1 to 28 are listed, 29 and 30 are in the recycle bin.
// Expected Ids and counts follow from that, so the next house saved becomes 31 and a full search
// returns 28.
class TestHouses : public QObject {
    Q_OBJECT
    bool pg() const { return TestDb::Current() == Engine::PostgreSQL; }

    // A new house saved through the set; returns its Id.
    int addHouse(const QVariantMap& values)
    {
        // Opening with Id 0 makes the set ready for Append() without loading a list of houses.
        THouseSet s;
        s.OpenById(0);
        s.DataSet()->Append();
        // City and deal type are filled first, so that an entry in values can replace them, as the
        // searches by City need.
        s.CityFld->SetValue(QStringLiteral("成都"));
        s.DealTypeFld->SetValue(QStringLiteral("出售"));
        // The map hands out its entries sorted by key, not in the order they were written. Errors
        // from setting or saving are not caught, since some tests expect them.
        for (auto it = values.begin(); it != values.end(); ++it)
            s.DataSet()->FieldByName(it.key())->SetValue(it.value());
        s.Save();
        return s.IdFld->AsInteger();
    }

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    // Runs before each data row too, so rows that add or change houses do not see each other's
    // work.
    void init()
    {
        TestDb::ReloadDelivered(kHouseTables);
        Session::Set(QStringLiteral("zhangwei"), 1);
        Messages::clearShown();
    }

    // Each row gives the field name, label, width and visibility, in the order in which
    // CompareField reads the columns.
    void fieldsCarryLabelWidthAndVisibility_data()
    {
        Checks::FieldColumns();
        QTest::newRow("Id") << "Id"
                            << "Id" << -1 << false;
        QTest::newRow("IsRecycle") << "IsRecycle"
                                   << "IsRecycle" << -1 << false;
        QTest::newRow("ShopId") << "ShopId"
                                << "分店ID" << -1 << true;
        // The shop name is looked up through ShopId and is not a column of its own to save, which
        // savedColumnsLeaveOutKeyEntryTimeAndPicture checks.
        QTest::newRow("ShopName") << "ShopName"
                                  << "<分店>" << 30 << true;
        // The width of 20 is what the code of 21 characters in
        // failedSaveCancelsAndReportsTheDriver goes beyond.
        QTest::newRow("Code") << "Code"
                              << "编号" << 20 << true;
        QTest::newRow("Seat") << "Seat"
                              << "幢/座" << 20 << false;
        QTest::newRow("FloorStr") << "FloorStr"
                                  << "[楼层]" << 30 << true;
        QTest::newRow("BuildYearOutwall") << "BuildYearOutwall"
                                          << "[年限]" << 20 << true;
        QTest::newRow("CanSettle") << "CanSettle"
                                   << "落户" << 4 << true;
        QTest::newRow("ShareArea") << "ShareArea"
                                   << "公摊(%)" << -1 << false;
        // The long text test expects this 250 in its error text, so the two change together.
        QTest::newRow("Note") << "Note"
                              << "备注" << 250 << true;
        QTest::newRow("AreaNote") << "AreaNote"
                                  << "面积备注" << 30 << false;
        QTest::newRow("AreaCalc") << "AreaCalc"
                                  << "[面积]" << 30 << true;
        QTest::newRow("Fund") << "Fund"
                              << "售价(万元)" << -1 << true;
        QTest::newRow("LinkTel") << "LinkTel"
                                 << "联系电话" << 100 << true;
        QTest::newRow("LinkNote") << "LinkNote"
                                  << "联系人备注" << -1 << false;
        QTest::newRow("BillTime") << "BillTime"
                                  << "委托日期" << -1 << true;
        QTest::newRow("AddTime") << "AddTime"
                                 << "录入时间" << -1 << true;
        QTest::newRow("Imagex") << "Imagex"
                                << "户型图" << -1 << false;
    }
    void fieldsCarryLabelWidthAndVisibility()
    {
        THouseSet s;
        Checks::CompareField(s.DataSet());
    }

    void savedColumnsLeaveOutKeyEntryTimeAndPicture()
    {
        THouseSet s;
        // A new column in the set changes this number and also the 68 in
        // saveWritesEveryColumnButEntryTimeAndPicture.
        QCOMPARE(s.StoredColumns().size(), 72);  // 68 written columns, three initials and the key
        QVERIFY(!s.StoredColumns().contains(s.AddTimeFld));
        QVERIFY(!s.StoredColumns().contains(s.ImagexFld));
        QVERIFY(!s.StoredColumns().contains(s.ShopNameFld));
    }

    // Computed texts of delivered houses, as a list shows them. They depend on the delivered
    // values, so a change to that data can break rows here without any change to the code.
    void demoHousesShowTheirDisplayTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 rooms") << 1 << "RoomTypeCalc"
                                 << "3室2厅2卫1阳台";
        QTest::newRow("1 floor") << 1 << "FloorStr"
                                 << "8/18";
        QTest::newRow("1 built") << 1 << "BuildDate"
                                 << "2012年6月";
        QTest::newRow("1 decorated") << 1 << "DecorateDate"
                                     << "2013年1月";
        QTest::newRow("1 age and wall") << 1 << "BuildYearOutwall"
                                        << "2012真石漆";
        QTest::newRow("1 area") << 1 << "AreaCalc"
                                << "108.5";
        QTest::newRow("1 fee rounded") << 1 << "MgrFundCalc"
                                       << "2元/平方米/月";
        QTest::newRow("1 stairs") << 1 << "DoorCalc"
                                  << "2梯4户";
        // Without an amount and a unit the text is a bare 0, not an empty one.
        QTest::newRow("1 no rent") << 1 << "RentFundCalc"
                                   << "0";
        QTest::newRow("1 shop") << 1 << "ShopName"
                                << "总店";
        // The free text about further area is joined to the number with a plus sign.
        QTest::newRow("2 other area") << 2 << "AreaCalc"
                                      << "132+赠送入户花园约6平方米";
        QTest::newRow("3 rent") << 3 << "RentFundCalc"
                                << "3200元/月";
        // House 4 has no rooms, so only the bath is named; counts of zero are left out together
        // with their unit.
        QTest::newRow("4 office rooms") << 4 << "RoomTypeCalc"
                                        << "1卫";
        QTest::newRow("4 office stairs") << 4 << "DoorCalc"
                                         << "6梯12户";
        QTest::newRow("13 branch") << 13 << "ShopName"
                                   << "武侯分店";
        QTest::newRow("13 fee") << 13 << "MgrFundCalc"
                                << "1元/平方米/月";
        // Lower floor, upper floor, then the number of floors: the house takes floors 1 to 3 of 3.
        QTest::newRow("26 two floors") << 26 << "FloorStr"
                                       << "1-3/3";
        QTest::newRow("26 villa") << 26 << "RoomTypeCalc"
                                  << "5室3厅4卫3阳台";
        // Unlike the room text, the stairs text keeps its units when there are no numbers.
        QTest::newRow("26 no stairs") << 26 << "DoorCalc"
                                      << "梯户";
        QTest::newRow("26 fee half") << 26 << "MgrFundCalc"
                                     << "7元/平方米/月";
    }
    void demoHousesShowTheirDisplayTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, text);
        THouseSet s;
        s.OpenById(id);
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(s.DataSet()->FieldByName(field)->AsString(), text);
    }

    // Cases the delivered houses do not cover: zeros, missing halves of a pair, negative floors
    // and rounding.
    void displayTextEdgeCases_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("no rooms") << QVariantMap{{"Room", 0}, {"Hall", 2}, {"Bath", 1}, {"Balcony", 0}}
                                  << "RoomTypeCalc"
                                  << "2厅1卫";
        QTest::newRow("nothing counted") << QVariantMap{} << "RoomTypeCalc"
                                         << "";
        // Only an upper floor of 0 or none is left out. With -1 the text is 5, the dash between
        // the floors, then -1 with its own sign, hence two dashes.
        QTest::newRow("negative upper floor")
            << QVariantMap{{"Floor", 5}, {"FloorB", -1}, {"FloorCount", 18}} << "FloorStr"
            << "5--1/18";
        // The slash stays even when the number of floors is missing.
        QTest::newRow("no floor count") << QVariantMap{{"Floor", 5}, {"FloorB", 0}} << "FloorStr"
                                        << "5/";
        QTest::newRow("basement") << QVariantMap{{"Floor", -2}, {"FloorCount", 30}} << "FloorStr"
                                  << "-2/30";
        // A year of 0 counts as missing, and the month then stands alone.
        QTest::newRow("month without year") << QVariantMap{{"BuildYear", 0}, {"BuildMonth", 3}} << "BuildDate"
                                            << "3月";
        QTest::newRow("year without month") << QVariantMap{{"DecorateYear", 2020}} << "DecorateDate"
                                            << "2020年";
        QTest::newRow("no date") << QVariantMap{} << "DecorateDate"
                                 << "";
        QTest::newRow("age without wall") << QVariantMap{{"BuildYear", 1999}} << "BuildYearOutwall"
                                          << "1999";
        QTest::newRow("area without other") << QVariantMap{{"BuildArea", 90.25}, {"OtherArea", ""}} << "AreaCalc"
                                            << "90.25";
        // A missing amount reads as 0 as long as there is a unit, while the rent of house 1 has no
        // unit and shows the 0 alone.
        QTest::newRow("fee without amount") << QVariantMap{{"MgrFundUnit", "元/月"}} << "MgrFundCalc"
                                            << "0元/月";
        // Amounts are rounded to whole yuan, not cut off: 2999.6 becomes 3000.
        QTest::newRow("rent rounded") << QVariantMap{{"RentFund", 2999.6}, {"RentFundUnit", "元/月"}} << "RentFundCalc"
                                      << "3000元/月";
    }
    void displayTextEdgeCases()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QString, field);
        QFETCH(QString, text);
        THouseSet s;
        s.DataSet()->Open();
        s.DataSet()->Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            s.DataSet()->FieldByName(it.key())->SetValue(it.value());
        // Post() and not Save(): the texts are checked on a row that takes no part in the saving
        // code.
        s.DataSet()->Post();
        QCOMPARE(s.DataSet()->FieldByName(field)->AsString(), text);
    }

    void findByEachCriterion_data()
    {
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("expected");
        // Find() returns the highest Id first. 29 and 30 are missing because they are recycled.
        const QString all = "28,27,26,25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1";
        QTest::newRow("nothing given") << QVariantMap{} << all;
        QTest::newRow("deal type all") << QVariantMap{{"DealType", "全部"}} << all;
        // 租售 means sale or rent, so houses 24, 19, 14, 12, 6 and 3 appear both here and in the
        // search for 出租. Searching for 租售 itself finds those six alone.
        QTest::newRow("for sale includes sale or rent")
            << QVariantMap{{"DealType", "出售"}} << "28,27,26,25,24,22,21,19,18,17,16,14,13,12,10,9,7,6,5,3,2,1";
        QTest::newRow("for rent includes sale or rent")
            << QVariantMap{{"DealType", "出租"}} << "24,23,20,19,15,14,12,11,8,6,4,3";
        QTest::newRow("sale or rent only") << QVariantMap{{"DealType", "租售"}} << "24,19,14,12,6,3";
        QTest::newRow("district") << QVariantMap{{"District", "锦江区"}} << "4,3,2,1";
        // The district is compared as a whole: 锦江 is only a part of 锦江区 and finds nothing.
        QTest::newRow("district is no contains") << QVariantMap{{"District", "锦江"}} << "";
        QTest::newRow("place") << QVariantMap{{"Place", "玉林"}} << "13";
        QTest::newRow("house name contains") << QVariantMap{{"HouseName", "花园"}} << "28,27,18,14,9,7,6";
        QTest::newRow("address contains") << QVariantMap{{"Address", "大道"}} << "28,27,26,25,23,21,7";
        QTest::newRow("rooms") << QVariantMap{{"Room", 3}} << "28,27,25,22,18,17,16,14,9,6,2,1";
        QTest::newRow("halls") << QVariantMap{{"Hall", 1}} << "20,16,15,13,11,8,5,3";
        QTest::newRow("baths") << QVariantMap{{"Bath", 2}} << "25,24,22,18,14,10,9,2,1";
        QTest::newRow("balconies") << QVariantMap{{"Balcony", 2}} << "28,21,14,10,2";
        // Zero rooms is a real wish and must not be taken for an empty box.
        QTest::newRow("no rooms") << QVariantMap{{"Room", 0}} << "24,12,4";
        QTest::newRow("can settle") << QVariantMap{{"CanSettle", true}}
                                    << "28,27,26,25,23,22,21,20,19,18,17,16,15,14,13,11,10,9,8,7,6,5,3,2,1";
        QTest::newRow("school contains") << QVariantMap{{"CanSchool", "中学"}} << "26,25";
        QTest::newRow("price from") << QVariantMap{{"FundFrom", 260}} << "26,24,22,21,14,12";
        // An upper price alone does not leave out houses that are only for rent: 23, 20, 15, 11, 8
        // and 4 are in this result but not in the one for 出售.
        QTest::newRow("price to") << QVariantMap{{"FundTo", 100}} << "28,27,23,20,15,11,8,4,3";
        QTest::newRow("rent from") << QVariantMap{{"RentFrom", 9500}} << "24,14,12,4";
        QTest::newRow("rent range") << QVariantMap{{"RentFrom", 2000}, {"RentTo", 2300}} << "15,11";
        QTest::newRow("floor to") << QVariantMap{{"FloorTo", 3}} << "26,20,12,8";
        QTest::newRow("floor from") << QVariantMap{{"FloorFrom", 20}} << "21,19,15,3";
        QTest::newRow("area from") << QVariantMap{{"AreaFrom", 156}} << "26,24,21,14,4";
        QTest::newRow("area to") << QVariantMap{{"AreaTo", 60}} << "15,3";
        QTest::newRow("house type") << QVariantMap{{"HouseType", "公寓"}} << "15,3";
        QTest::newRow("kind of title") << QVariantMap{{"RightProp", "房改房"}} << "20,16,13,8";
        QTest::newRow("registered by") << QVariantMap{{"Billman", "liuyang"}} << "17,16,15,14,13";
        QTest::newRow("entrusted from") << QVariantMap{{"BillFrom", QDate(2026, 10, 8)}} << "28,27";
        QTest::newRow("entrusted up to midnight") << QVariantMap{{"BillTo", QDate(2026, 1, 15)}} << "2,1";
        QTest::newRow("remarks contain") << QVariantMap{{"Note", "地铁"}} << "15,11";
        // The text may stand anywhere in the code: FY00001 holds 0001, and so do FY00010 to
        // FY00019, which gives eleven houses.
        QTest::newRow("code contains") << QVariantMap{{"Code", "0001"}} << "19,18,17,16,15,14,13,12,11,10,1";
        QTest::newRow("state") << QVariantMap{{"State", "已成交"}} << "20,16,7";
        QTest::newRow("built from") << QVariantMap{{"BuildYearFrom", 2017}} << "25,21,19";
        QTest::newRow("broker") << QVariantMap{{"Broker", "wangfang"}} << "26,24,21,12,9,4";
        QTest::newRow("source") << QVariantMap{{"ComeFrom", "网络平台"}} << "22,19,14,7,2";
        QTest::newRow("visited by") << QVariantMap{{"VisitHandman", "zhangwei"}} << "18,10,6,3,1";
        QTest::newRow("visited between") << QVariantMap{{"VisitFrom", QDate(2026, 12, 20)},
                                                        {"VisitTo", QDate(2026, 12, 26)}}
                                         << "13,2,1";
        QTest::newRow("visited since") << QVariantMap{{"VisitFrom", QDate(2026, 12, 26)}} << "25,21,6";
        // The end of the visit period counts only together with its start, so this early date,
        // which would otherwise shut houses out, changes nothing.
        QTest::newRow("visit end alone is ignored") << QVariantMap{{"VisitTo", QDate(2026, 1, 1)}} << all;
        QTest::newRow("shop") << QVariantMap{{"ShopId", 2}} << "17,16,15,14,13";
        QTest::newRow("title number contains") << QVariantMap{{"PropNo", "3107847"}} << "1";
        QTest::newRow("contact contains") << QVariantMap{{"Linkman", "阿姨"}} << "20,5";
        QTest::newRow("telephone contains") << QVariantMap{{"LinkTel", "01037"}} << "1";
        QTest::newRow("use") << QVariantMap{{"Purpose", "办公"}} << "24,4";
        QTest::newRow("keys") << QVariantMap{{"Keys", "有"}} << "28,25,22,19,16,13,10,7,4,1";
        QTest::newRow("city") << QVariantMap{{"City", "成都"}} << all;
        QTest::newRow("other city") << QVariantMap{{"City", "重庆"}} << "";
        // Three rooms alone give twelve houses; the district narrows them to three.
        QTest::newRow("criteria joined by and") << QVariantMap{{"District", "武侯区"}, {"Room", 3}} << "17,16,14";
    }
    void findByEachCriterion()
    {
        QFETCH(QVariantMap, given);
        QFETCH(QString, expected);
        THouseSet s;
        const int n = s.Find(criteria(given));
        // Checked before the result, so that a message from Find() appears in the test log with
        // its text, not just as a wrong list.
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        QCOMPARE(ids(s), expected);
        QCOMPARE(n, s.DataSet()->RecordCount());
    }

    // The two houses lie on floors -4 and -6, under a name no delivered house has. From -4 on only
    // the first is found. With -5 both are, although -6 is lower than -5: the value is not used as
    // a bound.
    void floorLowerBoundReachesBasements()
    {
        const int basement = addHouse({{"Floor", -4}, {"HouseName", "地下库房"}});
        const int deeper = addHouse({{"Floor", -6}, {"HouseName", "地下库房"}});
        THouseSet s;
        THouseCriteria c;
        c.HouseName = QStringLiteral("地下库房");
        c.FloorFrom = -4;
        s.Find(c);
        QCOMPARE(ids(s), QString::number(basement));
        c.FloorFrom = -5;  // no lower bound
        s.Find(c);
        QCOMPARE(ids(s), QStringLiteral("%1,%2").arg(deeper).arg(basement));
    }

    // Texts that mean something in SQL or in a like pattern must be searched for as they are
    // typed. The last column names the one house that holds the text.
    void textCriteriaAreLiteral_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedName");  // empty: nothing found
        QTest::newRow("percent") << "HouseName"
                                 << "%"
                                 << "百分百%满意";
        QTest::newRow("underscore") << "HouseName"
                                    << "_"
                                    << "A_B苑";
        QTest::newRow("bracket") << "HouseName"
                                 << "]"
                                 << "x]y";
        QTest::newRow("backslash") << "HouseName"
                                   << "\\"
                                   << "C\\D";
        QTest::newRow("quote injection contains") << "HouseName"
                                                  << "' or 1=1 --"
                                                  << "O' or 1=1 --";
        QTest::newRow("quote injection no match") << "Address"
                                                  << "' or '1'='1"
                                                  << "";
        QTest::newRow("quote injection equals") << "District"
                                                << "' or 1=1 --"
                                                << "";
        QTest::newRow("bracketed equals") << "Place"
                                          << "]"
                                          << "";
        // Broker is compared for equality. Treated as a pattern, the percent sign would match
        // houses that have a broker; as plain text it matches none.
        QTest::newRow("wildcard equals") << "Broker"
                                         << "%"
                                         << "";
        QTest::newRow("wildcard in code") << "Code"
                                          << "_"
                                          << "";
        QTest::newRow("wildcard in remarks") << "Note"
                                             << "%"
                                             << "";
    }
    void textCriteriaAreLiteral()
    {
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(QString, expectedName);
        // Five houses are added to the 28 listed ones. If the percent sign worked as a wildcard,
        // the search by name could return all 33 instead of one.
        for (const QString& name : {QStringLiteral("百分百%满意"), QStringLiteral("A_B苑"), QStringLiteral("x]y"),
                                    QStringLiteral("C\\D"), QStringLiteral("O' or 1=1 --")})
            addHouse({{"HouseName", name}});
        THouseSet s;
        s.Find(criteria({{member, text}}));
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        if (expectedName.isEmpty()) {
            QCOMPARE(s.DataSet()->RecordCount(), 0);
        } else {
            QCOMPARE(s.DataSet()->RecordCount(), 1);
            QCOMPARE(s.HouseNameFld->AsString(), expectedName);
        }
    }

    void matchForClient_data()
    {
        // Prices are given in yuan, but Fund is stored in 万元, so 1200000 to 1600000 stands for 120
        // to 160 in the column. RentFund is compared in yuan as it is, which lets one pair of
        // bounds serve buyers and tenants.
        QTest::addColumn<QList<double>>("wish");  // rooms from, to, area from, to, price from, to (yuan)
        QTest::addColumn<QString>("expected");
        QTest::newRow("buyer of 1.2 to 1.6 million")
            << QList<double>{2, 3, 80, 110, 1200000, 1600000} << "1,6,7,16,17,19";
        QTest::newRow("tenant of 3000 to 4000") << QList<double>{2, 3, 80, 110, 3000, 4000} << "6,19";
        QTest::newRow("nothing that large") << QList<double>{2, 3, 400, 500, 0, 100000000} << "";
    }
    void matchForClient()
    {
        QFETCH(QList<double>, wish);
        QFETCH(QString, expected);
        THouseSet s;
        // Rooms are whole numbers in the call but travel in a list of doubles, hence the two
        // casts.
        const int n = s.MatchForClient(int(wish[0]), int(wish[1]), wish[2], wish[3], wish[4], wish[5]);
        QCOMPARE(ids(s, true), expected);
        QCOMPARE(n, s.DataSet()->RecordCount());
    }

    // The first house costs 60 万元, that is 600000 yuan, and lies between 500000 and 800000. The
    // second has no price, but its rent fits. The third costs 810000 and has no rent, so neither
    // figure fits and it stays out.
    void matchTakesSalePriceOrRent()
    {
        const int byPrice = addHouse({{"Room", 2}, {"BuildArea", 70}, {"Fund", 60}, {"RentFund", 0}});
        const int byRent = addHouse({{"Room", 2}, {"BuildArea", 70}, {"Fund", 0}, {"RentFund", 600000}});
        addHouse({{"Room", 2}, {"BuildArea", 70}, {"Fund", 81}, {"RentFund", 0}});
        THouseSet s;
        s.MatchForClient(2, 2, 69, 71, 500000, 800000);
        QCOMPARE(ids(s, true), QStringLiteral("%1,%2").arg(byPrice).arg(byRent));
    }

    // Sale prices of 万元 that binary floating point holds only nearly
    // (0.57 * 10000 = 5699.999...): a bound of exactly the stored figure finds it.
    void priceBoundsMatchTheStoredValue_data() { Checks::InexactPrices(); }
    void priceBoundsMatchTheStoredValue()
    {
        QFETCH(double, fund);
        const int id = addHouse({{"Room", 2}, {"BuildArea", 70}, {"Fund", fund}, {"RentFund", 0}});
        // Rounding gives the whole figure a user would type, 5700 for 0.57. Both bounds are that
        // one value, so a house whose converted price is off by even a tiny fraction is lost.
        const double yuan = std::round(fund * 10000);
        THouseSet s;
        s.MatchForClient(2, 2, 69, 71, yuan, yuan);
        QCOMPARE(ids(s, true), QString::number(id));
    }

    void duplicateAddressIsReported_data()
    {
        QTest::addColumn<QStringList>("address");  // name, seat, floor, upper floor, door
        QTest::addColumn<int>("ownId");
        QTest::addColumn<QString>("code");  // empty: no duplicate
        // The address of delivered house 1. Both floors are text here, because the column is a
        // list of strings, and become numbers in the call.
        const QStringList house1{"锦华苑", "2栋", "8", "0", "2单元803"};
        // An own Id of 0 stands for a house that is not saved yet, so no row is left out of the
        // comparison.
        QTest::newRow("new house at an existing address") << house1 << 0 << "FY00001";
        QTest::newRow("the house itself") << house1 << 1 << "";
        // House 2 is being moved to the address of house 1. Only the house's own row is ignored,
        // so house 1 is reported.
        QTest::newRow("another house at that address") << house1 << 2 << "FY00001";
        QTest::newRow("other floor") << QStringList{"锦华苑", "2栋", "9", "0", "2单元803"} << 0 << "";
        // House 30 is in the recycle bin and still takes up its address.
        QTest::newRow("recycled house counts")
            << QStringList{"棠湖花园", "5栋", "3", "0", "1单元302"} << 0 << "FY00030";
        QTest::newRow("quote in the name") << QStringList{"锦华苑' or '1'='1", "2栋", "8", "0", "2单元803"} << 0 << "";
        // House 99 "空座苑" on floor 3 was stored with Null seat, door and upper floor.
        const QStringList blank{"空座苑", "", "3", "0", ""};
        QTest::newRow("empty boxes match Null") << blank << 0 << "KZ001";
        QTest::newRow("empty boxes, the house itself") << blank << 99 << "";
        QTest::newRow("a seat does not match Null") << QStringList{"空座苑", "1栋", "3", "0", ""} << 0 << "";
        QTest::newRow("a door does not match Null") << QStringList{"空座苑", "", "3", "0", "101"} << 0 << "";
        QTest::newRow("an upper floor does not match Null") << QStringList{"空座苑", "", "3", "4", ""} << 0 << "";
        // Matches house 98, which was stored with empty texts and zeros, not with Null.
        QTest::newRow("empty text matches empty text") << QStringList{"", "", "0", "0", ""} << 0 << "KZ002";
        // Houses 96 and 97 share "双号苑" floor 5: each is the other's duplicate,
        // whichever row the server meets first.
        const QStringList twice{"双号苑", "", "5", "0", ""};
        // Each case expects the other house's code. A check that takes the first matching row and
        // only then compares the Id would miss one of the two cases.
        QTest::newRow("the house itself, stored first, and a second one") << twice << 96 << "KZ004";
        QTest::newRow("the house itself, stored second, and a first one") << twice << 97 << "KZ003";
    }
    void duplicateAddressIsReported()
    {
        QFETCH(QStringList, address);
        QFETCH(int, ownId);
        QFETCH(QString, code);
        // The rows are inserted with plain SQL so that the columns not named stay Null; house 98
        // names them and stores empty values instead.
        Database().Execute(
            "insert into house(Id, IsRecycle, Code, HouseName, Floor) values (99, 0, 'KZ001', '空座苑', 3)");
        Database().Execute(
            "insert into house(Id, IsRecycle, Code, HouseName, Seat, Floor, FloorB, DoorNo) "
            "values (98, 0, 'KZ002', '', '', 0, 0, '')");
        for (const char* row : {"(96, 0, 'KZ003', '双号苑', 5)", "(97, 0, 'KZ004', '双号苑', 5)"})
            Database().Execute(QStringLiteral("insert into house(Id, IsRecycle, Code, HouseName, Floor) values ") +
                               QString::fromUtf8(row));
        // A failed QCOMPARE returns from the function at once; the guard removes the four rows
        // even then.
        const auto drop = qScopeGuard([] { Database().Execute("delete from house where Id in (96, 97, 98, 99)"); });
        THouseSet s;
        const bool dup = s.CheckDuplicate(address[0], address[1], address[2].toInt(), address[3].toInt(), address[4],
                                          ownId);
        QCOMPARE(dup, !code.isEmpty());
        if (code.isEmpty()) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            // A duplicate gives exactly one message, of the kind Info, which names the code of the
            // house found.
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown()[0].kind, MsgKind::Info);
            QCOMPARE(Messages::lastText(),
                     QStringLiteral("\r\n已经存在相同的房源记录(物业名称,幢/座,层次,层次B及保密地址), 该房源编号为%1, "
                                    "请检查后再试一次.\t")
                         .arg(code));
        }
    }

    // One set saves an insert and then an update, and a second set reads each result from the
    // database. Columns that Save() must not write are filled with plain SQL in between.
    void saveWritesEveryColumnButEntryTimeAndPicture()
    {
        THouseSet s;
        s.OpenById(0);
        QList<TField*> written;
        // The initials are derived from their names, not filled in.
        const QList<TField*> initials{s.HouseNamePyFld, s.AddressPyFld, s.BrokerPyFld};
        // The set itself supplies the list, less the key and the initials, so a column added later
        // is filled and compared without a change here; only the total below has to follow.
        for (TField* f : s.StoredColumns())
            if (f != s.IdFld && !initials.contains(f))
                written << f;
        QCOMPARE(written.size(), 68);

        s.DataSet()->Append();
        // The last argument must be the same in FillColumns and the CompareColumns that goes with
        // it. The update uses 1 instead of 0, so a column that the update forgets is noticed by
        // its old value.
        Checks::FillColumns(written, 0);
        s.Save();
        const int id = s.IdFld->AsInteger();
        QCOMPARE(id, 31);
        QCOMPARE(s.DataSet()->state(), TDataSet::dsBrowse);

        THouseSet back;
        back.OpenById(id);
        Checks::CompareColumns(back, written, 0);
        QVERIFY(!back.AddTimeFld->IsNull());  // stamped by the database
        QVERIFY(back.ImagexFld->IsNull());

        // The update leaves the entry time and the picture as they are.
        Database().Execute(QStringLiteral("update house set Imagex=:Imagex where Id=:Id"), {{"Id", id}},
                           {{"Imagex", QByteArray("plan")}});
        // Read after the insert and before the update, to be compared at the end.
        const QVariant entered = columnOf(id, "AddTime");
        s.DataSet()->EditRecord();
        Checks::FillColumns(written, 1);
        s.Save();
        QCOMPARE(s.IdFld->AsInteger(), id);
        QCOMPARE(Count("select count(*) from house"), 31);
        // The house is already loaded in back, and OpenById only moves to a loaded row. Without
        // Close() the comparison would see the values from before the update.
        back.DataSet()->Close();
        back.OpenById(id);
        Checks::CompareColumns(back, written, 1);
        // Save() works out the initials again on an update. They are compared with those of the
        // new names, so leftovers from the insert would show.
        QCOMPARE(back.HouseNamePyFld->AsString(), Pinyin::Initials(back.HouseNameFld->AsString()));
        QCOMPARE(back.AddressPyFld->AsString(), Pinyin::Initials(back.AddressFld->AsString()));
        QCOMPARE(back.BrokerPyFld->AsString(), Pinyin::Initials(back.BrokerFld->AsString()));
        QCOMPARE(back.ImagexFld->AsBytes(), QByteArray("plan"));
        QCOMPARE(columnOf(id, "AddTime"), entered);
    }

    void newHouseStoresFlagAndShopAsNumbers()
    {
        const int id = addHouse({{"HouseName", "新盘"}});
        QCOMPARE(VarToInt(columnOf(id, "IsRecycle")), 0);
        QCOMPARE(VarToInt(columnOf(id, "ShopId")), 0);
        THouseSet s;
        THouseCriteria c;
        c.HouseName = QStringLiteral("新盘");
        // addHouse was given no recycle flag, yet the house appears in the normal list: a new
        // house counts as not recycled.
        QCOMPARE(s.Find(c), 1);
        QCOMPARE(s.ShopNameFld->AsString(), QString());  // no such shop: the lookup is empty
    }

    void failedSaveCancelsAndReportsTheDriver_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("code");
        // House 2 has this code, so it collides both with a new house and with an update of house
        // 1.
        QTest::newRow("insert with a duplicate key") << true << "FY00002";
        QTest::newRow("update with a duplicate key") << false << "FY00002";
        // These rows use 21 characters where the column has room for 20, and are added for
        // PostgreSQL alone. They bring an error that is no key fault.
        if (TestDb::Current() == Engine::PostgreSQL) {
            QTest::newRow("insert too long") << true << QString(21, QLatin1Char('X'));
            QTest::newRow("update too long") << false << QString(21, QLatin1Char('X'));
        }
    }
    void failedSaveCancelsAndReportsTheDriver()
    {
        QFETCH(bool, insert);
        QFETCH(QString, code);
        // Codes made unique for this test, so that a save can meet a key error.
        Database().ExecuteDirect(QStringLiteral("create unique index ux_test_house_code on house(Code)"));
        // The index would stay behind if a check failed and returned early, and creating it for
        // the next data row would then fail.
        auto dropIndex = qScopeGuard([] { Database().ExecuteDirect(QStringLiteral("drop index ux_test_house_code")); });
        THouseSet s;
        // House 1 is the row the set must show again after the failure, whether the attempt was an
        // insert or an update.
        s.OpenById(1);
        if (insert)
            s.DataSet()->Append();
        else
            s.DataSet()->EditRecord();
        s.CodeFld->SetValue(code);
        s.HouseNameFld->SetValue(QStringLiteral("改过的名称"));
        QString error;
        try {
            s.Save();
        } catch (const DbError& e) {
            error = e.driverMessage();
            // A duplicate is named in Chinese first, the driver's text below.
            QCOMPARE(e.fault(), code.size() > 20 ? DbFault::None : DbFault::UniqueKey);
            // For a known fault the message starts with the Chinese sentence and an empty line,
            // then the driver's text. Without one it starts with the driver's text directly.
            const QString sentence = e.fault() == DbFault::None ? QString() : DbFaultText(e.fault()) + "\r\n\r\n";
            QVERIFY(e.message().startsWith(sentence + error + QStringLiteral("\r\n")));
        }
        // Also catches a Save() that did not throw: the text would still be empty.
        QVERIFY(!error.isEmpty());
        QCOMPARE(s.DataSet()->state(), TDataSet::dsBrowse);
        // After a failed insert the appended row must be gone again, and after a failed update
        // both changed fields must show their old values. Either way one row is left, house 1 as
        // it was.
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(s.CodeFld->AsString(), QStringLiteral("FY00001"));
        QCOMPARE(s.HouseNameFld->AsString(), QStringLiteral("锦华苑"));
        QCOMPARE(Count("select count(*) from house"), 30);
        QCOMPARE(VarToStr(columnOf(1, "Code")), QStringLiteral("FY00001"));
        QCOMPARE(VarToStr(columnOf(1, "HouseName")), QStringLiteral("锦华苑"));
    }

    void recycleMovesTheRowOutOfTheList()
    {
        THouseSet s;
        QCOMPARE(s.Find(THouseCriteria()), 28);
        QVERIFY(s.DataSet()->Locate("Id", 5));
        s.SetRecycle(true);
        // The row leaves the open list without a new search: 28 less one.
        QCOMPARE(s.DataSet()->RecordCount(), 27);
        QVERIFY(!s.DataSet()->Locate("Id", 5));
        // abs() accepts the flag as 1 or as -1.
        QCOMPARE(Count("select count(*) from house where Id=5 and abs(IsRecycle)=1"), 1);

        THouseSet box;
        QCOMPARE(box.OpenRecycled(), 3);
        QCOMPARE(ids(box, true), QStringLiteral("5,29,30"));
        QVERIFY(box.DataSet()->Locate("Id", 29));
        // The same method works in the other direction: in the recycle list the restored house is
        // the one that drops out.
        box.SetRecycle(false);
        QCOMPARE(ids(box, true), QStringLiteral("5,30"));
        QCOMPARE(Count("select count(*) from house where Id=29 and abs(IsRecycle)=0"), 1);
    }

    void recyclingTheLastRowEmptiesTheList()
    {
        THouseSet s;
        s.OpenById(7);
        s.SetRecycle(true);
        // An empty list stays open, so whatever displays the set can go on using it.
        QVERIFY(s.DataSet()->Active());
        QCOMPARE(s.DataSet()->RecordCount(), 0);
        s.SetRecycle(true);  // nothing left: nothing happens
        // Houses 29 and 30 were recycled from the start, and 7 was added; the second call did not
        // touch another row.
        QCOMPARE(Count("select count(*) from house where abs(IsRecycle)=1"), 3);
    }

    void changeBrokerWritesAndPosts()
    {
        THouseSet s;
        s.OpenById(17);
        QCOMPARE(s.BrokerFld->AsString(), QString());
        s.ChangeBroker(QStringLiteral("lina"));
        // ChangeBroker stores the value by itself, and no edit is left open for the caller to
        // save.
        QCOMPARE(s.DataSet()->state(), TDataSet::dsBrowse);
        QCOMPARE(s.BrokerFld->AsString(), QStringLiteral("lina"));
        QCOMPARE(VarToStr(columnOf(17, "Broker")), QStringLiteral("lina"));
        // House 16 keeps its broker, so the update was limited to the current row.
        QCOMPARE(VarToStr(columnOf(16, "Broker")), QStringLiteral("liuyang"));
    }

    // OpenById first looks among the loaded rows and asks the database only if the Id is not
    // there. A loaded row can therefore be older than the stored one; to read it afresh, close the
    // set first.
    void openByIdLocatesALoadedRow()
    {
        THouseSet s;
        s.Find(THouseCriteria());
        s.OpenById(12);
        QCOMPARE(s.DataSet()->RecordCount(), 28);  // not reopened
        QCOMPARE(s.CodeFld->AsString(), QStringLiteral("FY00012"));
        s.OpenById(29);  // not in the list: reopened with that row alone
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(s.CodeFld->AsString(), QStringLiteral("FY00029"));
    }

    void dropRemovesTheHouseByIdWithItsDetails()
    {
        // A second house with the code of house 3, with detail rows of its own.
        const int twin = addHouse({{"Code", "FY00003"}, {"HouseName", "东方时代公寓"}});
        // The twin gets one row in each detail table, so a Drop() that went by code instead of Id
        // would be noticed in any of them. The Ids 100 and 101 lie well above the delivered ones.
        Database().Execute("insert into housevisits(Id, HouseId, Handman) values (100, :H, 'lina')", {{"H", twin}});
        Database().Execute("insert into deals(Id, HouseId, ClientName) values (100, :H, '马先生')", {{"H", twin}});
        Database().Execute("insert into housechanges(Id, HouseId, Changer) values (100, :H, 'lina')", {{"H", twin}});
        Database().Execute("insert into houseimages(Id, HouseId, Subject) values (100, :H, '客厅')", {{"H", twin}});
        // House 3 gets a picture and a deal as well, so that there is something to delete in those
        // tables.
        Database().Execute("insert into houseimages(Id, HouseId, Subject) values (101, 3, '卧室')");
        Database().Execute("insert into deals(Id, HouseId, ClientName) values (101, 3, '钱先生')");
        Database().Execute("insert into houseattention(LoginId, HouseId) values ('lina', :H)", {{"H", twin}});

        THouseSet s;
        s.Find(THouseCriteria());
        QVERIFY(s.DataSet()->Locate("Id", 3));
        s.Drop();
        QVERIFY(!s.DataSet()->Locate("Id", 3));
        // 28 listed houses and the twin make 29, less the dropped one.
        QCOMPARE(s.DataSet()->RecordCount(), 28);
        QCOMPARE(Count("select count(*) from house where Id=3"), 0);
        for (const char* table : {"housevisits", "deals", "housechanges", "houseimages", "houseattention"}) {
            const QString t = QLatin1String(table);
            QCOMPARE(Count(QStringLiteral("select count(*) from %1 where HouseId=3").arg(t)), 0);
            QVERIFY2(Count(QStringLiteral("select count(*) from %1 where HouseId=:H").arg(t), {{"H", twin}}) == 1,
                     table);
        }
        QCOMPARE(VarToStr(columnOf(twin, "Code")), QStringLiteral("FY00003"));
        QCOMPARE(Count("select count(*) from housevisits"), 14);  // 14 delivered, one of house 3 gone, one added
    }

    void failedDropRollsBackEverything()
    {
        // With the picture table out of the way, deleting the details fails inside Drop(). All
        // that was deleted up to then must come back.
        Database().ExecuteDirect(QStringLiteral("alter table houseimages rename to houseimages_away"));
        // The table needs its name back even if a check fails, because init() reloads it before
        // the next test.
        auto restore = qScopeGuard(
            [] { Database().ExecuteDirect(QStringLiteral("alter table houseimages_away rename to houseimages")); });
        THouseSet s;
        s.OpenById(3);
        QVERIFY_THROWS_EXCEPTION(DbError, s.Drop());
        // A transaction left open here would swallow the work of later statements on the same
        // connection.
        QVERIFY(!Database().InTransaction());
        // The house also stays in the loaded list: the set may remove its row only after the
        // database has accepted the whole deletion.
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(Count("select count(*) from house where Id=3"), 1);
        QCOMPARE(Count("select count(*) from housevisits where HouseId=3"), 1);
        QCOMPARE(Count("select count(*) from housechanges where HouseId=3"), 1);
        QCOMPARE(Count("select count(*) from houseattention where HouseId=3"), 1);
    }

    void dropOnAnEmptyListDoesNothing()
    {
        THouseSet s;
        // No house has Id 999, so the set is open but empty when Drop() is called.
        s.OpenById(999);
        s.Drop();
        QCOMPARE(Count("select count(*) from house"), 30);
    }

    // Every text criterion with every kind of metacharacter: the house that
    // holds the text is found, the decoy of the same length (which an
    // unescaped wildcard would match too) is not, and the text reads back
    // exactly. Control characters are refused alike, long texts fit or are
    // refused by their column's width.
    void metacharactersAreFoundAndStoredExactly()
    {
        // The two lists follow the way Find() compares: these columns by contained text, the ones
        // below by the whole value. A column in the wrong list would fail on its decoy or on the
        // added characters.
        const QStringList contains = {"HouseName", "Address", "CanSchool", "Note",
                                      "Code",      "PropNo",  "Linkman",   "LinkTel"};
        const QStringList equals = {"District", "Place",    "HouseType", "RightProp", "Billman", "State",
                                    "Broker",   "ComeFrom", "Purpose",   "Keys",      "City"};
        // Quotes, wildcards, the escape character, comment and statement signs, and two texts that
        // look like parameters, :Id and $1. The house sign takes two QChar units, so its decoy has
        // two letters.
        const QStringList values = {
            "'", "%", "_", "\\", ";", "--", "[x]", ":Id", "$1", "🏠", "%_", "a'b", "'%_\\;--[x]:Id $1"};
        int searches = 0;
        for (const QString& column : contains + equals) {
            const bool like = contains.contains(column);
            for (const QString& v : values) {
                // A character on each side makes sure that the text is found in the middle, not
                // only at the start or the end.
                const QString stored = like ? QStringLiteral("前") + v + QStringLiteral("后") : v;
                THouseSet probe;
                probe.OpenById(0);
                // Values too wide for the column are left out. The probe is there to ask the field
                // for its width.
                if (stored.size() > probe.DataSet()->FieldByName(column)->Size())
                    continue;
                // Only the house and its decoy are in the table during the search, so a count of 1
                // is clear. init() brings the delivered houses back for the next test.
                TestDb::ClearTables({"house"});
                const int id = addHouse({{column, stored}});
                // For a percent sign the decoy is 前z后, which a search with a working wildcard
                // would return as well, giving 2 instead of 1.
                const QString decoy = like ? QStringLiteral("前") + QString(v.size(), 'z') + QStringLiteral("后")
                                           : QString(v.size(), 'z');
                addHouse({{column, decoy}});
                THouseSet s;
                s.Find(criteria({{column, v}}));
                ++searches;
                const QString at = column + QStringLiteral(" ") + v;
                QVERIFY2(Messages::shown().isEmpty(), qPrintable(at + ": " + Messages::lastText()));
                QVERIFY2(s.DataSet()->RecordCount() == 1, qPrintable(at));
                QCOMPARE(s.IdFld->AsInteger(), id);
                QCOMPARE(s.DataSet()->FieldByName(column)->AsString(), stored);
                QCOMPARE(VarToStr(columnOf(id, column)), stored);
            }
        }
        qInfo().noquote() << QStringLiteral("%1: %2 metacharacter searches over %3 criteria found literally")
                                 .arg(TestDb::EngineName(TestDb::Current()))
                                 .arg(searches)
                                 .arg(contains.size() + equals.size());
        // 19 criteria with 13 values each make 247 searches at most. At least 190 must really have
        // run, so that skipping wide values cannot quietly empty the test.
        QVERIFY(searches >= (contains.size() + equals.size()) * 10);

        // Long texts: a memo column keeps 5,000 characters, a narrow one refuses
        // them with the one text both engines give; the search finds nothing.
        const QString longText = QString(5000, QChar(0x623F));
        const int id = addHouse({{"LinkNote", longText}});
        QCOMPARE(VarToStr(columnOf(id, "LinkNote")), longText);
        try {
            // Note has room for 250 characters and must refuse the text as a whole; cutting it to
            // fit would count as a failure.
            addHouse({{"Note", longText}});
            QFAIL("a text longer than its column was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.driverMessage(), TDatabase::TooLongText("Note", 250));
        }
        THouseSet s;
        // A search text that is too long is no error. It simply matches nothing.
        QCOMPARE(s.Find(criteria({{"Note", longText}})), 0);

        // Control characters never reach either engine, in a save or a search.
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // InputError and not DbError: the text is turned away before a statement reaches the
        // engine.
        QVERIFY_THROWS_EXCEPTION(InputError, addHouse({{"HouseName", nul}}));
        QVERIFY_THROWS_EXCEPTION(InputError, s.Find(criteria({{"HouseName", nul}})));
        // A text cut off at the zero character would have been stored as a, which this count would
        // find.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from house where HouseName like 'a%'")), 0);
    }
};

// The Ids, codes and counts expected above belong to the delivered data, so running the class on
// other data would need other expected values.
AGENCY_TEST_ON_ENGINES(TestHouses, Delivered)
#include "tst_houses.moc"
