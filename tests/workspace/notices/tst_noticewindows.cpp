// The windows of reminders, announcements and the operation log on both
// engines, driven offscreen: the reminder centre's lists and counts and the
// ways it opens, the announcement centre with its editors and comment list,
// and the log window's filters, deletes, related records and stored style.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "operations/eventmgr.h"
#include "operations/hintmgr.h"
#include "operations/placardmgr.h"
#include "testdb.h"
#include "testnotices.h"
#include "testseam.h"
#include "testui.h"
#include "testusers.h"
#include "users/operator.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/notices/commentlistorfrm.h"
#include "workspace/notices/eventreportfrm.h"
#include "workspace/notices/hintcenterfrm.h"
#include "workspace/notices/noticewindows.h"
#include "workspace/notices/placardlistorfrm.h"

namespace {
using TestNotices::addComment;
using TestNotices::addPlacard;
using TestUi::child;
using TestUsers::loginAs;
// Seconds, because it is handed to QDateTime::addSecs; 2 * kHour moves a reminder two hours ahead.
constexpr qint64 kHour = 3600;

// Goes straight to the database, so a check made with it does not depend on what a window's own
// data set holds at that moment. Values go in as named parameters, which keeps quotes and Chinese
// text out of the SQL.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// The day by the database's clock rather than the local one. Rows written and bounds typed are
// both offsets from it, so they agree even if the two clocks differ.
QDate today()
{
    return Database().ServerNow().date();
}

// dayAt(-1, 9) is yesterday at 09:00. The hour has to lie in 0 to 23, since QTime is invalid
// outside that range.
QDateTime dayAt(int daysFromToday, int hour)
{
    return QDateTime(today().addDays(daysFromToday), QTime(hour, 0));
}

// Lists fields in the order of Columns() and skips hidden ones, so one comparison checks both
// order and visibility.
QStringList columnFields(const TqxGridBase* g)
{
    QStringList out;
    for (const TGridColumn& c : g->Columns())
        if (c.Visible)
            out << c.FieldName;
    return out;
}

// Rows are numbered from 0 and read by number, in the data set's own order. Comparing the result
// with a list therefore checks the sorting as well as the content.
QStringList columnValues(TDataSet* ds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r)
        out << ds->FieldByName(field)->DisplayTextAt(r);
    return out;
}

// Saves a picture of the window when AGENCY_SHOTS names a folder.
void shot(QWidget* w, const QString& name)
{
    // With the variable unset this does nothing, so ordinary runs write no files. The folder has
    // to exist already, because QPixmap::save does not create one and the check would fail.
    const QString dir = qEnvironmentVariable("AGENCY_SHOTS");
    if (!dir.isEmpty())
        QVERIFY(w->grab().save(QDir(dir).filePath(name + ".png")));
}

// ----------------------------------------------------------------- reminders

void addVisitHint(const QString& table, const QString& ownerColumn, int id, int ownerId, const QDateTime& hintDate)
{
    // Table and column names cannot be bound as parameters, so they are put into the text with
    // arg(); the values are still bound. The one :HintDate value fills both VizDate and HintDate,
    // so the visit and its reminder fall at the same instant.
    Database().Execute(
        QStringLiteral("insert into %1(Id, %2, VizDate, VizType, Handman, Details, HintDate, HintDays, "
                       "Billman) values (:Id, :Owner, :HintDate, '电话', '张伟', '约看房', :HintDate, 1, "
                       "'lina')")
            .arg(table, ownerColumn),
        {{"Id", id}, {"Owner", ownerId}, {"HintDate", hintDate}});
}

// As for visits, the single date given serves twice, here as SignDate and as HintDate.
void addDealHint(int id, int houseId, const QDateTime& hintDate)
{
    Database().Execute(
        "insert into deals(Id, HouseId, DealType, ClientName, ClientTel, SignDate, Content, HintDate, "
        "HintDays, Handman, Billman) values (:Id, :HouseId, '出售', '周先生', '13900002053', "
        ":HintDate, '过户', :HintDate, 1, '张伟', 'lina')",
        {{"Id", id}, {"HouseId", houseId}, {"HintDate", hintDate}});
}

// Two house visits and one deal due; the client visit has passed.
void addSomeDue()
{
    // The clock is read once so that all four rows are offsets from the same instant. The passed
    // client visit is there to be left out: the captions expected from this data are 2, 1 and 0,
    // not 2, 1 and 1.
    const QDateTime now = Database().ServerNow();
    addVisitHint("housevisits", "HouseId", 1, 1, now.addSecs(kHour));
    addVisitHint("housevisits", "HouseId", 2, 2, now.addSecs(2 * kHour));
    addDealHint(1, 1, now.addSecs(kHour));
    addVisitHint("clientvisits", "ClientId", 1, 1, now.addSecs(-kHour));
}

// Takes a plain QWidget so that it works both on a form built by a test and on the QDialog that a
// ModalHook handler receives.
QStringList radioCaptions(QWidget* d)
{
    return {child<QRadioButton>(d, "RadioButton1")->text(), child<QRadioButton>(d, "RadioButton2")->text(),
            child<QRadioButton>(d, "RadioButton3")->text()};
}

// ------------------------------------------------------------- announcements

void click(QWidget* w, const char* name)
{
    // Looked up as QAbstractButton so that push, tool and radio buttons all go through here. A
    // failed QVERIFY leaves only this helper; the calling test is marked failed but runs on.
    // QAbstractButton::click() does nothing on a disabled button.
    auto* b = child<QAbstractButton>(w, name);
    QVERIFY(b);
    b->click();
}

