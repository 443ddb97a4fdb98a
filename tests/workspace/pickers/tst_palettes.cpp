// The quick-add palettes and the edit and delete pickers on both engines:
// what they show of the current record, the manager command each control
// runs, the rights those commands check on this path, and the palette
// going away when it loses activation.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "users/operator.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/pickers/palettefrm.h"
#include "workspace/pickers/recordpickerfrm.h"

namespace {
using TestUsers::loginAs;
// An existing house row: ownFixture() updates it and never inserts it. The literal `Id=5` and
// `Id=950` in pickerMainCommands_data() must change along with these two constants.
const int kHouse = 5;
const int kClient = 950;

// Reads the first value of any scalar query as an int, so pickerMainCommands() also uses it to
// read the IsRecycle flag and not just row counts.
int count(const QString& sql, const TDBParameters& params = {})
{
    // A fresh query each time, past the managers' own datasets, so the tests see what really
    // reached the table.
    return VarToInt(Database().SelectValue(sql, params));
}

// The house and client under test belong to `broker`, with one visit and
// one deal entered by him.
void ownFixture(const QString& broker)
{
    // Broker and Addor are both set, so a test that logs in as `broker` owns the house and a login
    // under another name does not.
    Database().Execute("update house set Broker=:B, Addor=:B, ShopId=1 where Id=:Id", {{"B", broker}, {"Id", kHouse}});
    // The "house drop" rows leave IsRecycle at 1. Without this reset the next row would start with
    // a recycled house.
    Database().Execute("update house set IsRecycle=0 where Id=:Id", {{"Id", kHouse}});
    // A client of its own, as some rows delete it.
    Database().Execute("delete from client where Id=:Id", {{"Id", kClient}});
    // Inserted from scratch, because an update would find no row after a test that deleted the
    // client. The delete above keeps the fixed Id free when an earlier test left the client in
    // place.
    Database().Execute(
        "insert into client(Id, IsRecycle, ShopId, Code, Linkman, DealType, Broker, Addor, Billman) "
        "values (:Id, 0, 1, 'KH00950', '周女士', '求购', :B, :B, :B)",
        {{"Id", kClient}, {"B", broker}});
    // Clears all details of both records, including visits and deals saved through the editors by
    // earlier tests under other Ids. pickerLayouts() relies on this when it expects exactly one
    // row in each grid.
    Database().Execute("delete from housevisits where HouseId=:Id", {{"Id", kHouse}});
    Database().Execute("delete from deals where HouseId=:Id", {{"Id", kHouse}});
    Database().Execute("delete from clientvisits where ClientId=:Id", {{"Id", kClient}});
    // The fixed Id 900 lets pickerDetailCommands() follow this one row. The same number is used in
    // deals and clientvisits, so its query only has to swap the table name.
    Database().Execute(
        "insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, Billman) "
        "values (900, :Id, :D, '电话', :B, '约看', :B)",
        {{"Id", kHouse}, {"D", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}, {"B", broker}});
    // Gives the second kind in the house pickers one row of its own, so switching from visits to
    // deals shows a filled grid.
    Database().Execute(
        "insert into deals(Id, HouseId, DealType, ClientName, SignDate, Handman, Billman) "
        "values (900, :Id, '出售', '赵先生', :D, :B, :B)",
        {{"Id", kHouse}, {"D", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}, {"B", broker}});
    // The client has visits but no deals here, in line with the client palette and pickers, which
    // offer a single kind.
    Database().Execute(
        "insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, Billman) "
        "values (900, :Id, :D, '电话', :B, '回访', :B)",
        {{"Id", kClient}, {"D", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}, {"B", broker}});
}

// Queues a script that notes the dialog's class and presses `button`.
void expectDialog(QString* seen, const char* button)
{
    // Call this before the action that opens the dialog, since the script runs while that action
    // is still blocked in the modal loop. `seen` is written only then, so it must outlive the
    // action, and it stays empty if no dialog opens. `button` is kept as a bare pointer, which
    // suits the string literals passed here.
    ModalHook::push([seen, button](QDialog* d) {
        *seen = QString::fromLatin1(d->metaObject()->className());
        ModalHook::clickButton(d, button);
    });
}

// Emits the list's signal directly instead of sending mouse events, so the item needs no layout or
// screen position. The call returns only when the command has finished, including any modal editor
// it opened. A failed QVERIFY leaves just this helper: the test is marked as failed, but the
// caller runs on.
void doubleClickItem(QDialog* palette, int row)
{
    auto* list = palette->findChild<QListWidget*>("ListView1");
    QVERIFY(list && row < list->count());
    emit list->itemDoubleClicked(list->item(row));
}

// Finds the button by object name, so renaming a control in a form breaks the tests here. The name
// is printed when the button is not found.
void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Texts in list order, so a comparison with the result also fixes the order of the entries.
QStringList itemsOf(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// deleteLater() only posts an event, and the test functions do not return to an event loop between
// their steps. Sending the posted DeferredDelete events by hand, with a null receiver for all
// objects, makes the deletion happen now, so that a QPointer can show whether the palette was
// released.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function. Every row
// therefore starts from the same house, client and details, whatever the row before it changed or
// deleted.
class TestPalettes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(), so the seam is in place for every palette and picker
    // opened below.
    void initTestCase() { InstallWorkspaceSeam(); }
    void init()
    {
        // A script left behind by a failed test would otherwise be run on the first dialog of the
        // next one.
        ModalHook::clear();
        // Lets a test check that no message was shown, or read the last one, without seeing those
        // of earlier rows.
        Messages::clearShown();
        ownFixture("op");
    }
    void cleanup()
    {
        // Every queued script must have been used. This is what fails when a command was expected
        // to open a dialog and did not.
        QCOMPARE(ModalHook::pending(), 0);
        flushDeletes();
    }

    void palettesShowTheCurrentRecord()
    {
        // The palettes are given the manager itself, so what they show depends on the record
        // opened in it beforehand.
        THouseMgr houses;
        houses.OpenById(kHouse);
        TClientMgr clients;
        clients.OpenById(kClient);
        // Show...Palette returns at once with a live window, unlike the Run...Picker functions,
        // which block until the dialog closes. QPointer is used because the palette can delete
        // itself, and the pointer then turns null.
        QPointer<THouseAddDlgFrm> h = ShowHouseAddPalette(houses, nullptr);
        QPointer<TClientAddDlgFrm> c = ShowClientAddPalette(clients, nullptr);
        QVERIFY(h && h->isVisible() && !h->isModal());
        QCOMPARE(h->windowTitle(), QStringLiteral("新建"));
        // A fixed caption followed by the code of the manager's current record. With an empty list
        // only the caption is left, as checked further down.
        QCOMPARE(h->findChild<QLabel*>("Label1")->text(), QStringLiteral("当前房源：FY00005"));
        QCOMPARE(itemsOf(h->findChild<QListWidget*>("ListView1")),
                 QStringList({QStringLiteral("跟踪记录"), QStringLiteral("成交记录")}));
        QCOMPARE(h->findChild<QPushButton*>("Button1")->text(), QStringLiteral("新房源"));
        QCOMPARE(c->findChild<QLabel*>("Label1")->text(), QStringLiteral("当前客户：KH00950"));
        QCOMPARE(itemsOf(c->findChild<QListWidget*>("ListView1")), QStringList({QStringLiteral("跟踪记录")}));
        QCOMPARE(c->findChild<QPushButton*>("Button1")->text(), QStringLiteral("新客户"));

        // "关闭" hides and releases it.
        click(h, "Button8");
        // Hiding is immediate but the release is deferred, so the pointer is checked only after
        // flushDeletes().
        QVERIFY(h->isHidden());
        flushDeletes();
        QVERIFY(!h);
        // This palette was neither closed nor deactivated, so nothing has scheduled its release
        // and the test deletes it.
        delete c.data();

        // An empty list shows no code and adds no detail.
        THouseMgr none;
        // No house has the Id -1, so the manager is open but has no current record.
        none.Query("select * from house where Id=-1");
        QPointer<THouseAddDlgFrm> e = ShowHouseAddPalette(none, nullptr);
        QCOMPARE(e->findChild<QLabel*>("Label1")->text(), QStringLiteral("当前房源："));
        // The counter is compared with its earlier value and not with 0, so dialogs counted before
        // this point do not matter.
        const int unscripted = ModalHook::unscripted();
        // The kinds are still listed when there is no record. The double click must then end
        // quietly, with neither an editor nor a refusal message.
        doubleClickItem(e, 0);
        QCOMPARE(ModalHook::unscripted(), unscripted);
        QVERIFY(Messages::shown().isEmpty());
        delete e.data();
    }

    // `item` is the row to double-click, or -1 for the new-record button. An empty `dialog` marks
    // a row where the command is refused. `added` is the expected growth of `table`.
    void housePalette_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("item");  // -1: Button1
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("added");
        // The rights list is empty on purpose: being the house's broker is enough for adding a
        // visit or a deal to it.
        QTest::newRow("visit by the broker") << "" << 0 << "TVisitEditorFrm"
                                             << "housevisits" << 1;
        QTest::newRow("deal by the broker") << "" << 1 << "TDealEditorFrm"
                                            << "deals" << 1;
        // A new house has no broker to go by, so right 0 decides. The editor is cancelled, which
        // is why 0 rows are added although the command was allowed.
        QTest::newRow("new house, right 0") << ",0," << -1 << "THouseEditorFrm"
                                            << "house" << 0;
        QTest::newRow("new house, no right 0") << "" << -1 << ""
                                               << "house" << 0;
    }
    void housePalette()
    {
        QFETCH(QString, rights);
        QFETCH(int, item);
        QFETCH(QString, dialog);
        QFETCH(QString, table);
        QFETCH(int, added);
        // "op" is the broker set by ownFixture(), so only `rights` varies between the rows.
        loginAs("op", rights);
        THouseMgr m;
        m.OpenById(kHouse);
        const int before = count("select count(*) from " + table);
        QString seen;
        // No script is queued for a refused row, as it would stay pending and fail cleanup().
        // Visits and deals are saved with OK, which the row count then proves, while the house
        // editor is only opened and cancelled.
        if (!dialog.isEmpty())
            expectDialog(&seen, dialog == "THouseEditorFrm" ? "CancelBtn1" : "OkBtn1");
        QPointer<THouseAddDlgFrm> p = ShowHouseAddPalette(m, nullptr);
        // Both branches return only after the command has ended, so the counts below already
        // include its result.
        item < 0 ? click(p, "Button1") : doubleClickItem(p, item);
        QCOMPARE(seen, dialog);
        QCOMPARE(count("select count(*) from " + table), before + added);
        // The number in brackets at the end of the text is the right that was missing, here 0.
        if (dialog.isEmpty())
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(0).\t"));
        delete p.data();
    }

