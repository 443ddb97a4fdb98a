// The shops window: its tool bar, adding, editing, deleting and refreshing
// through the real editor, the editor's check, the login-rights editor, the
// rights behind every path, and the grid over the shared shop set.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/shopset.h"
#include "testdb.h"
#include "testusers.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/notices/shopeditorfrm.h"
#include "workspace/notices/shoplistorfrm.h"
#include "workspace/notices/shoprighteditorfrm.h"

namespace {
using TestUsers::loginAs;

// The refusal text with its line break and trailing tab, since the tests compare the whole
// message; for right 21 it ends in "(21)." and the tab.
QString rightRefusal(int right)
{
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// Filled by position in the tests, so the order of the fields matters: it matches the column order
// in storedShop and the box order in boxesOf, which lets their results be compared directly.
struct Shop {
    QString name, manager, tel, fax, address, zip, profile;
};

// Object names as findChild needs them, with the mixed case kept because the lookup is
// case-sensitive. The order follows Shop from name to zip; the profile is a multi-line box and is
// handled separately.
const char* const kBoxes[] = {"edtShopName1", "edtManager1", "EdtTel1", "EdtFax1", "EdtAddress1", "edtZip1"};

// Gives the seven values of an open editor in the order of Shop. The dialog must contain every
// box, as the pointers from findChild are used unchecked.
QStringList boxesOf(QDialog* d)
{
    QStringList out;
    for (const char* name : kBoxes)
        out << d->findChild<QLineEdit*>(name)->text();
    out << d->findChild<QPlainTextEdit*>("memProfile1")->toPlainText();
    return out;
}

// Types a shop into an open editor, replacing what stands there. The values are paired with kBoxes
// by index, so both lists need the same six entries in the same order.
void fill(QDialog* d, const Shop& s)
{
    const QStringList values{s.name, s.manager, s.tel, s.fax, s.address, s.zip};
    for (int i = 0; i < values.size(); ++i)
        d->findChild<QLineEdit*>(kBoxes[i])->setText(values[i]);
    d->findChild<QPlainTextEdit*>("memProfile1")->setPlainText(s.profile);
}

// Reads the row from the database, not from the shared set, so a test sees what was really saved.
// An id without a row gives an empty list, and a NULL column reads as an empty string.
QStringList storedShop(int id)
{
    QSqlQuery q = Database().Select("select ShopName, Manager, Tel, Fax, Address, Zip, Profile from shops where Id=:Id",
                                    {{"Id", id}});
    QStringList out;
    if (q.next())
        for (int i = 0; i < 7; ++i)
            out << q.value(i).toString();
    return out;
}

// Sorted by login, so results can be compared with lists written in alphabetical order, such as
// lina, wangfang, zhangwei.
QStringList rightsOf(int shopId)
{
    QSqlQuery q = Database().Select("select LoginId from shopsright where ShopId=:S order by LoginId", {{"S", shopId}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int shopCount()
{
    return Database().SelectValue("select count(*) from shops").toInt();
}

// Presses a tool bar entry as the user does.
void press(TShopListorFrm& frm, const char* name)
{
    // Goes from the action to its button, so the click takes the route of a real mouse press and
    // the window should be shown first. A failed QVERIFY leaves this helper but not the calling
    // test.
    auto* action = frm.findChild<QAction*>(name);
    QVERIFY(action);
    auto* button = qobject_cast<QToolButton*>(frm.findChild<QToolBar*>("ToolBar1")->widgetForAction(action));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The column is taken from the header's leftmost visual position, so the click lands in a
// displayed cell even if that is not model column 0. The events go to the viewport because
// visualRect gives viewport coordinates.
void doubleClickRow(QTableView& g, int row)
{
    const QPoint at = g.visualRect(g.model()->index(row, g.horizontalHeader()->logicalIndex(0))).center();
    // A single click comes first, as with a real user, so the row is already chosen when the
    // double click arrives.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
}
}  // namespace

// Every test starts from the state that init restores: shop 1 (总店) and shop 2 (武侯分店), with shop 1
// granted to lina, wangfang and zhangwei. Dialogs are scripted by pushing a handler before the
// command that opens them, and the handler runs while the dialog is open.
class TestShops : public QObject {
    Q_OBJECT

    void showFrm(QWidget& w)
    {
        w.resize(720, 420);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { ModalHook::setStrict(true); }
    void init()
    {
        // The tables are reloaded before the rights are granted and the login made, so changes by
        // an earlier test do not carry over. Messages are cleared last, because many tests count
        // them from zero.
        TestDb::ReloadDelivered({"shops", "operator"});
        TestDb::GrantDemoShopRights();
        Session::Set(QStringLiteral("sa"), 1);
        QVERIFY(loginAs("sa", ""));
        Messages::clearShown();
        ModalHook::clear();
    }
    // A handler still pending means that an expected dialog did not open, which the checks in the
    // test itself might miss.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    void windowShowsTheSharedShops()
    {
        // Inserted past the shared set and before the window exists, so the count of 3 below (two
        // delivered shops and this one) shows that opening reads the table again.
        Database().Execute("insert into shops(Id, ShopName) values (7, '新都分店')");
        TShopListorFrm frm;
        QCOMPARE(frm.windowTitle(), QString("分店设置"));
        // Opening reloads the shared set with every shop.
        QCOMPARE(frm.Grid()->DataSet(), SharedShopSet().DataSet());
        QCOMPARE(frm.Grid()->RowCount(), 3);
        QCOMPARE(frm.Grid()->parentWidget()->objectName(), QString("Panel1"));
        QStringList columns;
        for (const TGridColumn& c : frm.Grid()->Columns())
            columns << c.FieldName;
        QCOMPARE(columns, (QStringList{"Id", "ShopName", "Address", "Tel", "Manager"}));

        QStringList bar;
        for (QAction* a : frm.findChild<QToolBar*>("ToolBar1")->actions())
            if (!a->isSeparator())
                bar << a->objectName() + "=" + a->text();
        QCOMPARE(bar, (QStringList{"ToolButton1=增加", "ToolButton2=修改", "tbDrop1=删除", "ToolButton6=刷新",
                                   "ToolButton8=权限"}));
        QCOMPARE(frm.findChild<QPushButton*>("Button2")->text(), QString("关闭"));
        QCOMPARE(frm.findChild<QPushButton*>("Button4")->text(), QString("帮助"));
    }

    void addThroughTheEditor()
    {
        TShopListorFrm frm;
        showFrm(frm);
        // The profile holds "\r\n" on purpose: QPlainTextEdit hands its text back with "\n", which
        // is why the stored value is expected as "新开\n分店".
        const Shop shop{"双流分店",          "赵敏",   "028-85880001", "028-85880002",
                        "双流区东升街道1号", "610200", "新开\r\n分店"};
        // The handler runs inside the press below, so capturing the local shop by reference is
        // fine. A failed check returns from the handler only, before it clicks a button.
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("分店"));
            // A new shop starts empty.
            QCOMPARE(boxesOf(d), QStringList(7, QString()));
            fill(d, shop);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        press(frm, "ToolButton1");
        QCOMPARE(shopCount(), 3);
        QCOMPARE(storedShop(3),
                 (QStringList{shop.name, shop.manager, shop.tel, shop.fax, shop.address, shop.zip, "新开\n分店"}));
        QCOMPARE(frm.Grid()->RowCount(), 3);
        // After the save the shared set stands on the new row, so a following edit or delete would
        // act on shop 3.
        QCOMPARE(SharedShopSet().IdFld->AsInteger(), 3);
        QCOMPARE(ShopNameOf(3), shop.name);

        // Cancel adds nothing.
        ModalHook::push([](QDialog* d) {
            fill(d, {"不要", "", "", "", "", "", ""});
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        press(frm, "ToolButton1");
        QCOMPARE(shopCount(), 3);
        QCOMPARE(frm.Grid()->RowCount(), 3);
    }

    void editorRefusesAnEmptyName()
    {
        TShopListorFrm frm;
        // One handler covers both attempts because the refused OK leaves the same dialog open; the
        // second click, with a name filled in, closes it.
        ModalHook::push([](QDialog* d) {
            fill(d, {"", "赵敏", "", "", "", "", ""});
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
            // Told, and still open with the input.
            QCOMPARE(Messages::lastText(), QString("\r\n分店名称不能为空\t"));
            // Rejected is also the result a dialog starts with, so this shows that the first OK
            // did not accept it.
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QVERIFY(d->isVisible());
            QCOMPARE(d->findChild<QLineEdit*>("edtManager1")->text(), QString("赵敏"));
            d->findChild<QLineEdit*>("edtShopName1")->setText("郫都分店");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { frm.ToolButton1Click(); }));
        // Only the refusal was shown; the successful second OK adds no message.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(ShopNameOf(3), QString("郫都分店"));
    }

    void failedSaveShowsTheEditorAgain_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    void failedSaveShowsTheEditorAgain()
    {
        QFETCH(bool, edit);
        TShopListorFrm frm;
        TDataSet* ds = SharedShopSet().DataSet();
        // Matters for the edit row, which works on the current shop; adding does not depend on it.
        QVERIFY(ds->Locate("Id", 2));
        // Makes just the statement under test fail: insert when adding, update when editing.
        TestDb::FailOn("shops", edit ? "update" : "insert");
        const Shop typed{"温江分店", "钱进", "1", "2", "温江区", "611130", "备注"};
        // Two handlers are queued because the editor opens twice: the first OK runs into the
        // failing statement, the second handler gets the editor shown again.
        ModalHook::push([&](QDialog* d) {
            fill(d, typed);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        ModalHook::push([&](QDialog* d) {
            // The error was told; the typed values are still there.
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
            QCOMPARE(boxesOf(d), (QStringList{typed.name, typed.manager, typed.tel, typed.fax, typed.address, typed.zip,
                                              typed.profile}));
            // Nothing was kept locally.
            QCOMPARE(ds->RecordCount(), 2);
            QCOMPARE(ds->state(), TDataSet::dsBrowse);
            QCOMPARE(SharedShopSet().ShopNameFld->ValueAt(1).toString(), QString("武侯分店"));
            // Lifted before the second OK, so the retry can reach the database.
            TestDb::StopFailing("shops");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        // The command counts as successful although its first save failed, since the retry happens
        // within the same run.
        QVERIFY(CommandRunner::run([&] { edit ? frm.ToolButton2Click() : frm.ToolButton1Click(); }));
        // The retry writes shop 2 when editing and a new shop 3 when adding, so the table ends
        // with 2 or 3 rows and no duplicate from the failed attempt.
        QCOMPARE(storedShop(edit ? 2 : 3).value(0), typed.name);
        QCOMPARE(shopCount(), edit ? 2 : 3);
        QCOMPARE(ds->RecordCount(), edit ? 2 : 3);
    }

    void editByButtonAndDoubleClick()
    {
        TShopListorFrm frm;
        showFrm(frm);
        ModalHook::push([](QDialog* d) {
            // Both sides list the seven values in the same order, so this checks every box against
            // the stored row at once.
            QCOMPARE(boxesOf(d), storedShop(2));
            d->findChild<QLineEdit*>("edtManager1")->setText("孙丽");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        // Row 1 is the second row, shop 2. The double click also leaves the set on it, and the
        // button edit further down relies on that.
        doubleClickRow(*frm.Grid(), 1);
        QCOMPARE(storedShop(2).value(1), QString("孙丽"));
        // The model column is found by the field's index, as the displayed columns have an order
        // of their own.
        QCOMPARE(frm.Grid()->model()->index(1, SharedShopSet().ManagerFld->Index()).data().toString(), QString("孙丽"));
        QCOMPARE(shopCount(), 2);

        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->findChild<QLineEdit*>("edtShopName1")->text(), QString("武侯分店"));
            d->findChild<QLineEdit*>("edtShopName1")->setText("武侯二店");
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        press(frm, "ToolButton2");
        QCOMPARE(ShopNameOf(2), QString("武侯分店"));
        QCOMPARE(SharedShopSet().ShopNameFld->AsString(), QString("武侯分店"));
    }

    void deleteAsksNamingTheShop()
    {
        TShopListorFrm frm;
        showFrm(frm);
        QVERIFY(SharedShopSet().DataSet()->Locate("Id", 2));
        // Answers are queued before the press, because the question is asked and answered while
        // the command runs.
        Messages::queueAnswer(false);
        press(frm, "tbDrop1");
        QCOMPARE(Messages::shown().last().kind, MsgKind::ConfirmDelete);
        QCOMPARE(Messages::lastText(), QString("\r您确定要删除 武侯分店 吗?\t\t"));
        QCOMPARE(shopCount(), 2);
        Messages::queueAnswer(true);
        press(frm, "tbDrop1");
        QCOMPARE(shopCount(), 1);
        // A deleted shop has no name, so the lookup gives an empty string.
        QCOMPARE(ShopNameOf(2), QString());
        QCOMPARE(frm.Grid()->RowCount(), 1);
    }

    void deleteKeepsALoginPossible_data()
    {
        QTest::addColumn<int>("loginShop");
        QTest::addColumn<int>("goneElsewhere");  // removed by another workstation, 0: none
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("refusal");
        // The second case fits both refusals: shop 1 is gone, so shop 2 is the login shop and the
        // last one, and the login text must win. In the third, the login shop 2 is gone and shop 1
        // is last without being the login shop, which leaves the last-shop text.
        QTest::newRow("the login shop") << 1 << 0 << 1 << TShopListorFrm::LoginShopText;
        QTest::newRow("the login shop, as the last one") << 2 << 1 << 2 << TShopListorFrm::LoginShopText;
        QTest::newRow("the last shop") << 2 << 2 << 1 << TShopListorFrm::LastShopText;
    }
    void deleteKeepsALoginPossible()
    {
        QFETCH(int, loginShop);
        QFETCH(int, goneElsewhere);
        QFETCH(int, target);
        QFETCH(QString, refusal);
        loginAs("sa", "");
        // Keeps the operator and changes only the shop logged in to.
        SetCurrentOperator(CurrentOperator(), loginShop);
        // Done before the window opens, so its reload no longer finds the removed shop.
        if (goneElsewhere)
            Database().Execute("delete from shops where Id=:Id", {{"Id", goneElsewhere}});
        TShopListorFrm frm;
        showFrm(frm);
        QVERIFY(SharedShopSet().DataSet()->Locate("Id", target));
        // Two shops in the first case, one in the other two.
        const int before = shopCount();
        press(frm, "tbDrop1");
        // Refused at once, without asking.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QCOMPARE(Messages::lastText(), "\r\n" + refusal + "\t");
        QCOMPARE(shopCount(), before);
        QCOMPARE(frm.Grid()->RowCount(), before);
        QCOMPARE(SharedShopSet().IdFld->AsInteger(), target);
    }

    void emptyListDoesNothing()
    {
        TestDb::ClearTables({"shops"});
        TShopListorFrm frm;
        showFrm(frm);
        QCOMPARE(frm.Grid()->RowCount(), 0);
        // Compared as a difference, so dialogs counted earlier do not matter. Add and refresh are
        // left out of the loop because they need no current shop.
        const int unscripted = ModalHook::unscripted();
        for (const char* name : {"ToolButton2", "tbDrop1", "ToolButton8"})
            press(frm, name);
        QCOMPARE(ModalHook::unscripted(), unscripted);
        QVERIFY(Messages::shown().isEmpty());
    }

    void refreshReadsOtherWorkstationsRows()
    {
        TShopListorFrm frm;
        showFrm(frm);
        Database().Execute("insert into shops(Id, ShopName) values (9, '龙泉分店')");
        // Still two rows: a row written elsewhere does not show until refresh is pressed, which
        // then brings the count to 3.
        QCOMPARE(frm.Grid()->RowCount(), 2);
        press(frm, "ToolButton6");
        QCOMPARE(frm.Grid()->RowCount(), 3);
        QVERIFY(SharedShopSet().DataSet()->Locate("ShopName", "龙泉分店"));
    }

    void rightsEditorListsAndChecks()
    {
        // A login renamed after the grant no longer matches it.
        Database().Execute("update shopsright set LoginId='Lina' where LoginId='lina'");
        TShopRightEditorFrm editor;
        QCOMPARE(editor.windowTitle(), QString("分店登陆权限"));
        // In the operator list's order, which leaves out "sa".
        TOperatorSet operators;
        QCOMPARE(editor.Logins(), operators.JoinValues(operators.LoginIdFld, "\n").split('\n'));
        QCOMPARE(editor.Logins().size(), 4);
        QVERIFY(!editor.Logins().contains("sa"));
        // Nothing is checked until SetShopId picks the shop whose grants are shown.
        QVERIFY(editor.CheckedLogins().isEmpty());
        editor.SetShopId(1);
        QCOMPARE(editor.ShopId(), 1);
        auto* name = editor.findChild<QLineEdit*>("edtShopName1");
        QCOMPARE(name->text(), QString("总店"));
        QVERIFY(name->isReadOnly());
        QCOMPARE(name->property("tag").toInt(), 1);
        QStringList checked = editor.CheckedLogins();
        // Sorted here so that the comparison does not depend on the order of the list.
        checked.sort();
        QCOMPARE(checked, (QStringList{"wangfang", "zhangwei"}));
    }

    void rightsEditorSavesTheCheckedOperators_data()
    {
        QTest::addColumn<QStringList>("check");
        QTest::addColumn<QStringList>("uncheck");
        QTest::addColumn<QStringList>("stored");
        // Each case starts from lina, wangfang and zhangwei on shop 1. The stored lists are
        // alphabetical to match rightsOf; adding liuyang, for example, puts it second.
        QTest::newRow("add one") << QStringList{"liuyang"} << QStringList{}
                                 << QStringList{"lina", "liuyang", "wangfang", "zhangwei"};
        QTest::newRow("remove one") << QStringList{} << QStringList{"lina"} << QStringList{"wangfang", "zhangwei"};
        QTest::newRow("uncheck all: nobody may log in")
            << QStringList{} << QStringList{"wangfang", "zhangwei", "lina"} << QStringList{};
    }
    void rightsEditorSavesTheCheckedOperators()
    {
        QFETCH(QStringList, check);
        QFETCH(QStringList, uncheck);
        QFETCH(QStringList, stored);
        // Taken before the save, to show that writing the grants of shop 1 leaves those of shop 2
        // alone.
        const QStringList otherShop = rightsOf(2);
        TShopListorFrm frm;
        showFrm(frm);
        QVERIFY(SharedShopSet().DataSet()->Locate("Id", 1));
        ModalHook::push([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("CheckListBox1");
            QVERIFY(list);
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                // Logins named in neither list keep the state the editor gave them, so the save is
                // tested on top of the existing grants.
                if (check.contains(item->text()))
                    item->setCheckState(Qt::Checked);
                if (uncheck.contains(item->text()))
                    item->setCheckState(Qt::Unchecked);
            }
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        press(frm, "ToolButton8");
        QCOMPARE(rightsOf(1), stored);
        QCOMPARE(rightsOf(2), otherShop);
        // Asks the rights check as well as the table: after "remove one", wangfang has the right
        // while lina and liuyang do not.
        for (const char* login : {"wangfang", "lina", "liuyang"})
            QCOMPARE(HasShopRight(login, 1), stored.contains(login));
    }

    void rightsEditorCancelKeepsTheRights()
    {
        TShopListorFrm frm;
        QVERIFY(SharedShopSet().DataSet()->Locate("Id", 1));
        const QStringList before = rightsOf(1);
        // Unchecks everything first, so that a save in spite of Cancel would show up as an empty
        // list.
        ModalHook::push([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("CheckListBox1");
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { frm.ToolButton8Click(); }));
        QCOMPARE(rightsOf(1), before);
    }

    void everyPathNeedsRight21()
    {
        // Each right number stands between its own commas; this list has 0, 7 and 8 but not 21.
        QVERIFY(loginAs("wangfang", ",0,,7,,8,"));
        const int unscripted = ModalHook::unscripted();
        // A refused command makes run return false, and the refusal names the right that is
        // needed.
        QVERIFY(!CommandRunner::run([] { ShowShops(); }));
        QCOMPARE(Messages::lastText(), rightRefusal(21));
        // The window can be constructed without the right, so each action has to check for itself.
        // They are triggered directly because the window is not shown here.
        TShopListorFrm frm;
        for (const char* name : {"ToolButton1", "ToolButton2", "tbDrop1", "ToolButton8"}) {
            // Cleared on every pass, so that each action has to give exactly one refusal of its
            // own.
            Messages::clearShown();
            frm.findChild<QAction*>(name)->trigger();
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::lastText(), rightRefusal(21));
        }
        // No editor opened, and the two shops and three grants are untouched.
        QCOMPARE(ModalHook::unscripted(), unscripted);
        QCOMPARE(shopCount(), 2);
        QCOMPARE(rightsOf(1).size(), 3);

        // With the right the window opens and closes with "关闭".
        QVERIFY(loginAs("wangfang", ",21,"));
        Messages::clearShown();
        // ShowShops runs the window as a modal dialog, so the handler receives the shops window
        // itself and has to close it for the command to return.
        ModalHook::push([](QDialog* d) {
            QVERIFY(qobject_cast<TShopListorFrm*>(d));
            QVERIFY(ModalHook::clickButton(d, "Button2"));
        });
        QVERIFY(CommandRunner::run([] { ShowShops(); }));
        QVERIFY(Messages::shown().isEmpty());
    }

    void helpButtonOpensTheHelp()
    {
        // An empty folder guarantees that no help file is found, so the button must answer with a
        // message.
        QTemporaryDir empty;
        HelpViewer::SetFolderOverride(empty.path());
        TShopListorFrm frm;
        QTest::mouseClick(frm.findChild<QPushButton*>("Button4"), Qt::LeftButton);
        // Reset before the checks, because a failing QCOMPARE leaves the test at once and the
        // override would stay in place for later tests.
        HelpViewer::SetFolderOverride({});
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().contains("没有找到帮助文件"));
    }

    void screenshot()
    {
        TShopListorFrm frm;
        showFrm(frm);
        const QPixmap shot = frm.grab();
        QVERIFY(!shot.isNull());
        // The picture is written only if this variable names a file; otherwise the test just
        // checks that the window can be drawn.
        const QString target = qEnvironmentVariable("AGENCY_SHOPS_SHOT");
        if (!target.isEmpty())
            QVERIFY(shot.save(target));
    }
};

AGENCY_TEST_ON_ENGINES(TestShops, Delivered)
#include "tst_shops.moc"
