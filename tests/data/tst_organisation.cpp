// The organisation record sets on both engines: shop rights, announcements
// and comments, tax rules, the counting queries and the operation log.
#include <QApplication>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/commentset.h"
#include "data/countset.h"
#include "data/eventset.h"
#include "data/placardset.h"
#include "data/shoprightset.h"
#include "data/shopset.h"
#include "data/taxset.h"
#include "testdb.h"

namespace {
// For queries with a single number as their result, read straight from the database, so a check
// does not depend on the record set under test.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// Takes the texts as displayed, row by row in the set's order, so numbers come out as text: a
// comment count of 2 is "2".
QStringList column(TRecordSet& set, TField* f)
{
    QStringList out;
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        out << f->DisplayTextAt(r);
    return out;
}

// The receiver is a QVariant so that a test can store Null as well as an empty text. The set stays
// on the saved announcement, and further calls append to the same set.
void addPlacard(TPlacardSet& set, const QString& subject, const QVariant& receiver, const QString& publisher,
                const QDateTime& pubTime, const QString& details = {}, const QString& types = QStringLiteral("通知"))
{
    // Opened only the first time: a set that already holds announcements keeps them, and the next
    // one is added behind.
    if (!set.DataSet()->Active())
        set.DataSet()->Open();
    set.DataSet()->Append();
    set.TypesFld->SetValue(types);
    set.SubjectFld->SetValue(subject);
    set.ReceiverFld->SetValue(receiver);
    set.DetailsFld->SetValue(details);
    set.PublisherFld->SetValue(publisher);
    set.PubTimeFld->SetValue(pubTime);
    set.Save();
}

// Writes through a comment set of its own, so an announcement set that is already open does not
// see the new comment until it is loaded again.
void addComment(int placardId, const QString& content)
{
    TCommentSet c;
    c.OpenByPlacard(placardId);
    c.DataSet()->Append();
    c.PlacardIdFld->SetValue(placardId);
    c.ContentFld->SetValue(content);
    c.AddmanFld->SetValue(QStringLiteral("张伟"));
    c.AddTimeFld->SetValue(QDateTime(QDate(2027, 5, 1), QTime(9, 0)));
    c.Save();
}

// All fixed times lie in 2027, so the expected rows do not depend on the day the tests run.
QDateTime at(int month, int day, int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(h, m, s));
}

// Plain SQL lets a test choose the Id, the shop, the recycle flag and the time of entry. The Id
// also gives the code: 9001 becomes T9001.
void addHouse(int id, const QString& broker, const QDateTime& addTime, int shopId = 1, int recycle = 0)
{
    Database().Execute(QStringLiteral("insert into house(Id, IsRecycle, ShopId, Code, Broker, DealType, AddTime) "
                                      "values (:Id, :IsRecycle, :ShopId, :Code, :Broker, :DealType, :AddTime)"),
                       {{"Id", id},
                        {"IsRecycle", recycle},
                        {"ShopId", shopId},
                        {"Code", QStringLiteral("T%1").arg(id)},
                        {"Broker", broker},
                        {"DealType", QStringLiteral("出售")},
                        {"AddTime", addTime}});
}

