// The recycle box on both engines: its two lists of recycled rows, restoring
// without a question (and with the managers' rights), deleting for good
// after the question, rows leaving the grid at once, and the export.
#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/utils.h"
#include "data/houseset.h"
#include "data/schema.h"
#include "maintenance/recycleboxfrm.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "users/operator.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/grids/gridexport.h"

namespace {
// A failing QVERIFY returns from this helper only: the test is marked as failed, but the caller
// carries on with the operator that was set before.
void loginAs(const QString& loginId)
{
    TOperator op;
    QVERIFY(op.Load(loginId));
    SetCurrentOperator(op, 1);
}

int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

// abs() counts a flag stored as 1 or as -1, so the result does not depend on how "true" was
// written.
int recycled(const QString& table)
{
    return count(QStringLiteral("select count(*) from %1 where abs(IsRecycle) = 1").arg(table));
}

// A button that is not found fails the test with its name and is not clicked, as QVERIFY2 returns
// from here first.
void click(TRecycleboxFrm& box, const char* name)
{
    QToolButton* b = box.findChild<QToolButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Reads the cells by row number instead of stepping through the set, as the tests rely on the
// current row they have located.
QStringList codes(TDataSet* ds)
{
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r)
        out << ds->FieldByName("Code")->DisplayTextAt(r);
    return out;
}
}  // namespace