    // The palette path checks the same rights as the menus: someone else's
    // house needs right 4 for a visit or a deal.
    void palettesRefuseOthersRecords_data()
    {
        // `client` selects the palette and `item` its row. `table` is the one that must stay
        // unchanged.
        QTest::addColumn<bool>("client");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("table");
        QTest::newRow("house visit") << false << 0 << "housevisits";
        QTest::newRow("house deal") << false << 1 << "deals";
        QTest::newRow("client visit") << true << 0 << "clientvisits";
    }
    void palettesRefuseOthersRecords()
    {
        QFETCH(bool, client);
        QFETCH(int, item);
        QFETCH(QString, table);
        // Holds right 0, which is enough for a new house, but not right 4. The refusal must
        // therefore name 4, which shows that the two rights are checked separately.
        loginAs("stranger", ",0,");
        THouseMgr houses;
        houses.OpenById(kHouse);
        TClientMgr clients;
        clients.OpenById(kClient);
        const int before = count("select count(*) from " + table);
        const int unscripted = ModalHook::unscripted();
        // The two functions return different palette classes. The cast to their shared base gives
        // both branches of the conditional one type.
        QPointer<TAddDlgFrm> p = client ? static_cast<TAddDlgFrm*>(ShowClientAddPalette(clients, nullptr))
                                        : ShowHouseAddPalette(houses, nullptr);
        doubleClickItem(p, item);
        QCOMPARE(ModalHook::unscripted(), unscripted);  // no editor was opened
        QCOMPARE(count("select count(*) from " + table), before);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(4).\t"));
        delete p.data();
    }

