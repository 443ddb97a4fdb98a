// The main window: menus and shortcuts, rights guards on every item, the
// view switch, the error handler and the closing step.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/buggerfrm.h"
#include "core/ui/mainfrm.h"
#include <QDialog>
#include <QLineEdit>

// Keys 1..total in slices of three, as a list still loading gets its rows.
class TCountingLoad : public TDataSetLoad {
public:
    // Rows 1 to 3 are added and shown in the constructor, before the list is told of the load, so
    // the list has content before the first Step().
    TCountingLoad(TDataSet* ds, int total) : m_fill(ds, {QStringLiteral("Id")}), m_total(total)
    {
        add(3);
        m_fill.Show();
    }
    // One slice per call, or the whole rest when wait is set. With a total of 10 the constructor
    // takes 1..3 and the steps take 4..6, 7..9 and 10; that third step leaves m_next at 11 and
    // ends the load.
    Progress Step(bool wait) override
    {
        // Asking for m_total rows is more than can be left; add() stops at the last key.
        add(wait ? m_total : 3);
        m_fill.Show();
        // m_next is the key still to come, so equality means one row is left: after 7..9 it is 10
        // of 10 and the answer is More.
        if (m_next <= m_total)
            return More;
        m_fill.Finish();
        return Done;
    }

private:
    // Bounded twice, by the slice size and by the total, so the last slice may be shorter: at
    // m_next 10 of 10 a slice of three adds one row.
    void add(int n)
    {
        for (int i = 0; i < n && m_next <= m_total; ++i) {
            m_fill.BeginRow();
            m_fill.SetInteger(0, m_next++);
        }
    }
    TDataSetFill m_fill;
    int m_total;
    // Next key to hand out, so m_next - 1 rows have been added. Its initializer runs before the
    // constructor body, which already calls add().
    int m_next = 1;
};

// One object serves all test functions, so what the hooks record in its members outlives a single
// window. Each test builds its own window from hooks() and reads the result here.
class TestMainFrm : public QObject {
    Q_OBJECT
    QList<int> m_checked;
    // Rights the faked user holds. Empty at the start of a test, so a guarded command is refused
    // until the test adds its number.
    QSet<int> m_granted;
    // Not reset by init(): errorHandler expects exactly 1, which holds only while no earlier test
    // leads to a reconnect.
    int m_reconnects = 0;
    int m_closings = 0;