// The buttons of the box work on the grid's current row, so the tests first call Locate() on the
// data set and then click. Its result is checked each time, or the click would hit some other row.
class TestRecyclebox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        // Set for each test again, because some tests log in as another operator and do not switch
        // back.
        loginAs("sa");
        TestDb::ReloadAllDelivered();
        TTransaction tx;
        Database().ExecuteDirect("update house set IsRecycle = 1 where Id in (1, 2, 3)");
        Database().ExecuteDirect("update client set IsRecycle = 1 where Id in (3, 5)");
        tx.commit();
    }

    void opensOnTheRecycledHousesAndSwitches()
    {
        TRecycleboxFrm box;
        QCOMPARE(box.windowTitle(), QStringLiteral("回收站"));
        QVERIFY(box.ShowsHouses());
        QVERIFY(box.findChild<QToolButton*>("ToolButton1")->isChecked());
        // Pointers are compared: the grid must show the manager's own data set, not a second one
        // with equal rows.
        QCOMPARE(box.DetailGrid()->DataSet(), box.HouseMgr()->DataSet());
        // At least three, not exactly three, as the delivered data may hold recycled houses
        // besides those set in init().
        QVERIFY(recycled("house") >= 3);
        QCOMPARE(box.DetailGrid()->DataSet()->RecordCount(), recycled("house"));
        QCOMPARE(box.DetailGrid()->Columns().first().FieldName, QStringLiteral("Code"));
        click(box, "ToolButton2");
        QVERIFY(!box.ShowsHouses());
        QVERIFY(box.findChild<QToolButton*>("ToolButton2")->isChecked());
        QVERIFY(!box.findChild<QToolButton*>("ToolButton1")->isChecked());
        QCOMPARE(box.DetailGrid()->DataSet(), box.ClientMgr()->DataSet());
        QCOMPARE(box.DetailGrid()->DataSet()->RecordCount(), recycled("client"));
        click(box, "ToolButton1");
        QCOMPARE(box.DetailGrid()->DataSet(), box.HouseMgr()->DataSet());
    }

    void restoringAsksNothingAndTheHouseIsListedAgain()
    {
        TRecycleboxFrm box;
        TDataSet* ds = box.DetailGrid()->DataSet();
        QVERIFY(ds->Locate("Id", 2));
        // A list of its own, separate from the box. Its first count is taken while house 2 is
        // still recycled, so the same search must find exactly one more afterwards.
        THouseSet list;
        const int listedBefore = list.Find(THouseCriteria{});
        const int shown = ds->RecordCount();
        click(box, "tbRecove1");
        QVERIFY(Messages::shown().isEmpty());
        // The row has to leave the open grid at once, without the box being opened again; the next
        // count checks the table itself.
        QCOMPARE(ds->RecordCount(), shown - 1);
        QVERIFY(!codes(ds).contains("FY00002"));
        QCOMPARE(count("select abs(IsRecycle) from house where Id = 2"), 0);
        // The house list shows it when it is next opened.
        QCOMPARE(list.Find(THouseCriteria{}), listedBefore + 1);
        QVERIFY(list.DataSet()->Locate("Id", 2));
        // The same on the client side.
        click(box, "ToolButton2");
        QVERIFY(box.DetailGrid()->DataSet()->Locate("Id", 5));
        const int clients = box.DetailGrid()->DataSet()->RecordCount();
        click(box, "tbRecove1");
        QCOMPARE(box.DetailGrid()->DataSet()->RecordCount(), clients - 1);
        QCOMPARE(count("select abs(IsRecycle) from client where Id = 5"), 0);
        QVERIFY(Messages::shown().isEmpty());
    }

    void restoringKeepsTheManagersRights()
    {
        // Logged in before the box is built. The same operator then meets both cases: a refusal
        // for another's house and a restore of his own.
        loginAs("zhangwei");
        TRecycleboxFrm box;
        TDataSet* ds = box.DetailGrid()->DataSet();
        QVERIFY(ds->Locate("Id", 2));  // lina's house
        const int shown = ds->RecordCount();
        click(box, "tbRecove1");
        QCOMPARE(Messages::lastText(), "\r\n" + THouseMgr::kRefusal + "\t");
        // After a refusal the row must stay in the grid and in the table alike; either one alone
        // would leave the two at odds.
        QCOMPARE(ds->RecordCount(), shown);
        QCOMPARE(count("select abs(IsRecycle) from house where Id = 2"), 1);
        // Stays false after a refused attempt and turns true only with the restore that goes
        // through below.
        QVERIFY(!box.Restored());
        QVERIFY(ds->Locate("Id", 1));  // his own
        click(box, "tbRecove1");
        QCOMPARE(ds->RecordCount(), shown - 1);
        QVERIFY(box.Restored());
        QCOMPARE(count("select abs(IsRecycle) from house where Id = 1"), 0);
    }

    void deletingForGoodAsksFirstAndTakesTheDetails()
    {
        TRecycleboxFrm box;
        click(box, "ToolButton2");
        TDataSet* ds = box.DetailGrid()->DataSet();
        QVERIFY(ds->Locate("Id", 3));
        // Read before the deletion, while the row is still there, because the expected question
        // contains it.
        const QString code = ds->FieldByName("Code")->AsString();
        const int clients = ds->RecordCount();
        // Makes sure there are detail rows to lose; otherwise the later check for 0 would pass
        // without showing anything.
        QVERIFY(count("select count(*) from clientvisits where ClientId = 3") > 0);
        Messages::queueAnswer(false);
        click(box, "tbDrop1");
        QCOMPARE(Messages::lastText(),
                 QStringLiteral("\r您确定要删除 %1号客户, 这将永久删除, 您确定 吗?\t\t").arg(code));
        // The answer was no, so neither the grid nor the table may have lost the client. The same
        // click with yes must then remove the row and its visits.
        QCOMPARE(ds->RecordCount(), clients);
        QCOMPARE(count("select count(*) from client where Id = 3"), 1);
        Messages::queueAnswer(true);
        click(box, "tbDrop1");
        QCOMPARE(ds->RecordCount(), clients - 1);
        QCOMPARE(count("select count(*) from client where Id = 3"), 0);
        QCOMPARE(count("select count(*) from clientvisits where ClientId = 3"), 0);

        click(box, "ToolButton1");
        // Fetched again, because the grid now shows the houses while the old pointer still leads
        // to the clients.
        ds = box.DetailGrid()->DataSet();
        QVERIFY(ds->Locate("Id", 2));
        const int houses = ds->RecordCount();
        QVERIFY(count("select count(*) from housevisits where HouseId = 2") > 0);
        Messages::queueAnswer(true);
        click(box, "tbDrop1");
        QVERIFY(Messages::lastText().contains("号房源, 这将永久删除, 您确定"));
        QCOMPARE(ds->RecordCount(), houses - 1);
        QCOMPARE(count("select count(*) from house where Id = 2"), 0);
        QCOMPARE(count("select count(*) from housevisits where HouseId = 2"), 0);
    }

    void exportHandsOverTheRowsShown()
    {
        TDataSet* handed = nullptr;
        // The export dialog is replaced by a function that notes which data set it is given. It
        // holds a reference to the local variable, so the entry is emptied again before the test
        // ends.
        SetSeamEntry(&TUiSeam::exportDialog, [&](TDataSet* ds, QWidget*) { handed = ds; });
        TRecycleboxFrm box;
        click(box, "ToolButton2");
        click(box, "ToolButton3");
        // The second list is showing, so the clients' data set must be handed over, not the
        // houses' one the box opened with.
        QCOMPARE(handed, box.ClientMgr()->DataSet());
        // The export right still stands.
        handed = nullptr;
        // The operator changes while the box is open, so the right has to be checked at the click
        // and not just when the box was built.
        loginAs("zhangwei");
        click(box, "ToolButton3");
        // The pointer was reset before this click, so it is still null only if the export dialog
        // was not reached.
        QVERIFY(!handed);
        QVERIFY2(Messages::lastText().contains("对不起,您没有该功能的操作权限"), qPrintable(Messages::lastText()));
        SetSeamEntry(&TUiSeam::exportDialog, {});
        // "关闭" closes the box.
        box.show();
        box.findChild<QPushButton*>("Button2")->click();
        QVERIFY(!box.isVisible());
    }
};

AGENCY_TEST_ON_ENGINES(TestRecyclebox, Delivered)
#include "tst_recyclebox.moc"
