// The reminder manager on both engines: the due rule on the server's clock,
// the three lists with their counts, and the ways the centre opens.
#include <QApplication>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "operations/hintmgr.h"
#include "operations/placardmgr.h"
#include "testdb.h"
#include "testseam.h"

namespace {
// One reminder in each of the three tables, on house 1 and client 1.
void addReminders(int id, const QVariant& hintDate, const QVariant& hintDays, int houseId = 1, int clientId = 1)
{
    // These values are bound by name in the three inserts; each insert adds its own owner key.
    // HintDate also fills the visit or signing date, so a null date leaves both columns Null.
    const TDBParameters common{{"Id", id}, {"HintDate", hintDate}, {"HintDays", hintDays}};
    Database().Execute(
        "insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, "
        "Billman) values (:Id, :HouseId, :HintDate, '电话', '张伟', '约看房', :HintDate, :HintDays, "
        "'lina')",
        common + TDBParameters{{"HouseId", houseId}});
    Database().Execute(
        "insert into deals(Id, HouseId, DealType, ClientName, ClientTel, SignDate, Content, HintDate, "
        "HintDays, Handman, Billman) values (:Id, :HouseId, '出售', '周先生', '13900002053', "
        ":HintDate, '过户', :HintDate, :HintDays, '张伟', 'lina')",
        common + TDBParameters{{"HouseId", houseId}});
    Database().Execute(
        "insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, "
        "Billman) values (:Id, :ClientId, :HintDate, '面谈', '张伟', '回访', :HintDate, :HintDays, "
        "'lina')",
        common + TDBParameters{{"ClientId", clientId}});
}

// The order is house visits, deals, client visits, the same as in THintMgr::Captions(), so the
// expected lists in the tests can be read side by side.
QList<int> counts(const THintMgr& m)
{
    return {m.VisitHintSet->DataSet()->RecordCount(), m.DealHintSet->DataSet()->RecordCount(),
            m.ClientVisitHintSet->DataSet()->RecordCount()};
}

// These are qint64 because the "offset" column is: Qt Test demands the exact type of a column, and
// a plain int would be refused at run time.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;
}  // namespace