// Makes every insert or delete on a table fail, as a lost connection would.
void lockTable(const QString& table, const QString& event, bool on)
{
    // The engines differ here: PostgreSQL wants a function for the trigger to call, while SQLite
    // takes the refusal in the trigger's own body.
    const bool pg = TestDb::Current() == Engine::PostgreSQL;
    // Derived from the table, so the call that unlocks finds the trigger by the same name without
    // having to remember it.
    const QString trigger = QStringLiteral("tst_lock_") + table;
    if (on && pg) {
        // The function has one fixed name and is created without replacing, so on PostgreSQL only
        // one table can be locked at a time, and each lock must be lifted before the next.
        Database().ExecuteDirect(
            "create function tst_refuse() returns trigger language plpgsql as "
            "$$ begin raise exception 'table locked'; end $$");
        Database().ExecuteDirect(QStringLiteral("create trigger %1 before %2 on %3 for each row "
                                                "execute function tst_refuse()")
                                     .arg(trigger, event, table));
    } else if (on) {
        Database().ExecuteDirect(QStringLiteral("create trigger %1 before %2 on %3 "
                                                "begin select raise(abort, 'table locked'); end")
                                     .arg(trigger, event, table));
    } else if (pg) {
        // The trigger goes first, because PostgreSQL refuses to drop a function that a trigger
        // still depends on.
        Database().ExecuteDirect(QStringLiteral("drop trigger %1 on %2").arg(trigger, table));
        Database().ExecuteDirect("drop function tst_refuse()");
    } else {
        Database().ExecuteDirect(QStringLiteral("drop trigger %1").arg(trigger));
    }
}
}  // namespace

