// The operation log on both engines: the catalogue entries with their
// texts, the two deletes (the whole list only as far as the filter shows it,
// in one transaction), the status text and the related-record commands.
#include <QApplication>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "operations/eventmgr.h"
#include "testdb.h"

namespace {
// Counts straight from the database, so a test can tell a row gone from the table from one gone
// only from the manager's list. The sql has to yield the number as its single value; params are
// bound to its placeholders.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// Writes the row by plain SQL instead of through EventCatalogue, because the tests need an
// operator and a time of their own choosing. An id left at 0 means that the entry concerns no
// house or client.
void addEvent(const QString& who, const QDateTime& when, const QString& item, int houseId = 0, int clientId = 0)
{
    Database().Execute(
        "insert into events(LoginId, EventTime, EventItem, EventResult, ReferHouseId, ReferClientId) "
        "values (:LoginId, :EventTime, :EventItem, '成功', :ReferHouseId, :ReferClientId)",
        {{"LoginId", who},
         {"EventTime", when},
         {"EventItem", item},
         {"ReferHouseId", houseId},
         {"ReferClientId", clientId}});
}

// Reads the field row by row in the order of the list, so comparing the result checks the sorting
// too, unless the caller sorts it first.
QStringList column(TEventMgr& m, TField* f)
{
    QStringList out;
    for (int r = 0; r < m.DataSet()->RecordCount(); ++r)
        out << f->DisplayTextAt(r);
    return out;
}

// Month and year are fixed: at(1, 9) is 2027-05-01 09:00:00, the login time spelled out in the
// logout texts below.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2027, 5, day), QTime(hour, 0));
}

// lina and wangfang, 1 to 4 May; the item tells who and when.
void addLog()
{
    // Makes eight rows, lina-1 and wangfang-1 up to lina-4 and wangfang-4. The two entries of one
    // day carry the same time, so time alone does not settle their order.
    for (int day = 1; day <= 4; ++day)
        for (const QString who : {"lina", "wangfang"})
            addEvent(who, at(day, 9), QStringLiteral("%1-%2").arg(who).arg(day));
}
}  // namespace

class TestEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each of its data rows. The message checks and the row counts below
    // rely on starting with no shown message and an empty events table, and the catalogue test
    // expects zhangwei as the operator of its entries.
    void init()
    {
        Messages::clearShown();
        Session::Set(QStringLiteral("zhangwei"), 1);
        TestDb::ClearTables({"events"});
    }

    void catalogueEntriesAreWrittenWithTheirTexts()
    {
        using namespace EventCatalogue;
        // Thirteen calls make eleven rows, since the two modifications with an empty change text
        // write nothing. The order of the calls has to match the order of the expected list.
        LogLogin(true);
        LogLogin(false);
        LogSwitch(true, "lina");
        LogSwitch(false, "lina");
        // A null login time leaves no stay to work out, so the text says the time is unknown
        // instead of giving minutes.
        LogLogout(QDateTime());
        LogHouseModified(3, "FY00003", "售价(万元): \"88\" → \"85\"");
        LogHouseModified(3, "FY00003", QString());  // nothing changed: no entry
        LogHouseViewed(HouseAddressViewed, 3, "FY00003");
        LogHouseViewed(HouseDeedViewed, 4, "FY00004");
        LogHouseViewed(HouseContactViewed, 5, "FY00005");
        LogClientModified(7, "KH00007", "状态: \"正常\" → \"已成交\"");
        LogClientModified(7, "KH00007", QString());
        LogClientViewed(8, "KH00008");

        const QList<QStringList> expected{
            {"登陆系统", "成功", "0", "0", ""},
            {"登陆系统", "失败, 登陆被取消.", "0", "0", ""},
            {"登陆切换", "成功! 切换前登陆名是lina.", "0", "0", ""},
            {"登陆切换", "失败, 切换被取消.", "0", "0", ""},
            {"登出系统", "成功! 但登陆时间未知.", "0", "0", ""},
            {"修改房源", "成功! 该房源ID是3, 编号是FY00003.", "3", "0", "售价(万元): \"88\" → \"85\""},
            {"查看房源地址", "房源ID是3, 编号是FY00003.", "3", "0", ""},
            {"查看房源产权证号", "房源ID是4, 编号是FY00004.", "4", "0", ""},
            {"查看房源联系人", "房源ID是5, 编号是FY00005.", "5", "0", ""},
            {"修改客户", "成功! 该客户ID是7, 编号是KH00007.", "0", "7", "状态: \"正常\" → \"已成交\""},
            {"查看客户联系信息", "客户ID是8, 编号是KH00008.", "0", "8", ""},
        };
        // Ordered by AutoId to get the entries back as they were written; entries logged this
        // quickly could share a time.
        QSqlQuery q = Database().Select(
            "select LoginId, EventItem, EventResult, ReferHouseId, ReferClientId, "
            "Description from events order by AutoId");
        QList<QStringList> rows;
        while (q.next()) {
            QCOMPARE(q.value(0).toString(), QStringLiteral("zhangwei"));
            rows << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                q.value(4).toString(), q.value(5).toString()};
        }
        QCOMPARE(rows, expected);

        // The log window offers exactly these names, in its own order.
        QStringList names;
        // Several entries share a name, such as the successful and the cancelled login, so the
        // eleven rows come down to nine names.
        for (const QStringList& r : expected)
            if (!names.contains(r[0]))
                names << r[0];
        // Compared as sets because names follows the order of the calls above, not that of the
        // window. The next check covers the order, for the first three names only.
        QCOMPARE(QSet<QString>(Items().begin(), Items().end()), QSet<QString>(names.begin(), names.end()));
        QCOMPARE(Items().mid(0, 3), (QStringList{"登陆系统", "登出系统", "登陆切换"}));
    }

    void logoutTextCountsWholeMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // The seconds are cut down to whole minutes, not rounded: 59 gives 0, and 125 gives 2 with
        // 5 seconds dropped.
        QTest::newRow("under a minute") << 59 << "成功! 登陆时间是2027-05-01 09:00:00 , 停留0分钟.";
        QTest::newRow("two minutes and a bit") << 125 << "成功! 登陆时间是2027-05-01 09:00:00 , 停留2分钟.";
    }

    void logoutTextCountsWholeMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        const QDateTime login = at(1, 9);
        QCOMPARE(EventCatalogue::LogoutResult(login, login.addSecs(seconds)), text);
    }

    void deleteCurrentAfterConfirmation_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteCurrentAfterConfirmation()
    {
        QFETCH(bool, answer);
        addLog();
        TEventMgr m;
        m.Find("lina", {}, {}, {});
        // DeleteClick works on the current row, so the row to go is made current first. It is
        // neither the first nor the last of lina's four, which shows that the position counts.
        QVERIFY(m.DataSet()->Locate("EventItem", "lina-2"));
        // The answer has to be queued beforehand, as the question is asked inside DeleteClick.
        Messages::queueAnswer(answer);
        m.DeleteClick();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmAction);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r删除当前选中的记录"));
        // Of the eight rows only lina-2 goes. The list of four drops to three without another
        // Find, so the manager keeps it in step with the table.
        QCOMPARE(count("select count(*) from events"), answer ? 7 : 8);
        QCOMPARE(count("select count(*) from events where EventItem='lina-2'"), answer ? 0 : 1);
        QCOMPARE(m.DataSet()->RecordCount(), answer ? 3 : 4);
    }

    void deleteAllTakesOnlyTheFilteredRows_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("left");
        const QDate none;
        // The end date is exclusive: 2 to 4 May takes lina-2 and lina-3, while lina-4, logged at
        // 09:00 on the 4th, stays.
        QTest::newRow("one operator, a date range")
            << "lina" << QDate(2027, 5, 2) << QDate(2027, 5, 4)
            << QStringList{"lina-1", "lina-4", "wangfang-1", "wangfang-2", "wangfang-3", "wangfang-4"};
        QTest::newRow("one operator") << "wangfang" << none << none
                                      << QStringList{"lina-1", "lina-2", "lina-3", "lina-4"};
        // An empty login and null dates set no limit, so all eight rows are shown and deleted.
        QTest::newRow("everything") << "" << none << none << QStringList{};
        // The name must reach the query as a plain value. Pasted into the SQL text, its "or" would
        // match every row and the delete would empty the table.
        QTest::newRow("a quote in the name matches nobody")
            << "lina' or '1'='1" << none << none << QStringList{"lina-1",     "lina-2",     "lina-3",     "lina-4",
                                                                "wangfang-1", "wangfang-2", "wangfang-3", "wangfang-4"};
    }

    void deleteAllTakesOnlyTheFilteredRows()
    {
        QFETCH(QString, loginId);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, left);
        addLog();
        TEventMgr m;
        m.Find(loginId, {}, from, to);
        const int shown = m.DataSet()->RecordCount();
        QCOMPARE(m.StatusText(), QStringLiteral("共 %1 条记录").arg(shown));
        // Deleting everything must not depend on the current row: a loop running from there to the
        // end would leave the first row behind.
        if (shown > 1)
            m.DataSet()->SetRecNo(1);  // not the first row
        Messages::queueAnswer(true);
        m.DeleteAllClick();

        QCOMPARE(Messages::shown().size(), shown > 0 ? 1 : 0);
        if (shown > 0)
            QCOMPARE(Messages::lastText(), QStringLiteral("\r删除列表中所有的记录"));
        QCOMPARE(m.DataSet()->RecordCount(), 0);
        QCOMPARE(m.StatusText(), QStringLiteral("共 0 条记录"));
        // A second manager without a filter reads what is left in the whole table, since m still
        // shows only its filtered part.
        TEventMgr all;
        all.Find({}, {}, {}, {});
        QStringList remaining = column(all, all.EventItemFld);
        remaining.sort();
        QCOMPARE(remaining, left);
    }

    void deleteAllCancelledKeepsEverything()
    {
        addLog();
        TEventMgr m;
        m.Find("lina", {}, {}, {});
        Messages::queueAnswer(false);
        m.DeleteAllClick();
        QCOMPARE(count("select count(*) from events"), 8);
        QCOMPARE(m.DataSet()->RecordCount(), 4);
    }

    void aFailingDeleteAllKeepsEveryRow()
    {
        addLog();
        TEventMgr m;
        // The list runs lina-4, lina-3, lina-2, lina-1, so three deletes have gone through when
        // the last one fails. Finding four rows afterwards proves that those three were rolled
        // back.
        m.Find("lina", {}, {}, {});
        // Newest first: the oldest row is deleted last, after the others went.
        TestDb::FailOn("events", "delete", "old.EventItem='lina-1'");
        Messages::queueAnswer(true);
        bool failed = false;
        try {
            m.DeleteAllClick();
        } catch (const DbError&) {
            failed = true;
        }
        // Lifted before the checks, because a failing check leaves the test at once and the block
        // on deletes would stay in place for later tests.
        TestDb::StopFailing("events");
        QVERIFY(failed);
        QVERIFY(!Database().InTransaction());
        QCOMPARE(count("select count(*) from events where LoginId='lina'"), 4);
        // The list has to match the table again after the rollback, with all four rows in their
        // old order.
        QCOMPARE(column(m, m.EventItemFld), (QStringList{"lina-4", "lina-3", "lina-2", "lina-1"}));
    }

    void deletesOnAnEmptyListAskNothing()
    {
        TEventMgr m;
        m.Find("nobody", {}, {}, {});
        m.DeleteClick();
        m.DeleteAllClick();
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(m.StatusText(), QStringLiteral("共 0 条记录"));
    }

    void relatedRecords_data()
    {
        QTest::addColumn<int>("houseId");
        QTest::addColumn<int>("clientId");
        QTest::newRow("a login concerns nothing") << 0 << 0;
        QTest::newRow("a house") << 3 << 0;
        QTest::newRow("a client") << 0 << 7;
        QTest::newRow("a negative id is none") << -1 << -1;
    }

    void relatedRecords()
    {
        QFETCH(int, houseId);
        QFETCH(int, clientId);
        addEvent("lina", at(1, 9), "x", houseId, clientId);
        TEventMgr m;
        m.Find({}, {}, {}, {});
        // Both commands report into this one list, so it shows which ids were opened, in which
        // order, and that nothing was opened for an id of 0 or -1.
        QList<int> opened;
        const auto open = [&](int id) { opened << id; };

        QCOMPARE(m.ShowRelatedHouse(open), houseId > 0);
        QCOMPARE(Messages::shown().size(), houseId > 0 ? 0 : 1);
        if (houseId <= 0)
            QCOMPARE(Messages::lastText(), QStringLiteral("无相关房源信息."));
        // Cleared so that the client's message is not mistaken for the one the house command may
        // have left.
        Messages::clearShown();
        QCOMPARE(m.ShowRelatedClient(open), clientId > 0);
        if (clientId <= 0)
            QCOMPARE(Messages::lastText(), QStringLiteral("无相关客户信息."));
        QList<int> expected;
        if (houseId > 0)
            expected << houseId;
        if (clientId > 0)
            expected << clientId;
        QCOMPARE(opened, expected);
    }

    void printVariables()
    {
        const auto v = TEventMgr::PrintVariables(QDate(2027, 5, 3), "lina");
        QCOMPARE(v.value("EventDate1"), QStringLiteral("2027-05-03"));
        QCOMPARE(v.value("LoginId"), QStringLiteral("lina"));
        // A null date gives an empty text, not a made-up day.
        QCOMPARE(TEventMgr::PrintVariables(QDate(), QString()).value("EventDate1"), QString());
    }
};

AGENCY_TEST_ON_ENGINES(TestEvents, Delivered)
#include "tst_events.moc"