// Qt Test feeds a slot from the slot of the same name with "_data" and runs init() before each
// data row, so rows don't see each other's reminders.
class TestHints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Emptying the tables leaves just the reminders a test adds. Resetting both seam entries
    // matters because some tests install handlers that hold references to their local variables,
    // which are gone once the test returns.
    void init()
    {
        Messages::clearShown();
        Session::Set(QStringLiteral("sa"), 1);
        TestDb::ClearTables({"housevisits", "deals", "clientvisits", "comment", "placard"});
        SetSeamEntry(&TUiSeam::hintCentre, {});
        SetSeamEntry(&TUiSeam::placardCentre, {});
    }

    void dueRule_data()
    {
        // The rows pin down a window: a reminder is due from HintDate minus HintDays up to
        // HintDate itself. With one hour to go and one day of notice, the window opened 23 hours
        // ago, so it is due.
        QTest::addColumn<bool>("nullDate");
        QTest::addColumn<qint64>("offset");  // HintDate relative to the server's now
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<bool>("due");
        QTest::newRow("due today") << false << kHour << QVariant(1) << true;
        // No notice: due only at the very time, so already past one hour later.
        QTest::newRow("later today, no notice") << false << kHour << QVariant(0) << false;
        QTest::newRow("tomorrow, no notice") << false << kDay + kHour << QVariant(0) << false;
        // HintDate is 86340 seconds ahead and the notice is 86400, so the window opened 60 seconds
        // ago. Counting by calendar days would not show this edge.
        QTest::newRow("tomorrow, one day: due from the same time today") << false << kDay - 60 << QVariant(1) << true;
        QTest::newRow("first day of a 3-day window") << false << 3 * kDay - kHour << QVariant(3) << true;
        // Four days less an hour, minus three days of notice, leaves 23 hours until the window
        // opens. The row above has one day less and is already an hour inside.
        QTest::newRow("day before a 3-day window") << false << 4 * kDay - kHour << QVariant(3) << false;
        QTest::newRow("passed an hour ago") << false << -kHour << QVariant(2) << false;
        QTest::newRow("yesterday") << false << -kDay << QVariant(5) << false;
        QTest::newRow("empty date") << true << qint64(0) << QVariant(3) << false;
        QTest::newRow("empty days") << false << kHour << QVariant() << false;
        // Taking away -2 days puts the start two days after HintDate, so the window would open
        // after it has closed.
        QTest::newRow("negative days") << false << kHour << QVariant(-2) << false;
    }

    void dueRule()
    {
        QFETCH(bool, nullDate);
        QFETCH(qint64, offset);
        QFETCH(QVariant, days);
        QFETCH(bool, due);
        // The rule runs on the server's clock, so the offsets start from it too. The time that
        // passes before Refresh() does no harm: no row lies so near an edge that a few seconds
        // could change its result.
        const QDateTime now = Database().ServerNow();
        addReminders(1, nullDate ? QVariant() : QVariant(now.addSecs(offset)), days);
        THintMgr m;
        QCOMPARE(m.Refresh(), due);
        const int n = due ? 1 : 0;
        // The same date and notice went into each table, so the three lists must agree; one
        // differing number points at the list whose condition deviates.
        QCOMPARE(counts(m), (QList<int>{n, n, n}));
        QVERIFY(Messages::shown().isEmpty());
    }

    void emptyTextsAreNeverDueAndBreakNothing()
    {
        if (TestDb::Current() != Engine::SQLite)
            QSKIP("only SQLite columns can hold empty texts instead of dates and numbers");
        const QDateTime now = Database().ServerNow();
        // Three equal reminders that are due: the first loses its date below, the second its days,
        // and the third stays whole to show that the bad rows don't spoil the query.
        for (int id = 1; id <= 3; ++id)
            addReminders(id, now.addSecs(kHour), 1);
        for (const QString t : {"housevisits", "deals", "clientvisits"}) {
            // A table name can't be a bound parameter, so it is put into the text; the names come
            // from the fixed list above.
            Database().Execute(QStringLiteral("update %1 set HintDate='' where Id=1").arg(t));
            Database().Execute(QStringLiteral("update %1 set HintDays='' where Id=2").arg(t));
        }
        THintMgr m;
        QVERIFY(m.Refresh());
        QCOMPARE(counts(m), (QList<int>{1, 1, 1}));
        QCOMPARE(m.VisitHintSet->IdFld->AsInteger(), 3);
        QVERIFY(Messages::shown().isEmpty());
    }

    void listsCarryTheOwnersCodeAndCountInTheCaptions()
    {
        const QDateTime now = Database().ServerNow();
        // Reminders 1 and 2 are due, on owners 1 and 2. Their dates rise together with their Ids,
        // so row 0 belongs to owner 1 whichever of the two the list is sorted by.
        addReminders(1, now.addSecs(kHour), 1);
        addReminders(2, now.addSecs(2 * kHour), 1, 2, 2);
        addReminders(3, now.addSecs(-kHour), 1);             // passed
        addReminders(4, now.addSecs(kHour), 1, 9999, 9999);  // no such house or client
        // With one deal fewer the counts become 2, 1, 2, so a caption that took its number from a
        // neighbouring list would show.
        Database().Execute("delete from deals where Id=2");
        Database().Execute("update house set IsRecycle=1 where Id=2");  // the recycle box is not excluded

        THintMgr m;
        QVERIFY(m.Refresh());
        QCOMPARE(counts(m), (QList<int>{2, 1, 2}));
        QCOMPARE(m.Captions(), (QStringList{"房源跟踪(2)", "成交提醒(1)", "客户跟踪(2)"}));
        QCOMPARE(m.VisitHintSet->CodeFld->ValueAt(0).toString(), QStringLiteral("FY00001"));
        QCOMPARE(m.VisitHintSet->CodeFld->ValueAt(1).toString(), QStringLiteral("FY00002"));
        QCOMPARE(m.VisitHintSet->HandmanFld->ValueAt(0).toString(), QStringLiteral("张伟"));
        QCOMPARE(m.DealHintSet->HouseCodeFld->AsString(), QStringLiteral("FY00001"));
        QCOMPARE(m.DealHintSet->ClientNameFld->AsString(), QStringLiteral("周先生"));
        QCOMPARE(m.VisitHintSet->CodeFld->DisplayLabel(), QStringLiteral("房源编号"));
        QCOMPARE(m.ClientVisitHintSet->CodeFld->DisplayLabel(), QStringLiteral("客户编号"));

        QCOMPARE(m.ClientVisitHintSet->CodeFld->ValueAt(0).toString(), QStringLiteral("KH00001"));
        QCOMPARE(m.ClientVisitHintSet->CodeFld->ValueAt(1).toString(), QStringLiteral("KH00002"));
    }

    void nothingDueCountsZero()
    {
        addReminders(1, Database().ServerNow().addSecs(-kDay), 3);
        THintMgr m;
        QVERIFY(!m.Refresh());
        QCOMPARE(m.Captions(), (QStringList{"房源跟踪(0)", "成交提醒(0)", "客户跟踪(0)"}));
    }

    void aFailingListShowsItsErrorAndTheOthersStillCome()
    {
        addReminders(1, Database().ServerNow().addSecs(kHour), 1);
        // With its table gone the deals query fails, while the two visit queries still work.
        Database().ExecuteDirect("alter table deals rename to deals_away");
        THintMgr m;
        const bool due = m.Refresh();
        // The table gets its name back before the first check, because a failing QVERIFY or
        // QCOMPARE returns at once and would leave it renamed for the tests that follow.
        Database().ExecuteDirect("alter table deals_away rename to deals");
        // Refresh() still answers true: one list with rows is enough, even when another could not
        // be read.
        QVERIFY(due);
        QCOMPARE(counts(m), (QList<int>{1, 0, 1}));
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().contains(QStringLiteral("SQL语句错误")));
    }

    void openingAtStartupAndFromTheMenu_data()
    {
        QTest::addColumn<bool>("anyDue");
        QTest::newRow("something due") << true;
        QTest::newRow("nothing due") << false;
    }

    void openingAtStartupAndFromTheMenu()
    {
        QFETCH(bool, anyDue);
        if (anyDue)
            addReminders(1, Database().ServerNow().addSecs(kHour), 1);
        // The seam handler stands in for the centre's window and notes the captions at each
        // opening, so the size of this list is the number of openings.
        QList<QStringList> shown;
        SetSeamEntry(&TUiSeam::hintCentre, [&](THintMgr& m) { shown << m.Captions(); });

        QCOMPARE(THintMgr::ShowAtStartup(), anyDue);
        QCOMPARE(shown.size(), anyDue ? 1 : 0);
        QVERIFY(Messages::shown().isEmpty());  // start-up never tells that nothing is due

        // The menu refreshes again by itself: with something due the centre opens a second time,
        // otherwise one plain message says so.
        THintMgr::HintCenterClick();
        if (anyDue) {
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.last(), (QStringList{"房源跟踪(1)", "成交提醒(1)", "客户跟踪(1)"}));
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QVERIFY(shown.isEmpty());
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Plain);
            QCOMPARE(Messages::lastText(), QStringLiteral("没有任何事务提醒记录."));
        }
    }

    void startupShowsAnnouncementsBeforeReminders()
    {
        const QDateTime now = Database().ServerNow();
        addReminders(1, now.addSecs(kHour), 1);
        // Both handlers append to one list, which therefore records the order of the two windows
        // as well as whether they opened.
        QStringList order;
        SetSeamEntry(&TUiSeam::placardCentre, [&](TPlacardMgr&) { order << "placards"; });
        SetSeamEntry(&TUiSeam::hintCentre, [&](THintMgr&) { order << "hints"; });

        ShowStartupNotices();
        QCOMPARE(order, QStringList{"hints"});  // no recent announcement

        Database().Execute(
            "insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) values "
            "(1, '通知', '例会', '', '', 'wangfang', :PubTime)",
            {{"PubTime", now.addSecs(-kDay)}});
        // The first call left "hints" in the list; without clearing, the second comparison would
        // see three entries.
        order.clear();
        ShowStartupNotices();
        QCOMPARE(order, (QStringList{"placards", "hints"}));
    }
};

AGENCY_TEST_ON_ENGINES(TestHints, Delivered)
#include "tst_hints.moc"