    // Runs two commands on one palette: a visit saved with OK, then the new-client editor,
    // cancelled. The palette has to survive the first command for the second click to work.
    void clientPaletteAddsVisitsAndClients()
    {
        loginAs("op", ",0,");
        TClientMgr m;
        m.OpenById(kClient);
        // Counts this client's visits only, so the check also proves that the new visit was
        // attached to the current client.
        const int visits = count("select count(*) from clientvisits where ClientId=:Id", {{"Id", kClient}});
        QString seen;
        expectDialog(&seen, "OkBtn1");
        QPointer<TClientAddDlgFrm> p = ShowClientAddPalette(m, nullptr);
        doubleClickItem(p, 0);
        QCOMPARE(seen, QStringLiteral("TVisitEditorFrm"));
        QCOMPARE(count("select count(*) from clientvisits where ClientId=:Id", {{"Id", kClient}}), visits + 1);
        // Reuses `seen`. The visit editor's script has already run, so this one meets the next
        // dialog, the client editor.
        expectDialog(&seen, "CancelBtn1");
        click(p, "Button1");
        QCOMPARE(seen, QStringLiteral("TClientEditorFrm"));
        delete p.data();
    }

    void paletteHidesWhenDeactivated()
    {
        THouseMgr m;
        m.OpenById(kHouse);
        QPointer<THouseAddDlgFrm> p = ShowHouseAddPalette(m, nullptr);
        QVERIFY(p->isVisible());
        // Sent directly, so the result does not depend on whether the platform really moves the
        // focus between windows.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(p, &deactivate);
        // Same two steps as with the close button: hidden at once, gone once the deferred deletion
        // is processed.
        QVERIFY(p->isHidden());
        flushDeletes();
        QVERIFY(!p);
    }