// ----------------------------------------------------------------------- log

// Five entries, the result naming each: e1 .. e5 in writing order; e5 just
// after midnight today.
void addLog()
{
    // Writing order and time order differ on purpose: e4 is written after e3 but dated two days
    // before it. A list sorted by time would put e4 last, one sorted by writing puts it second.
    // The names hold a quote, a percent sign and Chinese characters to try the login filter.
    const struct {
        const char* who;
        int day, hour, sec;
        QString item;
    } rows[] = {{"o'brien", -2, 10, 0, EventCatalogue::Login},
                {"100%", -2, 11, 0, EventCatalogue::HouseModified},
                {"王芳", -1, 9, 0, EventCatalogue::ClientContactViewed},
                {"lina", -3, 9, 0, EventCatalogue::Login},
                {"lina", 0, 0, 30, EventCatalogue::Logout}};
    int n = 0;
    // The prefix ++n makes the first row e1. Each row refers to house 0 and client 0, meaning
    // nothing related.
    for (const auto& r : rows)
        Database().Execute(
            "insert into events(LoginId, EventTime, EventItem, EventResult, ReferHouseId, ReferClientId) "
            "values (:LoginId, :EventTime, :EventItem, :EventResult, 0, 0)",
            {{"LoginId", QString::fromUtf8(r.who)},
             {"EventTime", dayAt(r.day, r.hour).addSecs(r.sec)},
             {"EventItem", r.item},
             {"EventResult", QStringLiteral("e%1").arg(++n)}});
}

TqxDBGrid* logGrid(QWidget* w)
{
    return child<TqxDBGrid>(w, "DBGrid1");
}

// Finds the action by object name among the children of the grid's popup menu, so tests need not
// open the menu. An unknown name gives null, and callers trigger the result without checking it.
QAction* menuAction(QWidget* w, const char* name)
{
    return logGrid(w)->PopupMenuQx()->findChild<QAction*>(QString::fromLatin1(name));
}

// Sets a date bound: invalid unchecks it.
void setBound(QWidget* w, const char* name, const QDate& d)
{
    // A valid date is set at midnight. Nothing here ticks the box in that case: the filter tests
    // rely on SetAsDateTime to switch the bound on as well.
    auto* p = child<TqxDateTimePicker>(w, name);
    if (d.isValid())
        p->SetAsDateTime(QDateTime(d, QTime(0, 0)));
    else
        p->SetChecked(false);
}
}  // namespace