    // The hooks capture this and write to the members, so the windows must not outlive the test
    // object; the tests keep them as locals.
    TmainFrm::Hooks hooks()
    {
        TmainFrm::Hooks h;
        // The right is recorded before the decision, so m_checked shows allowed calls as well as
        // refused ones. The throw is what keeps the command from running; returning normally means
        // permission.
        h.checkRight = [this](Right r) {
            const int right = int(r);
            m_checked << right;
            if (!m_granted.contains(right)) {
                ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
                throw SilentAbort();
            }
        };
        // This guard has no right number, so it records -1 as its mark. It refuses every time,
        // whatever is in m_granted.
        h.requireSystemUser = [this] {
            m_checked << -1;
            throw SilentAbort();
        };
        h.reconnect = [this] { ++m_reconnects; };
        h.closing = [this] { ++m_closings; };
        return h;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    // Qt Test calls this before each test function and before each data row, so a row never sees
    // the rights or checks of the one before. The two counters are left alone.
    void init()
    {
        Messages::clearShown();
        m_checked.clear();
        m_granted.clear();
    }

    void menusCaptionsAndShortcuts()
    {
        TmainFrm w(hooks());
        // The captions are gathered in menu bar order and compared as a list, so a moved menu
        // fails as well as a renamed one.
        QStringList captions;
        for (QAction* a : w.menuBar()->actions())
            captions << a->text();
        QCOMPARE(captions, QStringList({"文件(&F)", "登记(&B)", "操作(&O)", "视图(&S)", "输出(&P)", "文档(&D)",
                                        "工具(&T)", "帮助(&H)"}));
        // An empty key is an expectation too: the item must have no shortcut.
        struct Row {
            const char* name;
            const char* caption;
            QKeySequence key;
        };
        const Row rows[] = {{"N42", "公司信息", {}},
                            {"N21", "操作员与权限", {}},
                            {"N14", "自动备份与恢复", {}},
                            {"N31", "重新登陆", {}},
                            {"miImpHouse1", "从 Excel 导入房源...", {}},
                            {"miHouse1", "房源管理", QKeySequence(Qt::Key_F5)},
                            {"miClient1", "客户管理", QKeySequence(Qt::Key_F6)},
                            {"N22", "文档管理...", QKeySequence(Qt::CTRL | Qt::Key_D)},
                            {"miLoanCalc1", "购房计算器", QKeySequence(Qt::Key_F2)},
                            {"miHelpFile1", "帮助文件", QKeySequence(Qt::CTRL | Qt::Key_F1)}};
        for (const Row& r : rows) {
            QAction* a = w.Action(QString::fromLatin1(r.name));
            // Stops at a missing item and names it in the failure, before the null pointer would
            // be used below.
            QVERIFY2(a, r.name);
            QCOMPARE(a->text(), QString::fromUtf8(r.caption));
            QCOMPARE(a->shortcut(), r.key);
        }
        QVERIFY(w.findChild<QToolBar*>("ToolBar1"));
        QVERIFY(w.findChild<QToolBar*>("ToolBar2"));
        QCOMPARE(w.statusBar()->objectName(), QStringLiteral("StatusBar1"));
    }

    void unwiredItemsAreDisabled()
    {
        TmainFrm w(hooks());
        QVERIFY(!w.Action("N21")->isEnabled());  // its window comes later
        QVERIFY(!w.Action("miRecycle1")->isEnabled());
        // Unlike the others, this item works without SetCommand(); closingRunsOnce uses it to
        // close the window.
        QVERIFY(w.Action("N44")->isEnabled());
        int ran = 0;
        w.Trigger("N21");
        QCOMPARE(ran, 0);
        // Triggering a disabled item does not even reach the guard, so no right is asked for.
        QVERIFY(m_checked.isEmpty());
    }

    // Item names with the number their guard must ask for. The -1 in the last row is the mark left
    // by requireSystemUser, not a right.
    void guardsRunBeforeEveryCommand_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("right");
        QTest::newRow("company") << "N42" << 7;
        QTest::newRow("operators") << "N21" << 8;
        QTest::newRow("shops") << "N10" << 21;
        QTest::newRow("options") << "miOptions1" << 6;
        QTest::newRow("clearing") << "N43" << 5;
        QTest::newRow("import houses") << "miImpHouse1" << 23;
        QTest::newRow("recycle box") << "miRecycle1" << 20;
        QTest::newRow("statistics") << "N15" << 29;
        QTest::newRow("export") << "N4" << 10;
        QTest::newRow("documents") << "N22" << 12;
        QTest::newRow("tool links") << "N12" << 13;
        QTest::newRow("backup") << "N14" << -1;
    }
    // Each item is triggered without the right, then with it. Comparing the whole of m_checked
    // after the first try also proves that the guard asks once and for nothing else.
    void guardsRunBeforeEveryCommand()
    {
        QFETCH(QString, item);
        QFETCH(int, right);
        TmainFrm w(hooks());
        int ran = 0;
        // A command has to be bound first: an unwired item is disabled and would never get as far
        // as its guard.
        w.SetCommand(item, [&] { ++ran; });
        w.Trigger(item);  // refused
        QCOMPARE(m_checked, QList<int>{right});
        QCOMPARE(ran, 0);
        // The -1 row ends here, since its hook refuses every time and there is no right to grant.
        if (right > 0) {
            // The box text is the hook's text with a line break before it and a tab after it, so
            // the comparison includes both.
            QCOMPARE(Messages::lastText(),
                     QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right));
            // The same window is used again: the right is asked for at each trigger, not
            // remembered from the refusal or read once at construction.
            m_granted << right;
            w.Trigger(item);
            QCOMPARE(ran, 1);
        }
    }

    void toolButtonsFollowTheirItems()
    {
        TmainFrm w(hooks());
        QAction* button = w.findChild<QAction*>("tbOptions1");
        QVERIFY(button);
        // The button starts disabled because its menu item has no command; binding the menu item
        // alone has to enable both.
        QVERIFY(!button->isEnabled());
        int ran = 0;
        w.SetCommand("miOptions1", [&] { ++ran; });
        QVERIFY(button->isEnabled());
        m_granted << 6;
        button->trigger();
        QCOMPARE(ran, 1);
        QCOMPARE(m_checked, QList<int>{6});  // the guard holds on the tool button too
    }

    // View 0 is the house list and view 1 the client list. The switch goes out through the menu
    // and back through the tool button, so both ways must reach the same state.
    void viewSwitch()
    {
        TmainFrm w(hooks());
        QCOMPARE(w.View(), 0);
        w.Action("miClient1")->trigger();
        QCOMPARE(w.View(), 1);
        QVERIFY(w.Action("miClient1")->isChecked());
        QVERIFY(!w.Action("miHouse1")->isChecked());
        w.findChild<QAction*>("tbHouse1")->trigger();
        QCOMPARE(w.View(), 0);
    }

    // The row count follows the rows as they arrive; the progress line
    // shows only while the list is still loading.
    void statusBarFollowsALoadingList()
    {
        TmainFrm w(hooks());
        TDataSet list;
        list.AddField(TFieldKind::Integer, QStringLiteral("Id"));
        w.FollowList(&list);
        // A followed list without rows gives an empty text, not a count.
        QCOMPARE(w.Status(3), QString());
        QStringList counts;
        // Connected after FollowList(), because Qt calls slots in order of connection: a slot the
        // window connected there has updated the text before it is read here.
        connect(&list, &TDataSet::appended, this, [&] { counts << w.Status(3); });
        // The loader is built before ContinueLoad() is entered, so its first three rows are in the
        // list already. That is why the counts below begin at 6 and not at 3.
        list.ContinueLoad(std::make_unique<TCountingLoad>(&list, 10));
        QCOMPARE(w.Status(3), TmainFrm::RowCountText(3));
        QVERIFY(!w.LoadingLine()->isHidden());
        // The wait runs the event loop, which lets the remaining steps happen.
        QTRY_VERIFY(!list.Loading());
        // Ten rows in slices of three: 3 at the start, then 6, 9 and 10, with one signal for each
        // later slice.
        QCOMPARE(counts,
                 QStringList({TmainFrm::RowCountText(6), TmainFrm::RowCountText(9), TmainFrm::RowCountText(10)}));
        QVERIFY(w.LoadingLine()->isHidden());
        list.Close();
        QCOMPARE(w.Status(3), QString());
    }

    // The view bar shows the view in front, also when a switch fails.
    void viewBarMarksTheViewInFront()
    {
        TmainFrm w(hooks());
        QAction* house = w.findChild<QAction*>("tbHouse1");
        QAction* client = w.findChild<QAction*>("tbClient1");
        QVERIFY(house->isCheckable() && client->isCheckable());
        // The first half matters: two buttons without a group would both give null and compare
        // equal.
        QVERIFY(house->actionGroup() && house->actionGroup() == client->actionGroup());
        QVERIFY(house->actionGroup()->isExclusive());
        QVERIFY(house->isChecked() && !client->isChecked());
        client->trigger();
        QCOMPARE(w.View(), 1);
        QVERIFY(client->isChecked() && !house->isChecked());
        house->trigger();
        house->trigger();  // pressing the pressed button keeps it pressed
        QCOMPARE(w.View(), 0);
        QVERIFY(house->isChecked() && !client->isChecked());
        QVERIFY(w.Action("miHouse1")->isChecked() && !w.Action("miClient1")->isChecked());

        // Replaces the client command with one that fails. Qt checks a checkable action before it
        // emits triggered, so the client button is already down when the error comes and the marks
        // have to be set back to the house view.
        w.SetCommand("miClient1", [] { throw AgencyError(QStringLiteral("客户列表打不开")); });
        client->trigger();
        QCOMPARE(w.View(), 0);
        QVERIFY(house->isChecked() && !client->isChecked());
        QVERIFY(w.Action("miHouse1")->isChecked() && !w.Action("miClient1")->isChecked());
    }

    // "导入" runs the import of the view in front, behind its guard.
    void importFollowsTheViewInFront()
    {
        TmainFrm w(hooks());
        QAction* import = w.findChild<QAction*>("tbImport1");
        QVERIFY(!import->isEnabled());  // no importer wired yet
        QStringList ran;
        w.SetCommand("miImpHouse1", [&] { ran << "house"; });
        QVERIFY(import->isEnabled());
        w.SetView(1);
        // Changing the view alone must update the button, with no new command bound in between.
        QVERIFY(!import->isEnabled());  // the client import is not wired
        w.SetCommand("miImpClient1", [&] { ran << "client"; });
        QVERIFY(import->isEnabled());
        // Both imports ask for right 23, so one grant covers the two triggers.
        m_granted << 23;
        import->trigger();
        w.SetView(0);
        import->trigger();
        // The client import comes first because view 1 was in front at the first press.
        QCOMPARE(ran, QStringList({"client", "house"}));
        QCOMPARE(m_checked, QList<int>({23, 23}));
    }

    // The caption is exactly the three texts, with a build text also without cfg.ini.
    void captionHasTheBuildText_data()
    {
        QTest::addColumn<QString>("buildText");
        QTest::addColumn<QString>("caption");
        // An empty build text still gives the plain build number in the caption; it does not leave
        // the brackets out.
        QTest::newRow("no cfg.ini") << ""
                                    << "凯马房地产中介管理系统 - 互联版 2.55.121123 - (Build101120)";
        QTest::newRow("suffix X") << "(Build101120X)"
                                  << "凯马房地产中介管理系统 - 互联版 2.55.121123 - (Build101120X)";
    }
    void captionHasTheBuildText()
    {
        QFETCH(QString, buildText);
        QFETCH(QString, caption);
        const QString keep = AppIdentity::instance().buildText;
        AppIdentity::instance().buildText = buildText;
        TmainFrm w(hooks());
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed text to later tests. The window was built while the text was set.
        AppIdentity::instance().buildText = keep;
        QCOMPARE(w.windowTitle(), caption);
    }

    void viewToggles()
    {
        TmainFrm w(hooks());
        // A child widget counts as visible only inside a shown window; without this the checks for
        // hidden bars would pass whatever the toggles did.
        w.show();
        QMenu* view = w.findChild<QMenu*>("miView1");
        QVERIFY(view);
        w.Trigger("miToolBar1");
        QVERIFY(!w.findChild<QToolBar*>("ToolBar1")->isVisible());
        w.Trigger("miStatusBar1");
        QVERIFY(!w.statusBar()->isVisible());
        // Sends the signal by hand to stand for opening the menu, so the check marks are read in
        // the state a user would see.
        Q_EMIT view->aboutToShow();
        QVERIFY(!w.Action("miToolBar1")->isChecked());
        QVERIFY(!w.Action("miStatusBar1")->isChecked());
        w.Trigger("miToolBar1");
        Q_EMIT view->aboutToShow();
        QVERIFY(w.Action("miToolBar1")->isChecked());
    }

    // A misspelt item name fails where it is bound, not silently later.
    void unknownNamesThrow()
    {
        TmainFrm w(hooks());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, w.SetCommand("N99", [] {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, w.Trigger("miNoSuchItem1"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, w.SetToolCommand("tbNoSuchTool1", [] {}));
        // A known name still binds after the failed calls.
        w.SetCommand("miOptions1", [] {});
        QVERIFY(w.Action("miOptions1")->isEnabled());
    }

    // Three errors take three ways: a failed connection calls the reconnect hook without a box,
    // another error shows a box, and a SilentAbort shows nothing. The window is not called
    // directly; the errors reach it through CommandRunner.
    void errorHandler()
    {
        TmainFrm w(hooks());
        CommandRunner::run([] { throw AgencyError(QStringLiteral("连接失败")); });
        QCOMPARE(m_reconnects, 1);
        QVERIFY(Messages::shown().isEmpty());
        CommandRunner::run([] { throw AgencyError(QStringLiteral("磁盘已满")); });
        QCOMPARE(
            Messages::lastText(),
            QStringLiteral("\r\n对不起,系统遇到如下异常:\r\n\r\n磁盘已满\r\n\r\n请点击\"确定\"将此问题报告给我们!"));
        CommandRunner::run([] { throw SilentAbort(); });
        // Still the one box of the error before, so the abort added none.
        QCOMPARE(Messages::shown().size(), 1);
    }

    void errorsLeadToTheReportWindow()
    {
        TmainFrm::Hooks h = hooks();
        // This hook is what differs from errorHandler, where the same error ends in a message box
        // instead of the report window.
        h.companyName = [] { return QStringLiteral("成都安居地产"); };
        TmainFrm w(h);
        QString report;
        // Has to be queued before the error is raised, since the window opens inside run(). The
        // reject() closes it so that run() can return.
        ModalHook::push([&](QDialog* d) {
            report = d->objectName();
            d->reject();
        });
        CommandRunner::run([] { throw AgencyError(QStringLiteral("磁盘已满")); });
        QCOMPARE(report, QStringLiteral("TBuggerFrm"));
        QCOMPARE(ModalHook::pending(), 0);
    }

    // The report names the error's own class and the window and control
    // where it happened.
    void errorReportRecordsTheClassAndTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("errorClass");
        QTest::newRow("statement") << "db"
                                   << "DbError";
        QTest::newRow("program") << "agency"
                                 << "AgencyError";
        QTest::newRow("memory") << "alloc"
                                << "std::bad_alloc";
    }
    void errorReportRecordsTheClassAndTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, errorClass);
        TmainFrm::Hooks h = hooks();
        h.companyName = [] { return QStringLiteral("成都安居地产"); };
        TmainFrm w(h);
        // A plain QDialog with a form's object name, so class and name differ and the report must
        // show both: "QDialog TShopEditorFrm".
        QDialog form;
        form.setObjectName(QStringLiteral("TShopEditorFrm"));
        form.setWindowTitle(QStringLiteral("分店"));
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("edtShopName1"));
        form.show();
        // The report reads the active window and the focused control when the error happens, so
        // the test waits until both are really in place before it throws.
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        TBugReport report;
        ModalHook::push([&](QDialog* d) {
            // Another kind of dialog would leave the report empty, and the comparisons below would
            // fail.
            if (auto* bugger = qobject_cast<TBuggerFrm*>(d))
                report = bugger->Report();
            d->reject();
        });
        CommandRunner::run([kind] {
            if (kind == QLatin1String("db"))
                throw DbError(QStringLiteral("no such table: shop"), QStringLiteral("select * from shop"));
            if (kind == QLatin1String("alloc"))
                throw std::bad_alloc();
            throw AgencyError(QStringLiteral("磁盘已满"));
        });
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(report.ErrorClass, errorClass);
        QCOMPARE(report.ActiveForm, QStringLiteral("分店 (QDialog TShopEditorFrm)"));
        QCOMPARE(report.ActiveControl, QStringLiteral("QLineEdit edtShopName1"));
        QCOMPARE(report.Company, QStringLiteral("成都安居地产"));
    }

    // Input the user can correct is told in an information box; it is no
    // fault, so no report window follows.
    void inputErrorsAreNoFaults()
    {
        TmainFrm::Hooks h = hooks();
        h.companyName = [] { return QStringLiteral("成都安居地产"); };
        TmainFrm w(h);
        // The counter runs on over the tests, so its value is kept here and compared at the end:
        // no change means no dialog opened.
        const int unscripted = ModalHook::unscripted();
        QVERIFY(!CommandRunner::run([] { throw InputError(QStringLiteral("图片数据已损坏!")); }));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().last().kind, MsgKind::Info);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n图片数据已损坏!\t"));
        QCOMPARE(ModalHook::unscripted(), unscripted);
    }

    void closingRunsOnce()
    {
        // init() does not reset this counter, so it is zeroed to count the closings of this window
        // alone.
        m_closings = 0;
        TmainFrm w(hooks());
        w.show();
        w.Action("N44")->trigger();
        QVERIFY(!w.isVisible());
        // Closing a window that is already closed must not run the closing hook a second time.
        w.close();
        QCOMPARE(m_closings, 1);
    }
};

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