    // The editor a palette command opens takes the activation away: the
    // palette hides then, but must stay alive until its command returns.
    void paletteOutlivesItsCommand()
    {
        loginAs("op");
        THouseMgr m;
        m.OpenById(kHouse);
        QPointer<THouseAddDlgFrm> p = ShowHouseAddPalette(m, nullptr);
        bool aliveAfterHide = false;
        // This script runs inside the editor's modal loop, while the palette's double-click
        // handler is still on the call stack. It deactivates the palette and then forces pending
        // deletions. Had the palette scheduled its own release on hiding, `p` would be null here,
        // and the handler would later return into a deleted object.
        ModalHook::push([&](QDialog* d) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(p, &deactivate);
            flushDeletes();
            // Evaluated before the editor is closed. Both parts count: the palette must be hidden,
            // yet still exist.
            aliveAfterHide = p && p->isHidden();
            ModalHook::clickButton(d, "OkBtn1");
        });
        const int before = count("select count(*) from housevisits");
        doubleClickItem(p, 0);
        // Checked outside the script, because a failed check inside the lambda would leave only
        // the lambda. The flag starts as false, so it also fails if the script never ran.
        QVERIFY(aliveAfterHide);
        QCOMPARE(count("select count(*) from housevisits"), before + 1);
        // The command has returned by now, so the release put off during it must have been
        // scheduled.
        flushDeletes();
        QVERIFY(!p);
    }

    // `caption` is compared twice, with the window title and with the text of btnDone1. `kinds`
    // holds the entries of ListBox1, one for the client pickers and two for the house pickers.
    void pickerLayouts_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mainButton");
        QTest::addColumn<QStringList>("kinds");
        const QString visits = QStringLiteral("跟踪记录");
        const QString deals = QStringLiteral("成交记录");
        QTest::newRow("house edit") << "THouseEditPickerFrm"
                                    << "修改"
                                    << "修改房源信息" << QStringList{visits, deals};
        QTest::newRow("house drop") << "THouseDropPickerFrm"
                                    << "删除"
                                    << "删除房源及其相关信息" << QStringList{visits, deals};
        QTest::newRow("client edit") << "TClientEditPickerFrm"
                                     << "修改"
                                     << "修改客户信息" << QStringList{visits};
        QTest::newRow("client drop") << "TClientDropPickerFrm"
                                     << "删除"
                                     << "删除客户及其相关信息" << QStringList{visits};
    }
    void pickerLayouts()
    {
        QFETCH(QString, picker);
        QFETCH(QString, caption);
        QFETCH(QString, mainButton);
        QFETCH(QStringList, kinds);
        THouseMgr houses;
        houses.OpenById(kHouse);
        TClientMgr clients;
        clients.OpenById(kClient);
        // Set at the end of the script. A QCOMPARE that fails in there returns from the lambda
        // only, so this flag tells the test whether the script got through.
        bool checked = false;
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), picker);
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->findChild<QLabel*>("Label1")->text(), QStringLiteral("请选择您要操作的数据:"));
            QCOMPARE(d->findChild<QPushButton*>("btnClient1")->text(), mainButton);
            QCOMPARE(d->findChild<QPushButton*>("btnDone1")->text(), caption);
            QCOMPARE(d->findChild<QPushButton*>("Button3")->text(), QStringLiteral("关闭"));
            auto* list = d->findChild<QListWidget*>("ListBox1");
            QCOMPARE(itemsOf(list), kinds);
            QCOMPARE(list->currentRow(), 0);
            // Item 0 is shown first: the visits of the current record, loaded.
            auto* grid = d->findChild<TDetailGrid*>();
            // The grid must show the manager's own detail dataset, not another one with equal
            // rows: comparing the pointers checks identity.
            TDataSet* visits = picker.startsWith("THouse") ? houses.Visits->DataSet() : clients.Visits->DataSet();
            QCOMPARE(grid->DataSet(), visits);
            // The one visit from ownFixture(). A count of 0 would mean that the details had not
            // been loaded when the picker opened.
            QCOMPARE(grid->RowCount(), 1);
            if (kinds.size() > 1) {
                // Changing the row must swap the grid's dataset at once, without a further click.
                list->setCurrentRow(1);
                QCOMPARE(grid->DataSet(), houses.Deals->DataSet());
                QCOMPARE(grid->RowCount(), 1);
            }
            checked = true;
            click(d, "Button3");
        });
        // Each Run call blocks until the script above has pressed Button3, which closes the picker
        // as rejected.
        int result = -1;
        if (picker == "THouseEditPickerFrm")
            result = RunHouseEditPicker(houses, nullptr);
        else if (picker == "THouseDropPickerFrm")
            result = RunHouseDropPicker(houses, nullptr);
        else if (picker == "TClientEditPickerFrm")
            result = RunClientEditPicker(clients, nullptr);
        else
            result = RunClientDropPicker(clients, nullptr);
        QVERIFY(checked);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // btnDone1 runs the command of the kind selected now, on its selected row.
    void pickerDetailCommands_data()
    {
        // `kind` is the row in ListBox1. An empty `editor` leads pickerDetailCommands() to queue a
        // yes answer and expect the row to be gone.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("editor");  // empty: a delete, confirmed
        QTest::addColumn<QString>("table");
        QTest::newRow("house edit visit") << "house edit" << 0 << "TVisitEditorFrm"
                                          << "housevisits";
        QTest::newRow("house edit deal") << "house edit" << 1 << "TDealEditorFrm"
                                         << "deals";
        QTest::newRow("house drop visit") << "house drop" << 0 << ""
                                          << "housevisits";
        QTest::newRow("house drop deal") << "house drop" << 1 << ""
                                         << "deals";
        QTest::newRow("client edit visit") << "client edit" << 0 << "TVisitEditorFrm"
                                           << "clientvisits";
        QTest::newRow("client drop visit") << "client drop" << 0 << ""
                                           << "clientvisits";
    }
    void pickerDetailCommands()
    {
        QFETCH(QString, picker);
        QFETCH(int, kind);
        QFETCH(QString, editor);
        QFETCH(QString, table);
        // The broker again, with no rights listed: editing and deleting details of his own records
        // needs none.
        loginAs("op");
        THouseMgr houses;
        houses.OpenById(kHouse);
        TClientMgr clients;
        clients.OpenById(kClient);
        // Counts the fixture row alone, so this is 1. A confirmed delete must bring it to 0, and a
        // cancelled edit must leave it at 1.
        const int before = count("select count(*) from " + table + " where Id=900");
        QString seen;
        int stillOpen = -1;
        // Two scripts are nested here: this one drives the picker, and the one it queues drives
        // the editor opened by btnDone1. The answer or the inner script must be queued before the
        // click, because the click does not return until the message or the editor is finished.
        ModalHook::push([&](QDialog* d) {
            // Chosen before the click, as btnDone1 acts on the kind selected at that moment and
            // not on the one the picker opened with.
            d->findChild<QListWidget*>("ListBox1")->setCurrentRow(kind);
            if (editor.isEmpty())
                Messages::queueAnswer(true);
            else
                expectDialog(&seen, "CancelBtn1");
            click(d, "btnDone1");
            // Read before Button3 closes the picker. 1 means that a detail command leaves the
            // picker open for more work, and -1 that the script never got this far.
            stillOpen = d->isVisible();
            click(d, "Button3");
        });
        if (picker == "house edit")
            RunHouseEditPicker(houses, nullptr);
        else if (picker == "house drop")
            RunHouseDropPicker(houses, nullptr);
        else if (picker == "client edit")
            RunClientEditPicker(clients, nullptr);
        else
            RunClientDropPicker(clients, nullptr);
        QCOMPARE(stillOpen, 1);
        QCOMPARE(seen, editor);
        QCOMPARE(count("select count(*) from " + table + " where Id=900"), before - (editor.isEmpty() ? 1 : 0));
    }

    // On an empty list the pickers open with empty grids and their buttons
    // do nothing.
    void pickersOnEmptyLists()
    {
        // Logged in as "sa", who passes the delete checks without listed rights in
        // pickerMainCommands(). Doing nothing here is thus due to the empty list and not to a
        // refusal.
        loginAs("sa");
        THouseMgr houses;
        houses.Query("select * from house where Id=-1");
        TClientMgr clients;
        clients.Query("select * from client where Id=-1");
        const int unscripted = ModalHook::unscripted();
        int rows = -1;
        // Used for both pickers. btnDone1 must leave the dialog open, or the second click would
        // have nothing to close. btnClient1 then closes it, so Button3 is not needed.
        auto script = [&rows](QDialog* d) {
            rows = d->findChild<TDetailGrid*>()->RowCount();
            click(d, "btnDone1");
            click(d, "btnClient1");
        };
        ModalHook::push(script);
        // Accepted even though there was nothing to delete: btnClient1 closes the picker whatever
        // its command did.
        QCOMPARE(RunHouseDropPicker(houses, nullptr), int(QDialog::Accepted));
        QCOMPARE(rows, 0);
        ModalHook::push(script);
        QCOMPARE(RunClientDropPicker(clients, nullptr), int(QDialog::Accepted));
        QCOMPARE(rows, 0);
        // Neither an editor nor any other unscripted dialog came up in the two runs.
        QCOMPARE(ModalHook::unscripted(), unscripted);
        QVERIFY(Messages::shown().isEmpty());
    }

    // btnClient1 runs the main record's command and closes with OK.
    void pickerMainCommands_data()
    {
        // `check` is a scalar query and `expected` its value, so the meaning depends on the query:
        // 0 or 1 is the recycle flag for `house`, but a row count for the other two. A row with no
        // `editor` and `confirm` false is a refusal.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("expected");
        const QString house = QStringLiteral("select IsRecycle from house where Id=5");
        const QString houseRows = QStringLiteral("select count(*) from house where Id=5");
        const QString clientRows = QStringLiteral("select count(*) from client where Id=950");
        // The editor is cancelled, so this row proves that the command opened it and that the
        // house did not go into the recycle box.
        QTest::newRow("house edit") << "house edit"
                                    << "op"
                                    << ""
                                    << "THouseEditorFrm" << false << house << 0;
        QTest::newRow("house edit, refused") << "house edit"
                                             << "stranger"
                                             << ""
                                             << "" << false << house << 0;
        // The house goes into the recycle box; its row stays.
        QTest::newRow("house drop recycles") << "house drop"
                                             << "op"
                                             << ""
                                             << "" << true << house << 1;
        // Same action as the row above, checked from the other side. Each data row holds one
        // query, so the flag and the surviving row need two.
        QTest::newRow("house drop keeps the row") << "house drop"
                                                  << "op"
                                                  << ""
                                                  << "" << true << houseRows << 1;
        QTest::newRow("house drop, refused") << "house drop"
                                             << "stranger"
                                             << ""
                                             << "" << false << house << 0;
        QTest::newRow("client edit") << "client edit"
                                     << "op"
                                     << ""
                                     << "TClientEditorFrm" << false << clientRows << 1;
        // The client is deleted for good, which needs the recycle-box right.
        QTest::newRow("client drop deletes") << "client drop"
                                             << "op"
                                             << ",20,"
                                             << "" << true << clientRows << 0;
        // Neither the client's broker nor given right 20, yet allowed: this login passes both
        // conditions.
        QTest::newRow("client drop, sa") << "client drop"
                                         << "sa" << QString() << "" << true << clientRows << 0;
        // This row and the next each fail one of two conditions: here the broker lacks right 20,
        // there a stranger holds right 20 but the client is not his. Both must leave the client in
        // place.
        QTest::newRow("client drop, no right 20") << "client drop"
                                                  << "op"
                                                  << ""
                                                  << "" << false << clientRows << 1;
        QTest::newRow("client drop, others' client") << "client drop"
                                                     << "stranger"
                                                     << ",20,"
                                                     << "" << false << clientRows << 1;
    }
    void pickerMainCommands()
    {
        QFETCH(QString, picker);
        QFETCH(QString, login);
        QFETCH(QString, rights);
        QFETCH(QString, editor);
        QFETCH(bool, confirm);
        QFETCH(QString, check);
        QFETCH(int, expected);
        loginAs(login, rights);
        THouseMgr houses;
        houses.OpenById(kHouse);
        TClientMgr clients;
        clients.OpenById(kClient);
        QString seen;
        // btnClient1 closes the picker itself, so there is no Button3 click. The answer and the
        // editor script are queued only when the row expects them, since an unused script would
        // fail cleanup().
        ModalHook::push([&](QDialog* d) {
            if (confirm)
                Messages::queueAnswer(true);
            if (!editor.isEmpty())
                expectDialog(&seen, "CancelBtn1");
            click(d, "btnClient1");
        });
        int result = -1;
        if (picker == "house edit")
            result = RunHouseEditPicker(houses, nullptr);
        else if (picker == "house drop")
            result = RunHouseDropPicker(houses, nullptr);
        else if (picker == "client edit")
            result = RunClientEditPicker(clients, nullptr);
        else
            result = RunClientDropPicker(clients, nullptr);
        // Accepted in every row, also after a refusal or a cancelled editor. The result tells that
        // the main button was pressed, not that anything was changed.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(seen, editor);
        QCOMPARE(count(check), expected);
        // A refused command must explain itself. init() cleared the messages, so the text can only
        // come from this row.
        if (!confirm && editor.isEmpty())
            QVERIFY(!Messages::lastText().isEmpty());  // told why not
    }
};

// The Q_OBJECT class is declared in a source file, not in a header, so its moc output has to be
// included below.
AGENCY_TEST_ON_ENGINES(TestPalettes, Delivered)
#include "tst_palettes.moc"