// The tests share process-wide state: queued dialog handlers, shown messages, seam entries, the
// logged-in operator and the database, which is why init() resets it before each one. A modal
// dialog blocks its caller until closed, so its handler has to be pushed before the call that
// opens it, and handlers are used up in the order pushed.
class TestNoticeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the whole class; the two entries that tests replace, showHouse and
        // showClient, are put back in init() instead.
        ModalHook::setStrict(true);
        InstallWorkspaceSeam();
    }

    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        // syscols goes too, because a grid style saved by one test would change the columns
        // another expects. The operator table is not in the list, so tests compare with its
        // current row count instead of a fixed number.
        TestDb::ClearTables({"housevisits", "deals", "clientvisits", "comment", "placard", "events", "syscols"});
        // Recorders set by an earlier test hold references to lists on that test's stack. Emptying
        // the entries keeps a later test from calling into them.
        SetSeamEntry(&TUiSeam::showHouse, {});
        SetSeamEntry(&TUiSeam::showClient, {});
        // Tests that depend on who is logged in call loginAs again themselves; the others run as
        // sa.
        QVERIFY(loginAs("sa"));
    }

    // A handler still waiting means that a dialog the test expected never opened. A test that
    // queues one to prove that nothing opens has to clear the queue itself.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ------------------------------------------------------------ reminders

    void hintCentreSwitchesListsAndCountsInCaptions()
    {
        // The rows have to exist before the form is made ready, since the captions checked below
        // carry their counts.
        addSomeDue();
        THintCenterFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("提醒"));
        QVERIFY(frm.Prepare());
        QCOMPARE(radioCaptions(&frm), (QStringList{"房源跟踪(2)", "成交提醒(1)", "客户跟踪(0)"}));
        // The form has not been shown yet, so isVisible() would be false for every button.
        // isHidden() on a child tells whether it was hidden explicitly, which is the point here.
        for (const char* hidden : {"Button1", "Button3"}) {
            QVERIFY(!child<QPushButton>(&frm, hidden)->isEnabled());
            QVERIFY(child<QPushButton>(&frm, hidden)->isHidden());
        }

        // One grid serves all three lists: each radio button gives it another data set and another
        // set of columns, so the pointer stays good throughout.
        TDetailGrid* grid = frm.DetailGrid();
        QVERIFY(child<QRadioButton>(&frm, "RadioButton1")->isChecked());
        QCOMPARE(grid->DataSet(), frm.HintMgr()->VisitHintSet->DataSet());
        QCOMPARE(columnFields(grid), (QStringList{"HouseCode", "VizDate", "Details", "VizType", "Handman", "Billman"}));
        QCOMPARE(grid->RowCount(), 2);

        click(&frm, "RadioButton2");
        QCOMPARE(grid->DataSet(), frm.HintMgr()->DealHintSet->DataSet());
        QCOMPARE(columnFields(grid), (QStringList{"HouseCode", "DealType", "SignDate", "ClientName", "ClientTel",
                                                  "Content", "Handman", "HintDate"}));
        QCOMPARE(grid->RowCount(), 1);

        // The list with nothing in it still gets its own columns; only its row count is 0.
        click(&frm, "RadioButton3");
        QCOMPARE(grid->DataSet(), frm.HintMgr()->ClientVisitHintSet->DataSet());
        QCOMPARE(columnFields(grid),
                 (QStringList{"ClientCode", "VizDate", "Details", "VizType", "Handman", "Billman"}));
        QCOMPARE(grid->RowCount(), 0);

        // Going back to the first list checks that switching works in both directions, and leaves
        // rows on screen for the picture.
        click(&frm, "RadioButton1");
        QCOMPARE(grid->DataSet(), frm.HintMgr()->VisitHintSet->DataSet());
        frm.resize(760, 360);
        shot(&frm, "hintcenter");

        // Queued before ExecModal, which returns only once the dialog has been closed. Button2 is
        // what closes it with CloseResult.
        ModalHook::push([](QDialog* d) { QVERIFY(ModalHook::clickButton(d, "Button2")); });
        QCOMPARE(ExecModal(&frm), THintCenterFrm::CloseResult);
    }

    void hintCentreOpensWhenDueAndTellsWhenNot_data()
    {
        QTest::addColumn<bool>("anyDue");
        QTest::newRow("something due") << true;
        QTest::newRow("nothing due") << false;
    }

    void hintCentreOpensWhenDueAndTellsWhenNot()
    {
        // Both rows run the same steps, once with the reminders of addSomeDue() and once with
        // empty tables.
        QFETCH(bool, anyDue);
        if (anyDue)
            addSomeDue();
        QList<QStringList> opened;
        // Queues a handler that notes the captions and closes the centre. It has to be called
        // before each attempt, because a handler serves one dialog only.
        const auto record = [&] {
            ModalHook::push([&](QDialog* d) {
                opened << radioCaptions(d);
                ModalHook::clickButton(d, "Button2");
            });
        };

        record();
        // The return value has to agree with what happened: true and one dialog seen, or false and
        // none.
        QCOMPARE(THintMgr::ShowAtStartup(), anyDue);
        QCOMPARE(opened.size(), anyDue ? 1 : 0);
        QVERIFY(Messages::shown().isEmpty());  // start-up never says that nothing is due
        // With nothing due the handler is still waiting and would be taken by a later dialog; with
        // something due the queue is already empty.
        ModalHook::clear();

        record();
        THintMgr::HintCenterClick();
        if (anyDue) {
            // Two in all: one opening at start-up and one from the click.
            QCOMPARE(opened.size(), 2);
            QCOMPARE(opened.last(), (QStringList{"房源跟踪(2)", "成交提醒(1)", "客户跟踪(0)"}));
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QVERIFY(opened.isEmpty());
            // The unused handler proves that no dialog opened. It is cleared before the message
            // check, as cleanup() would otherwise report it.
            QCOMPARE(ModalHook::pending(), 1);
            ModalHook::clear();
            QCOMPARE(Messages::lastText(), QStringLiteral("没有任何事务提醒记录."));
        }
    }

    void startupShowsAnnouncementsThenReminders()
    {
        // Both sides need something to show, or one of the two handlers would be left over.
        addSomeDue();
        addPlacard("例会", "wangfang", dayAt(-1, 9));
        QStringList titles;
        // The second window opens only after the first has been rejected, so the titles are
        // collected in the order in which the operator meets the windows.
        for (int i = 0; i < 2; ++i)
            ModalHook::push([&](QDialog* d) {
                titles << d->windowTitle();
                d->reject();
            });
        ShowStartupNotices();
        QCOMPARE(titles, (QStringList{"公告与评价中心", "提醒"}));
    }

    // -------------------------------------------------------- announcements

    void placardCentreOpeningSearchAndStartup()
    {
        QVERIFY(loginAs("wangfang"));
        // The two older announcements sit on either side of the opening search's limit: five days
        // ago at 18:00 is left out, four days ago at 00:01 is listed.
        addPlacard("五天前", "sa", dayAt(-5, 18));
        QStringList listed;
        ModalHook::push([&](QDialog* d) {
            listed << "opened";
            d->reject();
        });
        // Only the five-day-old row exists so far, so the centre stays closed although the table
        // is not empty. The handler is queued merely to notice an opening, and is cleared
        // afterwards.
        QVERIFY(!TPlacardMgr::ShowAtStartup());
        QVERIFY(listed.isEmpty());
        ModalHook::clear();

        addPlacard("四天前", "sa", dayAt(-4, 0).addSecs(60));
        addPlacard("昨天", "zhangwei", dayAt(-1, 9));
        TPlacardListorFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("公告与评价中心"));
        TDataSet* ds = frm.PlacardMgr()->DataSet();
        QCOMPARE(frm.DetailGrid()->DataSet(), ds);
        QCOMPARE(columnFields(frm.DetailGrid()),
                 (QStringList{"Types", "Subject", "Publisher", "PubTime", "CommentCount"}));
        // The newest comes first, and the five-day-old row is missing.
        QCOMPARE(columnValues(ds, "Subject"), (QStringList{"昨天", "四天前"}));

        frm.show();
        // The opening search is limited to recent days, yet the pickers show no bound: both are
        // unchecked and merely stand on today.
        for (const char* p : {"DateTimePicker1", "DateTimePicker2"}) {
            QVERIFY(!child<TqxDateTimePicker>(&frm, p)->Checked());
            QCOMPARE(child<TqxDateTimePicker>(&frm, p)->editor()->date(), today());
        }
        QVERIFY(child<QComboBox>(&frm, "cmbTypes1")->currentText().isEmpty());
        QCOMPARE(child<QComboBox>(&frm, "cmbTypes1")->count(), TPlacardMgr::TypeChoices().size());
        QVERIFY(child<QComboBox>(&frm, "cmbTypes1")->count() > 0);
        frm.hide();

        // At start-up the centre now opens, over the same opening search.
        ModalHook::push([&](QDialog* d) {
            // The handler gets a plain QDialog, so the cast is needed to reach the data set of the
            // window that start-up built itself.
            listed = columnValues(qobject_cast<TPlacardListorFrm*>(d)->PlacardMgr()->DataSet(), "Subject");
            ModalHook::clickButton(d, "Button2");
        });
        QVERIFY(TPlacardMgr::ShowAtStartup());
        QCOMPARE(listed, (QStringList{"昨天", "四天前"}));
    }

    void placardFilters_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("from");  // days from today; 99: unchecked
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("subjects");
        // Subjects are expected newest first: E and C two days ago at 09:00 and 08:00, B nine days
        // ago, A ten, D twenty.
        QTest::newRow("nothing set: everything") << "" << 99 << 99 << "" << QStringList{"E", "C", "B", "A", "D"};
        QTest::newRow("category") << "培训" << 99 << 99 << "" << QStringList{"B"};
        QTest::newRow("from a day: the whole day") << "" << -10 << 99 << "" << QStringList{"E", "C", "B", "A"};
        // A is from 23:00 on day -10 and B from 00:00 on day -9. Keeping A and dropping B shows
        // that the upper bound covers its day to the end and no further.
        QTest::newRow("to a day: the whole day") << "" << 99 << -10 << "" << QStringList{"A", "D"};
        QTest::newRow("one day") << "" << -10 << -10 << "" << QStringList{"A"};
        // E's text ends in 100, so it would match too if the percent sign acted as a wildcard;
        // only C contains 10% as typed.
        QTest::newRow("percent is literal") << "" << 99 << 99 << "10%" << QStringList{"C"};
        QTest::newRow("underscore is literal") << "" << 99 << 99 << "a_b" << QStringList{"B"};
        QTest::newRow("quote") << "" << 99 << 99 << "O'Neil" << QStringList{"A"};
        QTest::newRow("chinese keyword") << "" << 99 << 99 << "值班" << QStringList{"D"};
        // B contains the keyword but belongs to another category, so the empty result shows that
        // the two conditions have to hold together.
        QTest::newRow("nothing matches") << "通知" << 99 << 99 << "培训" << QStringList{};
    }

    void placardFilters()
    {
        QFETCH(QString, types);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, keyword);
        QFETCH(QStringList, subjects);
        addPlacard("D", "sa", dayAt(-20, 9), {}, "元旦值班", "通知");
        addPlacard("A", "sa", dayAt(-10, 23), {}, "O'Neil 来电", "通知");
        addPlacard("B", "sa", dayAt(-9, 0), {}, "a_b 培训", "培训");
        addPlacard("C", "sa", dayAt(-2, 8), {}, "房价上涨10%", "通知");
        addPlacard("E", "sa", dayAt(-2, 9), {}, "房价上涨100", "通知");
        TPlacardListorFrm frm;
        frm.show();
        // Typed into the box rather than picked from its list; an empty string stands for no
        // category.
        child<QComboBox>(&frm, "cmbTypes1")->setEditText(types);
        setBound(&frm, "DateTimePicker1", from == 99 ? QDate() : today().addDays(from));
        setBound(&frm, "DateTimePicker2", to == 99 ? QDate() : today().addDays(to));
        child<QLineEdit>(&frm, "edtKeyword1")->setText(keyword);
        click(&frm, "Button1");
        QCOMPARE(columnValues(frm.PlacardMgr()->DataSet(), "Subject"), subjects);
        // "刷新" searches with the same filters.
        Database().Execute("update placard set Subject='X' where Subject='C'");
        // The row is renamed behind the window's back, so the new name can appear only if the
        // refresh reads the database again.
        click(&frm, "ToolButton6");
        // replaceInStrings changes the list in place. Subjects are single letters, so only C
        // becomes X, and cases without C expect the same list as before.
        QCOMPARE(columnValues(frm.PlacardMgr()->DataSet(), "Subject"), subjects.replaceInStrings("C", "X"));
        // An empty result is no reason for a message either.
        QVERIFY(Messages::shown().isEmpty());
    }

    void placardToolBarThroughTheEditors()
    {
        QVERIFY(loginAs("wangfang"));
        // The id is kept to find this announcement again and to count its comments. It belongs to
        // sa while wangfang is logged in, which makes it another's.
        const int others = addPlacard("总经理通知", "sa", dayAt(-1, 9), {}, "周五开会");
        TPlacardListorFrm frm;
        frm.show();
        TDataSet* ds = frm.PlacardMgr()->DataSet();

        // Add: subject and category are required, then it is published by the operator.
        ModalHook::push([](QDialog* d) {
            child<QComboBox>(d, "cmbTypes1")->setEditText("通知");
            ModalHook::clickButton(d, "OkBtn1");
            QVERIFY(d->isVisible());
            child<QLineEdit>(d, "edtSubject1")->setText("新公告");
            ModalHook::clickButton(d, "OkBtn1");
        });
        click(&frm, "ToolButton1");
        // The text left over from the refused first attempt; the successful save showed nothing
        // after it.
        QCOMPARE(Messages::lastText(), QStringLiteral("主题和类型为必填项,请补充."));
        QCOMPARE(count("select count(*) from placard where Subject=:S and Publisher='wangfang'", {{"S", "新公告"}}), 1);
        QCOMPARE(frm.DetailGrid()->RowCount(), 2);

        // Reading another's announcement: no saving, but its comments open and take a new one.
        QVERIFY(ds->Locate("Id", others));
        // Three handlers for three nested dialogs, pushed in the order of opening: the reader, its
        // comment list, the comment editor. Button3 here returns only after the comment list has
        // closed, and then the reader is rejected.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(child<QLineEdit>(d, "edtSubject1")->text(), QStringLiteral("总经理通知"));
            QVERIFY(!child<QPushButton>(d, "OkBtn1")->isEnabled());
            click(d, "Button3");
            d->reject();
        });
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("评价"));
            click(d, "ToolButton1");
            // Checked after the editor has closed, because the click above blocks until then; the
            // new comment is already in the list.
            QCOMPARE(qobject_cast<TCommentListorFrm*>(d)->DetailGrid()->RowCount(), 1);
            click(d, "Button2");
        });
        ModalHook::push([](QDialog* d) {
            child<QPlainTextEdit>(d, "memContent1")->setPlainText("收到");
            ModalHook::clickButton(d, "OkBtn1");
        });
        click(&frm, "ToolButton8");
        QCOMPARE(count("select count(*) from comment where PlacardId=:P and Addman='wangfang'", {{"P", others}}), 1);
        // Reading and commenting have left the announcement itself as it was.
        QCOMPARE(count("select count(*) from placard where Subject='总经理通知'"), 1);

        // Deleting: only the publisher (or sa).
        QVERIFY(ds->Locate("Id", others));
        // No answer is queued, since the refusal comes without a question being asked.
        click(&frm, "tbDrop1");
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n只有发布者或sa才能删除信息.\t"));
        QVERIFY(ds->Locate("Subject", "新公告"));
        // The answer to the question has to be waiting before the click, which does not return
        // until the deletion is done.
        Messages::queueAnswer(true);
        click(&frm, "tbDrop1");
        QCOMPARE(count("select count(*) from placard"), 1);
        QCOMPARE(frm.DetailGrid()->RowCount(), 1);

        // A double click on a row reads it ("修改" does the same).
        ModalHook::push([](QDialog* d) {
            QCOMPARE(child<QLineEdit>(d, "edtSubject1")->text(), QStringLiteral("总经理通知"));
            d->reject();
        });
        TDetailGrid* grid = frm.DetailGrid();
        // Takes the column found at x = 10 in the header instead of column 0, because visualRect
        // gives no usable place for a hidden column. The centre of that cell in the one remaining
        // row is then clicked.
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->horizontalHeader()->logicalIndexAt(10)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The handler has been used, so the double click did open the announcement.
        QCOMPARE(ModalHook::pending(), 0);
    }

    void commentListEditsOnlyOwnComments()
    {
        QVERIFY(loginAs("lina"));
        // lina is logged in, the announcement is wangfang's, and there is one comment by another
        // operator and one by lina. Rights on a comment thus depend on who wrote the comment.
        const int id = addPlacard("元旦值班", "wangfang", dayAt(-1, 9));
        addComment(id, "zhangwei", "收到", dayAt(-1, 10));
        addComment(id, "lina", "好的", dayAt(-1, 10));
        TPlacardListorFrm frm;
        // Button3 opens the comment list handled below and returns when that closes, so this
        // handler finishes last.
        ModalHook::push([](QDialog* d) {
            click(d, "Button3");
            d->reject();
        });
        ModalHook::push([&](QDialog* d) {
            TDetailGrid* grid = qobject_cast<TCommentListorFrm*>(d)->DetailGrid();
            TDataSet* comments = grid->DataSet();
            QCOMPARE(columnFields(grid), (QStringList{"Content", "Addman", "AddTime"}));
            QCOMPARE(grid->RowCount(), 2);

            // On another's comment both buttons answer with a message and leave the comment as it
            // is. No handler is queued for an editor at this point.
            QVERIFY(comments->Locate("Addman", "zhangwei"));
            click(d, "ToolButton2");
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n您不是该评论的发表者,不能修改数据.\t"));
            click(d, "tbDrop1");
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n您不是该评论的发表者,不能删除数据.\t"));

            QVERIFY(comments->Locate("Addman", "lina"));
            // Pushed from inside a running handler: the two outer ones have been taken by now, so
            // this one is next in line for the editor.
            ModalHook::push([](QDialog* e) {
                QCOMPARE(child<QPlainTextEdit>(e, "memContent1")->toPlainText(), QStringLiteral("好的"));
                child<QPlainTextEdit>(e, "memContent1")->setPlainText("好的,我来");
                ModalHook::clickButton(e, "OkBtn1");
            });
            click(d, "ToolButton2");
            QCOMPARE(count("select count(*) from comment where Content=:C", {{"C", "好的,我来"}}), 1);

            Messages::queueAnswer(true);
            // lina's comment goes, which leaves zhangwei's alone in the list.
            click(d, "tbDrop1");
            QCOMPARE(grid->RowCount(), 1);

            // "刷新" reads what others wrote meanwhile.
            addComment(id, "liuyang", "收到", dayAt(-1, 10));
            click(d, "ToolButton6");
            QCOMPARE(grid->RowCount(), 2);
            click(d, "Button2");
        });
        click(&frm, "ToolButton8");
        // zhangwei's and liuyang's remain: two comments at the start, one deleted, one added.
        QCOMPARE(count("select count(*) from comment where PlacardId=:P", {{"P", id}}), 2);
    }

    // ------------------------------------------------------------------ log

    void logOpensOnTodayThenShowsUncheckedBounds()
    {
        addLog();
        TEventReportFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("事件管理"));
        QCOMPARE(child<QComboBox>(&frm, "ComboBox1")->currentText(), QStringLiteral("事件记录表"));
        // Only e5 is from today, at 00:00:30, so the opening search reaches back to the very start
        // of the day.
        QCOMPARE(columnValues(frm.EventMgr()->DataSet(), "EventResult"), QStringList{"e5"});
        QCOMPARE(frm.StatusText(), QStringLiteral("共 1 条记录"));
        frm.show();
        // The limit to today is not shown in the pickers, so the next search with nothing changed
        // is not held to today.
        for (const char* p : {"dtpEventDate1", "dtpEventDate2"})
            QVERIFY(!child<TqxDateTimePicker>(&frm, p)->Checked());

        QStringList items;
        for (int i = 0; i < child<QComboBox>(&frm, "cmbItem1")->count(); ++i)
            items << child<QComboBox>(&frm, "cmbItem1")->itemText(i);
        QCOMPARE(items, EventCatalogue::Items());
        QCOMPARE(child<QComboBox>(&frm, "cmbLoginId1")->count(), count("select count(*) from operator"));
        QVERIFY(child<QComboBox>(&frm, "cmbLoginId1")->currentText().isEmpty());

        QStringList menu;
        for (QAction* a : logGrid(&frm)->PopupMenuQx()->actions())
            menu << (a->isSeparator() ? "-" : a->text());
        // Only the last eight entries are compared; whatever the grid puts before them is free to
        // change.
        QCOMPARE(menu.mid(menu.size() - 8),
                 (QStringList{"-", "打印", "-", "查看相关客户", "查看相关房源", "-", "全部删除", "删除"}));
        // Choosing the table again rebuilds, rather than repeats, its menu
        // items, and the count follows the emptied grid.
        Q_EMIT child<QComboBox>(&frm, "ComboBox1")->activated(0);
        QCOMPARE(logGrid(&frm)->PopupMenuQx()->actions().size(), menu.size());
        QCOMPARE(logGrid(&frm)->DataSet(), frm.EventMgr()->DataSet());
        QCOMPARE(logGrid(&frm)->model()->rowCount(), 0);
        QCOMPARE(frm.StatusText(), QStringLiteral("共 0 条记录"));
        click(&frm, "btnOpen1");
        // After the rebuild the status line has to follow the grid again, so it is compared with
        // the rows shown rather than with a fixed number.
        QCOMPARE(frm.StatusText(), QStringLiteral("共 %1 条记录").arg(logGrid(&frm)->model()->rowCount()));
    }

    void logFilters_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("from");  // days from today; 99: unchecked
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("results");  // newest first
        // The order is that of writing, not of event time: e4 comes second although it is dated
        // before all the others.
        QTest::newRow("nothing set") << ""
                                     << "" << 99 << 99 << QStringList{"e5", "e4", "e3", "e2", "e1"};
        QTest::newRow("quote in the name") << "o'brien"
                                           << "" << 99 << 99 << QStringList{"e1"};
        QTest::newRow("percent is literal") << "100%"
                                            << "" << 99 << 99 << QStringList{"e2"};
        // Were the name used as a pattern, a lone percent sign would list everybody.
        QTest::newRow("percent alone matches nobody") << "%"
                                                      << "" << 99 << 99 << QStringList{};
        // The same holds for part of a name: 100 does not find the operator called 100%.
        QTest::newRow("a name is matched whole") << "100"
                                                 << "" << 99 << 99 << QStringList{};
        QTest::newRow("chinese name") << "王芳"
                                      << "" << 99 << 99 << QStringList{"e3"};
        QTest::newRow("event") << "" << EventCatalogue::Login << 99 << 99 << QStringList{"e4", "e1"};
        QTest::newRow("from a day") << ""
                                    << "" << -2 << 99 << QStringList{"e5", "e3", "e2", "e1"};
        // Unlike in the announcement centre, the upper bound is the midnight that begins the day.
        // With yesterday as the bound, e3 from 09:00 yesterday is left out, while e2 and e1 from
        // the day before stay.
        QTest::newRow("to a day ends at its midnight") << ""
                                                       << "" << 99 << -1 << QStringList{"e4", "e2", "e1"};
        // e5, thirty seconds after midnight, is already too late.
        QTest::newRow("to today leaves out today") << ""
                                                   << "" << 99 << 0 << QStringList{"e4", "e3", "e2", "e1"};
        // lina wrote e4 and e5. The range runs from midnight three days ago to midnight two days
        // ago, which holds e4 at 09:00 and not e5.
        QTest::newRow("name and range") << "lina"
                                        << "" << -3 << -2 << QStringList{"e4"};
    }

    void logFilters()
    {
        QFETCH(QString, login);
        QFETCH(QString, item);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, results);
        addLog();
        TEventReportFrm frm;
        frm.show();
        // Typed as text, so names that are not in the list, such as a lone percent sign, can be
        // tried too.
        child<QComboBox>(&frm, "cmbLoginId1")->setEditText(login);
        child<QComboBox>(&frm, "cmbItem1")->setEditText(item);
        setBound(&frm, "dtpEventDate1", from == 99 ? QDate() : today().addDays(from));
        setBound(&frm, "dtpEventDate2", to == 99 ? QDate() : today().addDays(to));
        click(&frm, "btnOpen1");
        QCOMPARE(columnValues(frm.EventMgr()->DataSet(), "EventResult"), results);
        QCOMPARE(frm.StatusText(), QStringLiteral("共 %1 条记录").arg(results.size()));
        QVERIFY(Messages::shown().isEmpty());
        // Compared as a QByteArray because currentDataTag() returns a char pointer, and two of
        // those would be compared by address. One picture is taken, for the case with most filters
        // set.
        if (QTest::currentDataTag() == QByteArray("name and range")) {
            frm.resize(900, 420);
            shot(&frm, "eventreport");
        }
    }

    void logResetClearsTheFilters()
    {
        addLog();
        TEventReportFrm frm;
        frm.show();
        auto* login = child<QComboBox>(&frm, "cmbLoginId1");
        // Empties the list of names along with the text, so the count checked after the reset
        // shows that the names are filled in again.
        login->clear();
        login->setEditText("lina");
        setBound(&frm, "dtpEventDate1", today().addDays(-3));
        setBound(&frm, "dtpEventDate2", today().addDays(-2));
        click(&frm, "btnClear1");
        // The bounds had been moved to other days; the reset both unchecks them and puts their
        // dates back to today.
        for (const char* p : {"dtpEventDate1", "dtpEventDate2"}) {
            QVERIFY(!child<TqxDateTimePicker>(&frm, p)->Checked());
            QCOMPARE(child<TqxDateTimePicker>(&frm, p)->editor()->date(), today());
        }
        QVERIFY(login->currentText().isEmpty());
        QCOMPARE(login->count(), count("select count(*) from operator"));
        click(&frm, "btnOpen1");
        // All five entries, so none of the three filters is still at work.
        QCOMPARE(frm.StatusText(), QStringLiteral("共 5 条记录"));
    }

    // "打印" hands the list shown with the from date and the login name
    // typed; an empty list prints nothing.
    void logPrintsTheListWithItsFilters()
    {
        addLog();
        // Declared before the seam entry whose lambda refers to them, so they are destroyed after
        // it.
        QList<QPair<int, TReportVariables>> printed;
        const TDataSet* handed = nullptr;
        TSeamEntry entry(&TUiSeam::printWithChoice,
                         [&](const TReportSources& sets, int group, const TReportVariables& variables) {
                             printed.append({group, variables});
                             handed = sets.value(0).dataSet;
                         });
        TEventReportFrm frm;
        frm.show();
        child<QComboBox>(&frm, "cmbLoginId1")->setEditText("lina");
        setBound(&frm, "dtpEventDate1", today().addDays(-3));
        click(&frm, "btnOpen1");
        // Both of lina's entries: e4 from 09:00 on the day of the bound, and e5.
        QCOMPARE(frm.StatusText(), QStringLiteral("共 2 条记录"));
        menuAction(&frm, "ActionPrint")->trigger();
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].first, ReportGroup::Events);
        // The date is passed as text in the form yyyy-MM-dd, and these two variables are all there
        // is. The data set checked next is the window's own, so the report covers exactly the rows
        // listed.
        QCOMPARE(printed[0].second,
                 (TReportVariables{{"EventDate1", today().addDays(-3).toString("yyyy-MM-dd")}, {"LoginId", "lina"}}));
        QCOMPARE(handed, frm.EventMgr()->DataSet());
        child<QComboBox>(&frm, "cmbLoginId1")->setEditText("nobody");
        click(&frm, "btnOpen1");
        menuAction(&frm, "ActionPrint")->trigger();
        // Still the one print from before: the search for an unknown name left the list empty.
        QCOMPARE(printed.size(), 1);
    }

    void logDeletesOneAndAllUnderAFilter()
    {
        addLog();
        TEventReportFrm frm;
        frm.show();
        child<QComboBox>(&frm, "cmbLoginId1")->setEditText("lina");
        click(&frm, "btnOpen1");
        TDataSet* ds = frm.EventMgr()->DataSet();
        QCOMPARE(columnValues(ds, "EventResult"), (QStringList{"e5", "e4"}));

        // Record numbers start at 0, so 1 is the second row, e4. Declining the question must not
        // move off it, because the second try deletes the same row.
        ds->SetRecNo(1);
        Messages::queueAnswer(false);
        menuAction(&frm, "ActionDelete")->trigger();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r删除当前选中的记录"));
        // The question was asked and declined, so all five entries are still there.
        QCOMPARE(count("select count(*) from events"), 5);
        Messages::queueAnswer(true);
        menuAction(&frm, "ActionDelete")->trigger();
        QCOMPARE(count("select count(*) from events where EventResult='e4'"), 0);
        QCOMPARE(frm.StatusText(), QStringLiteral("共 1 条记录"));

        // "全部删除" takes what the filter shows, and nothing else.
        child<QComboBox>(&frm, "cmbLoginId1")->setEditText(QString());
        // The upper bound ends at yesterday's midnight, so of the four entries left, e2 and e1 are
        // listed. e3 from yesterday at 09:00 is outside, and so is e5.
        setBound(&frm, "dtpEventDate1", today().addDays(-2));
        setBound(&frm, "dtpEventDate2", today().addDays(-1));
        click(&frm, "btnOpen1");
        QCOMPARE(columnValues(ds, "EventResult"), (QStringList{"e2", "e1"}));
        Messages::queueAnswer(true);
        menuAction(&frm, "ActionDeleteAll")->trigger();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r删除列表中所有的记录"));
        QCOMPARE(frm.StatusText(), QStringLiteral("共 0 条记录"));
        QStringList left;
        // Read from the table itself, since the emptied grid could not show whether entries
        // outside the filter had survived.
        QSqlQuery q = Database().Select("select EventResult from events order by AutoId");
        while (q.next())
            left << q.value(0).toString();
        QCOMPARE(left, (QStringList{"e3", "e5"}));
    }

    void logRelatedRecords_data()
    {
        QTest::addColumn<int>("houseId");
        QTest::addColumn<int>("clientId");
        // An id of 0 means that nothing is related, so the last case has to give a message for the
        // house and for the client.
        QTest::newRow("a house") << 7 << 0;
        QTest::newRow("a client") << 0 << 3;
        QTest::newRow("nothing related") << 0 << 0;
    }

    void logRelatedRecords()
    {
        QFETCH(int, houseId);
        QFETCH(int, clientId);
        // Dated now, because the window opens on today's entries and the test makes no search of
        // its own.
        Database().Execute(
            "insert into events(LoginId, EventTime, EventItem, EventResult, ReferHouseId, ReferClientId) "
            "values ('sa', :T, '修改房源', '成功', :H, :C)",
            {{"T", Database().ServerNow()}, {"H", houseId}, {"C", clientId}});
        QList<int> houses, clients;
        SetSeamEntry(&TUiSeam::showHouse, [&](int id) { houses << id; });
        SetSeamEntry(&TUiSeam::showClient, [&](int id) { clients << id; });
        // The window deletes itself on closing, so it is held by a QPointer, which turns null when
        // that happens.
        QPointer<TEventReportFrm> frm = ShowEventReport(nullptr);
        QVERIFY(frm->isWindow());
        QVERIFY(frm->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(frm->EventMgr()->DataSet()->RecordCount(), 1);

        menuAction(frm, "ActionShowHouse")->trigger();
        QCOMPARE(houses, houseId > 0 ? QList<int>{houseId} : QList<int>{});
        if (houseId <= 0)
            QCOMPARE(Messages::lastText(), QStringLiteral("无相关房源信息."));
        // Opening a related record minimises the log window; a mere message leaves it as it was.
        QCOMPARE(frm->isMinimized(), houseId > 0);
        // Restored so that the check after the client step sees only what that step did.
        frm->showNormal();

        // Without this a message from the house step could be taken for one from the client step.
        Messages::clearShown();
        menuAction(frm, "ActionShowClient")->trigger();
        QCOMPARE(clients, clientId > 0 ? QList<int>{clientId} : QList<int>{});
        if (clientId <= 0)
            QCOMPARE(Messages::lastText(), QStringLiteral("无相关客户信息."));
        QCOMPARE(frm->isMinimized(), clientId > 0);

        frm->close();
        // Closing only schedules the deletion. No event loop is running here to carry it out, so
        // the deferred delete events are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frm.isNull());
    }

    void logGridStyleIsStoredUnderKey100()
    {
        addLog();
        {
            // The block destroys the first window before the second is built, so the second can
            // have its style only from what was stored.
            TEventReportFrm frm;
            TqxDBGrid* grid = logGrid(&frm);
            QCOMPARE(grid->LayoutId(), TEventReportFrm::LayoutKey);
            QCOMPARE(TEventReportFrm::LayoutKey, 100);
            // The column's place is looked up by name for each change, because moving a column
            // shifts the positions of others.
            grid->SetColumnWidth(grid->ColumnIndex("EventItem"), 237);
            grid->SetColumnVisible(grid->ColumnIndex("AutoId"), false);
            grid->MoveColumn(grid->ColumnIndex("EventTime"), 0);
            QVERIFY(CommandRunner::run([&] { grid->SaveLayoutClick(); }));
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n") + TqxGridBase::LayoutSavedText + "\t");
        }
        // One row for the key; the condition is on F02, which holds the layout key.
        QCOMPARE(count("select count(*) from syscols where F02=100"), 1);

        TEventReportFrm again;
        TqxDBGrid* grid = logGrid(&again);
        const int item = grid->ColumnIndex("EventItem");
        QCOMPARE(grid->Columns()[item].Width, 237);
        // AutoId is gone because it was hidden, and EventTime stands first because it was moved
        // there.
        QCOMPARE(columnFields(grid), (QStringList{"EventTime", "LoginId", "EventItem", "EventResult"}));
        TField* f = again.EventMgr()->DataSet()->FieldByName("EventItem");
        // The header is asked by the field's index in the data set, not by the column's place in
        // Columns(), which differs after the move. This shows that the stored width reached the
        // screen as well as the column list.
        QCOMPARE(grid->horizontalHeader()->sectionSize(f->Index()), 237);
    }
};

AGENCY_TEST_ON_ENGINES(TestNoticeWindows, Delivered)
#include "tst_noticewindows.moc"