// Each test starts as the operator sa in shop 1 with the demo rights granted anew. Tests that
// count rows in other tables clear those tables or remove their own rows themselves.
class TestOrganisation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Messages::clearShown();
        Session::Set(QStringLiteral("sa"), 1);
        // Several tests rewrite the shop rights, and the expected names and counts rest on the
        // demo grants: three for shop 1 and two for shop 2.
        TestDb::GrantDemoShopRights();
    }

    // ---- shop rights

    void saveForShopReplacesTheShopsRights()
    {
        TShopRightSet set;
        set.OpenByShop(1);
        QCOMPARE(column(set, set.LoginIdFld), (QStringList{"wangfang", "zhangwei", "lina"}));
        QVERIFY(set.DataSet()->Locate("LoginId", "zhangwei"));
        set.DataSet()->Delete();
        set.DataSet()->Append();
        set.LoginIdFld->SetValue(QStringLiteral("liuyang"));
        set.DataSet()->Post();
        // Writes the whole set as the rights of shop 1. Deleting and posting above changed only
        // the rows held in the set.
        set.SaveForShop(1);

        QVERIFY(HasShopRight("liuyang", 1));
        QVERIFY(!HasShopRight("zhangwei", 1));
        QVERIFY(HasShopRight("lina", 1));
        QVERIFY(HasShopRight("wangfang", 2));  // the other shop is untouched
        QCOMPARE(count("select count(*) from shopsright where ShopId=2"), 2);
        // Three for shop 1, as one went and one came, and two for shop 2.
        QCOMPARE(count("select count(*) from shopsright"), 5);
        // As many different Ids as rows: the rewritten rows must not reuse an Id that the other
        // shop's rows hold.
        QCOMPARE(count("select count(distinct Id) from shopsright"), 5);
    }

    // The save replaces rows, so it both removes and inserts. With inserts refused, the old rights
    // can survive only if the removal is undone together with the failed insert.
    void failedSaveForShopKeepsTheOldRights()
    {
        TShopRightSet set;
        set.OpenByShop(1);
        const QStringList before = column(set, set.LoginIdFld);
        set.DataSet()->Append();
        set.LoginIdFld->SetValue(QStringLiteral("liuyang"));
        set.DataSet()->Post();
        // Locked only after Post, which does not write to the table; the first insert is then the
        // one made by SaveForShop.
        lockTable("shopsright", "insert", true);
        // The failure is remembered and checked later. A check that failed inside the catch would
        // leave the function with the table still locked.
        bool failed = false;
        try {
            set.SaveForShop(1);
        } catch (const DbError&) {
            failed = true;
        }
        lockTable("shopsright", "insert", false);
        QVERIFY(failed);
        // The failed save must also have closed its transaction, or later writes would fall into
        // it.
        QVERIFY(!Database().InTransaction());
        // A new set reads the stored rights; the first one still holds the added row.
        TShopRightSet stored;
        stored.OpenByShop(1);
        QCOMPARE(column(stored, stored.LoginIdFld), before);
    }

    // With an empty set there is nothing to insert, yet the save must still remove what is stored
    // for the shop and not treat the empty set as nothing to do.
    void saveForShopWithoutRowsRemovesEveryRight()
    {
        TShopRightSet set;
        set.OpenByShop(2);
        QVERIFY(set.DataSet()->RecordCount() > 0);
        set.DeleteAll();
        set.SaveForShop(2);
        QCOMPARE(count("select count(*) from shopsright where ShopId=2"), 0);
        QVERIFY(count("select count(*) from shopsright where ShopId=1") > 0);
        QVERIFY(!HasShopRight("liuyang", 2));
    }

    // ---- announcements

    void placardVisibility_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("sa sees all") << "sa" << QStringList{"d", "c", "b", "a"};
        QTest::newRow("receiver") << "zhangwei" << QStringList{"d", "c", "a"};
        QTest::newRow("publisher and receiver") << "lina" << QStringList{"d", "c", "b", "a"};
        QTest::newRow("publisher") << "wangfang" << QStringList{"d", "b", "a"};
        QTest::newRow("neither") << "liuyang" << QStringList{"d", "a"};
    }
    void placardVisibility()
    {
        QFETCH(QString, loginId);
        QFETCH(QStringList, subjects);
        TestDb::ClearTables({"comment", "placard"});
        {
            TPlacardSet w;
            addPlacard(w, "a", QString(), "sa", at(5, 1, 9));
            addPlacard(w, "b", "lina", "wangfang", at(5, 2, 9));
            addPlacard(w, "c", "zhangwei", "lina", at(5, 3, 9));
            addPlacard(w, "d", QVariant(), "wangfang", at(5, 4, 9));  // a Null receiver is everybody too
        }
        // The login is changed only after the announcements are written, because Find goes by the
        // current session to decide which of them are visible.
        Session::Set(loginId, 1);
        TPlacardSet set;
        // Empty texts and invalid dates set no limit, so only the visibility rule is left to act.
        set.Find(QString(), QDate(), QDate(), QString());
        QCOMPARE(column(set, set.SubjectFld), subjects);
    }

    // The lower bound is midnight one day before the given date, and that instant itself is
    // excluded: from 10 May, 9 May 08:30 is in and 9 May 00:00 is out. The upper bound takes in
    // the whole day: to 12 May, 23:59:59 is in and 13 May 00:00 is out.
    void placardDateBounds_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("from 10 May keeps 9 May after midnight")
            << QDate(2027, 5, 10) << QDate() << QStringList{"13 May", "12 May late", "10 May", "9 May morning"};
        QTest::newRow("to 12 May keeps the whole day")
            << QDate() << QDate(2027, 5, 12)
            << QStringList{"12 May late", "10 May", "9 May morning", "9 May midnight", "8 May"};
        QTest::newRow("both") << QDate(2027, 5, 11) << QDate(2027, 5, 12) << QStringList{"12 May late", "10 May"};
    }
    void placardDateBounds()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, subjects);
        TestDb::ClearTables({"comment", "placard"});
        {
            TPlacardSet w;
            // The times lie on or one second beside a midnight where a bound may fall, so a bound
            // that is off by a day, or that includes the wrong end, changes the result.
            addPlacard(w, "8 May", QString(), "sa", at(5, 8, 23, 59, 59));
            addPlacard(w, "9 May midnight", QString(), "sa", at(5, 9, 0));
            addPlacard(w, "9 May morning", QString(), "sa", at(5, 9, 8, 30));
            addPlacard(w, "10 May", QString(), "sa", at(5, 10, 12));
            addPlacard(w, "12 May late", QString(), "sa", at(5, 12, 23, 59, 59));
            addPlacard(w, "13 May", QString(), "sa", at(5, 13, 0));
        }
        TPlacardSet set;
        set.Find(QString(), from, to, QString());
        QCOMPARE(column(set, set.SubjectFld), subjects);
    }

    // The details are searched for as plain text within the announcement, so % and _ have no
    // wildcard meaning and a quote does not end the SQL text. Upper and lower case count as equal:
    // "OPEN" finds "open house". Both conditions must hold when both are given.
    void placardTypesAndDetailsAreLiteral_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("percent sign") << ""
                                      << "%" << QStringList{"percent"};
        QTest::newRow("underscore") << ""
                                    << "a_b" << QStringList{"underscore"};
        QTest::newRow("quote") << ""
                               << "O'Neil" << QStringList{"quote"};
        QTest::newRow("case") << ""
                              << "OPEN" << QStringList{"quote"};
        QTest::newRow("types") << "培训"
                               << "" << QStringList{"underscore"};
        QTest::newRow("types and details") << "培训"
                                           << "%" << QStringList{};
    }
    void placardTypesAndDetailsAreLiteral()
    {
        QFETCH(QString, types);
        QFETCH(QString, details);
        QFETCH(QStringList, subjects);
        TestDb::ClearTables({"comment", "placard"});
        {
            TPlacardSet w;
            addPlacard(w, "percent", QString(), "sa", at(5, 1, 9), "首付降到30%");
            addPlacard(w, "underscore", QString(), "sa", at(5, 2, 9), "文件a_b.doc", "培训");
            addPlacard(w, "quote", QString(), "sa", at(5, 3, 9), "O'Neil open house");
            // Would be found by "a_b" if the underscore stood for any character, and by "%" if
            // that matched everything.
            addPlacard(w, "decoy", QString(), "sa", at(5, 4, 9), "axb 30 percent");
        }
        TPlacardSet set;
        set.Find(types, QDate(), QDate(), details);
        QCOMPARE(column(set, set.SubjectFld), subjects);
    }

    void commentCountAndDeletePlacard()
    {
        TestDb::ClearTables({"comment", "placard"});
        TPlacardSet set;
        addPlacard(set, "kept", QString(), "sa", at(5, 1, 9));
        addPlacard(set, "gone", QString(), "sa", at(5, 2, 9));
        // Rows stand in the order in which they were appended, so index 0 is the first
        // announcement. After the Find below the newer one comes first.
        const int kept = VarToInt(set.IdFld->ValueAt(0)), gone = VarToInt(set.IdFld->ValueAt(1));
        addComment(kept, "一");
        addComment(gone, "二");
        addComment(gone, "三");

        // Loads the set again, since the comments were written after its rows were. The counts
        // then read 2 for the newer announcement and 1 for the older.
        set.Find(QString(), QDate(), QDate(), QString());
        QCOMPARE(column(set, set.CommentCountFld), (QStringList{"2", "1"}));
        QVERIFY(set.DataSet()->Locate("Id", gone));
        // Removes the current announcement with its comments, from the table and from the open
        // set, and leaves the other announcement's comment in place.
        set.DeletePlacard();
        QCOMPARE(column(set, set.SubjectFld), QStringList{"kept"});
        QCOMPARE(count("select count(*) from placard where Id=:Id", {{"Id", gone}}), 0);
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id", {{"Id", gone}}), 0);
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id", {{"Id", kept}}), 1);

        TCommentSet comments;
        comments.OpenByPlacard(kept);
        QCOMPARE(column(comments, comments.ContentFld), QStringList{"一"});
        comments.DeleteComment();
        QCOMPARE(count("select count(*) from comment"), 0);
    }

    // Only deletes on the announcement table are refused; its comments could still be deleted.
    // They are kept only if both deletes share a transaction that is rolled back as a whole.
    void failedDeletePlacardKeepsItsComments()
    {
        TestDb::ClearTables({"comment", "placard"});
        TPlacardSet set;
        addPlacard(set, "locked", QString(), "sa", at(5, 1, 9));
        // The set still stands on the announcement just saved.
        const int id = set.IdFld->AsInteger();
        addComment(id, "保留");
        lockTable("placard", "delete", true);
        bool failed = false;
        try {
            set.DeletePlacard();
        } catch (const DbError&) {
            failed = true;
        }
        lockTable("placard", "delete", false);
        QVERIFY(failed);
        QCOMPARE(count("select count(*) from placard where Id=:Id", {{"Id", id}}), 1);
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id", {{"Id", id}}), 1);
        // The row must stay in the open set too, as the announcement is still stored.
        QCOMPARE(set.DataSet()->RecordCount(), 1);
        QVERIFY(!Database().InTransaction());
    }

    // ---- taxes

    void computeTaxes_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QVariant>("amount");
        QTest::newRow("percent of the price") << 0 << 1.5 << "1.5%" << QVariant(15000.0);
        QTest::newRow("per square metre") << 1 << 3.0 << "3元/平方米" << QVariant(3.0 * 88.5);
        QTest::newRow("fixed amount") << 2 << 80.0 << "80元" << QVariant(80.0);
        QTest::newRow("unknown unit clears") << 7 << 2.0 << "未知" << QVariant();
    }
    void computeTaxes()
    {
        QFETCH(int, unit);
        QFETCH(double, rate);
        QFETCH(QString, unitText);
        QFETCH(QVariant, amount);
        TestDb::ClearTables({"tax"});
        // The unit under test is on the Live side, with a fixed 5% on the other, which always
        // gives 50000. The stored amounts of 7 are there to be replaced, or cleared when the unit
        // is unknown.
        Database().Execute(
            "insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, "
            "UnLiveTaxFund) values (1, :Name, :Rate, :Unit, 5, 0, 7, 7)",
            {{"Name", QStringLiteral("测试税")}, {"Rate", rate}, {"Unit", unit}});
        // The mirror image of row 1: now the UnLive side has the unit under test, so both sides
        // are shown to follow the same rules without mixing.
        Database().Execute(
            "insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId) "
            "values (2, '登记费', 80, 2, :Rate, :Unit)",
            {{"Rate", rate}, {"Unit", unit}});
        TTaxSet set;
        // The set has its rows as soon as it is constructed; no Open call is needed.
        QCOMPARE(set.DataSet()->RecordCount(), 2);
        // Moved away from the first row so that the RecNo check after the computation means
        // something: ComputeTaxes has to come back to the first row, numbered 0.
        set.DataSet()->Last();
        set.ComputeTaxes(1000000, 88.5);
        QCOMPARE(set.DataSet()->RecNo(), 0);

        QCOMPARE(set.LiveUnitCalcFld->AsString(), unitText);
        QCOMPARE(set.UnLiveUnitCalcFld->AsString(), QStringLiteral("5%"));
        QCOMPARE(set.LiveTaxFund->IsNull(), amount.isNull());
        if (!amount.isNull())
            QCOMPARE(set.LiveTaxFund->AsFloat(), amount.toDouble());
        QCOMPARE(set.UnLiveTaxFund->AsFloat(), 50000.0);

        set.DataSet()->Next();
        QCOMPARE(set.LiveTaxFund->AsFloat(), 80.0);
        QCOMPARE(set.UnLiveUnitCalcFld->AsString(), unitText);
        QCOMPARE(set.UnLiveTaxFund->IsNull(), amount.isNull());
        if (!amount.isNull())
            QCOMPARE(set.UnLiveTaxFund->AsFloat(), amount.toDouble());
        // The amounts stay local.
        QCOMPARE(count("select count(*) from tax where LiveTaxFund=7"), 1);
    }

    // Follows one rule through append, save and delete. The unit text has to be worked out for the
    // saved row from its rate and unit id, here 1.36 with unit 1.
    void taxSaveAndDelete()
    {
        TTaxSet set;
        const int rows = set.DataSet()->RecordCount();
        set.DataSet()->Append();
        set.TaxNameFld->SetValue(QStringLiteral("测绘费"));
        set.LiveRateFld->SetValue(1.36);
        set.DataSet()->FieldByName("LiveUnitId")->SetValue(1);
        set.UnLiveRateFld->SetValue(2.5);
        set.DataSet()->FieldByName("UnLiveUnitId")->SetValue(0);
        set.Save();
        // Save gives the new row its Id, which the checks on the table need, also after the row is
        // gone.
        const int id = set.IdFld->AsInteger();
        QVERIFY(id > 0);
        QCOMPARE(set.LiveUnitCalcFld->AsString(), QStringLiteral("1.36元/平方米"));
        QCOMPARE(count("select count(*) from tax where Id=:Id and LiveUnitId=1 and UnLiveUnitId=0", {{"Id", id}}), 1);
        set.DeleteTax();
        QCOMPARE(set.DataSet()->RecordCount(), rows);
        QCOMPARE(count("select count(*) from tax where Id=:Id", {{"Id", id}}), 0);
    }

    // ---- counting

    void listItems()
    {
        TCountSet set;
        QStringList items{"stale"};
        set.ListItems(0, items);
        QCOMPARE(items, (QStringList{"租售", "状态", "区域", "来源", "用途", "物业类别", "登记人", "经纪人"}));
        set.ListItems(1, items);
        QCOMPARE(items, (QStringList{"来源", "状态", "登记人", "经纪人", "类型"}));
        set.ListItems(2, items);
        QVERIFY(items.isEmpty());
    }

    // Here a bound means the start of its day, unlike the one for announcements: "to today" ends
    // at last midnight and leaves out today's two houses, while "from today" takes just those. The
    // recycled house is in none of the counts.
    void countBounds_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("shopId");
        QTest::addColumn<int>("expected");
        QTest::newRow("no bounds") << QDate() << QDate() << 0 << 4;
        QTest::newRow("to today excludes today after midnight") << QDate() << today << 0 << 2;
        QTest::newRow("from today") << today << QDate() << 0 << 2;
        QTest::newRow("from yesterday to today") << today.addDays(-1) << today << 0 << 1;
        QTest::newRow("shop") << QDate() << QDate() << 2 << 1;
    }
    void countBounds()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, shopId);
        QFETCH(int, expected);
        const QDate today = QDate::currentDate();
        // Clears what a failed earlier row may have left, since a failing check skips the delete
        // at the end and these Ids would then clash.
        Database().Execute("delete from house where Broker like '测试%'");
        addHouse(9001, "测试员", QDateTime(today, QTime(0, 0, 1)));
        addHouse(9002, "测试员", QDateTime(today, QTime(23, 0)), 2);
        addHouse(9003, "测试员", QDateTime(today.addDays(-1), QTime(15, 0)));
        addHouse(9004, "测试员", QDateTime(today.addDays(-3), QTime(15, 0)));
        addHouse(9005, "测试员", QDateTime(today.addDays(-3), QTime(15, 0)), 1, 1);  // in the recycle box

        TCountSet set;
        set.Count(0, "经纪人", from, to, shopId);
        QCOMPARE(set.ItemField->DisplayLabel(), QStringLiteral("经纪人"));
        // A broker without any matching house has no row in the result, which counts as 0.
        const int n = set.DataSet()->Locate("Itm", "测试员") ? set.CountField->AsInteger() : 0;
        QCOMPARE(n, expected);
        Database().Execute("delete from house where Broker like '测试%'");
    }

    // Null and empty text are one group, with an empty label.
    void emptyGroupingValuesCountTogether()
    {
        // The delivered houses may already include some without a broker, so the expected number
        // is this one plus the two added below.
        const int before = count("select count(*) from house where abs(IsRecycle)=0 and (Broker is null or Broker='')");
        addHouse(9011, QString(), QDateTime::currentDateTime());
        // Makes certain of a real null, however a null QString is stored when bound. The next
        // house gets an empty text, so both forms are present.
        Database().Execute("update house set Broker=null where Id=9011");
        addHouse(9012, QString(""), QDateTime::currentDateTime());
        TCountSet set;
        set.Count(0, "经纪人", QDate(), QDate(), 0);
        QStringList empty;
        int n = 0;
        for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
            if (set.ItemField->DisplayTextAt(r).isEmpty()) {
                empty << set.ItemField->DisplayTextAt(r);
                n = VarToInt(set.CountField->ValueAt(r));
            }
        // Exactly one group with an empty label. Two would mean that null and empty text were
        // grouped apart.
        QCOMPARE(empty, QStringList{""});
        QCOMPARE(n, before + 2);
        Database().Execute("delete from house where Id in (9011, 9012)");
    }

    // The items belong to a type: 类型 exists only for clients, 区域 only for houses and 面积 for
    // neither. Asking for a wrong one must leave rows, label and query text as they were.
    void unknownItemLeavesThePreviousResult_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("alName");
        QTest::newRow("client item for houses") << 0 << "类型";
        QTest::newRow("house item for clients") << 1 << "区域";
        QTest::newRow("no such item") << 0 << "面积";
    }
    void unknownItemLeavesThePreviousResult()
    {
        QFETCH(int, typeId);
        QFETCH(QString, alName);
        TCountSet set;
        // A valid count first, so there is a result that could be lost.
        set.Count(0, "区域", QDate(), QDate(), 0);
        const QStringList items = column(set, set.ItemField), counts = column(set, set.CountField);
        QVERIFY(!items.isEmpty());
        const QString sql = set.SqlText();
        set.Count(typeId, alName, QDate(), QDate(), 0);
        QCOMPARE(set.ItemField->DisplayLabel(), QStringLiteral("区域"));
        QCOMPARE(set.SqlText(), sql);
        QCOMPARE(column(set, set.ItemField), items);
        QCOMPARE(column(set, set.CountField), counts);
    }

    // The groups together must make up all clients outside the recycle box. One dropped for want
    // of a type would make the sum too small.
    void clientCountsByType()
    {
        TCountSet set;
        set.Count(1, "类型", QDate(), QDate(), 0);
        int total = 0;
        for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
            total += VarToInt(set.CountField->ValueAt(r));
        QCOMPARE(total, count("select count(*) from client where abs(IsRecycle)=0"));
        QCOMPARE(set.ItemField->DisplayLabel(), QStringLiteral("类型"));
    }

    // ---- operation log

    void logWritesOperatorServerTimeAndTexts()
    {
        TestDb::ClearTables({"events"});
        Session::Set("lina", 1);
        // The bracket is taken from the server's clock before and after, so the check holds even
        // if this machine's clock differs from it.
        const QDateTime before = Database().ServerNow();
        // The client's Id comes before the house's: 5 is read back from ReferClientId and 3 from
        // ReferHouseId.
        TEventSet::Log("修改房源", "成功! 该房源ID是3, 编号是FY00003.", 5, 3, "售价(万元): \"88\" → \"85\"");
        TEventSet::Log("登陆系统", "成功");
        const QDateTime after = Database().ServerNow();

        TEventSet set;
        set.Find(QString(), QString(), QDate(), QDate());
        QCOMPARE(column(set, set.EventItemFld), (QStringList{"登陆系统", "修改房源"}));
        // The newest entry comes first, so the one with all its details is last.
        set.DataSet()->Last();
        QCOMPARE(set.LoginIdFld->AsString(), QStringLiteral("lina"));
        QCOMPARE(set.EventResultFld->AsString(), QStringLiteral("成功! 该房源ID是3, 编号是FY00003."));
        QCOMPARE(set.DescriptionFld->AsString(), QStringLiteral("售价(万元): \"88\" → \"85\""));
        QCOMPARE(set.ReferHouseIdFld->AsInteger(), 3);
        QCOMPARE(set.ReferClientIdFld->AsInteger(), 5);
        const QDateTime t = set.EventTimeFld->AsDateTime();
        QVERIFY2(t >= before && t <= after, qPrintable(FormatDateTime(t)));

        // A result longer than its column (a long previous login name, say) is cut, not refused.
        Session::Set(QString(60, QLatin1Char('x')), 1);
        // The text comes to 57 characters, 11 before the name, 45 for the name and a full stop,
        // and is cut to 50. The login of 60 characters is cut to 50 as well.
        TEventSet::Log("登陆切换", QStringLiteral("成功! 切换前登陆名是%1.").arg(QString(45, QLatin1Char('y'))));
        set.Find(QString(), "登陆切换", QDate(), QDate());
        QCOMPARE(set.DataSet()->RecordCount(), 1);
        QCOMPARE(set.EventResultFld->AsString().size(), 50);
        QCOMPARE(set.LoginIdFld->AsString(), QString(50, QLatin1Char('x')));
    }

    // Both bounds are the start of the day. From 10 May takes in the entries of the 10th and 11th;
    // to 10 May leaves out the one made at 9:00 that day, so only the 9th remains.
    void findEvents_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("operator") << "lina"
                                  << "" << QDate() << QDate() << QStringList{"3", "1"};
        QTest::newRow("item") << ""
                              << "登陆系统" << QDate() << QDate() << QStringList{"2", "1"};
        QTest::newRow("from") << ""
                              << "" << QDate(2027, 5, 10) << QDate() << QStringList{"3", "2"};
        QTest::newRow("to is midnight") << ""
                                        << "" << QDate() << QDate(2027, 5, 10) << QStringList{"1"};
        // The quote must reach the database as part of the name: no rows and no SQL error.
        QTest::newRow("quote is literal") << "li'na"
                                          << "" << QDate() << QDate() << QStringList{};
    }
    void findEvents()
    {
        QFETCH(QString, loginId);
        QFETCH(QString, item);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, results);
        TestDb::ClearTables({"events"});
        // Inserts directly because TEventSet::Log always takes the server's time, and the bounds
        // need entries at known times.
        const auto add = [](const QString& who, const QDateTime& when, const QString& what, const QString& result) {
            Database().Execute(
                "insert into events(LoginId, EventTime, EventItem, EventResult) values "
                "(:LoginId, :EventTime, :EventItem, :EventResult)",
                {{"LoginId", who}, {"EventTime", when}, {"EventItem", what}, {"EventResult", result}});
        };
        add("lina", at(5, 9, 18), "登陆系统", "1");
        add("zhangwei", at(5, 10, 9), "登陆系统", "2");
        add("lina", at(5, 11, 9), "修改房源", "3");
        TEventSet set;
        set.Find(loginId, item, from, to);
        QCOMPARE(column(set, set.EventResultFld), results);
    }

    // The entry deleted is the older one, which is not first in the set, so the delete must follow
    // the current row. It has to go from the set and from the table.
    void deleteEvent()
    {
        TestDb::ClearTables({"events"});
        TEventSet::Log("a", "1");
        TEventSet::Log("b", "2");
        TEventSet set;
        set.Find(QString(), QString(), QDate(), QDate());
        QVERIFY(set.DataSet()->Locate("EventItem", "a"));
        set.DeleteEvent();
        QCOMPARE(column(set, set.EventItemFld), QStringList{"b"});
        QCOMPARE(count("select count(*) from events"), 1);
        QCOMPARE(count("select count(*) from events where EventItem='b'"), 1);
    }
};

// The rights, houses and clients that the tests count come from the delivered data.
AGENCY_TEST_ON_ENGINES(TestOrganisation, Delivered)
#include "tst_organisation.moc"
