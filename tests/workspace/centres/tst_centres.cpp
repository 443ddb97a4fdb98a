// The house and client centres: quick finds and their "不限" conventions,
// bad numbers, the popup menus, the details pages (masked secrets, covered
// contacts, the guarded change page), broker assignment and open-by-Id.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/database.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "data/houseimageset.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/pickers/brokerpickerfrm.h"
#include "workspace/pictures/houseimagefra.h"
#include "workspace/pictures/imagebox.h"
#include "workspace/pictures/qxphoto.h"

namespace {
using TestUsers::loginAs;

// Runs a query that yields one number, such as a select count(*), and returns it as an int. A
// value that doesn't convert comes back as 0.
int count(const QString& sql)
{
    return Database().SelectValue(sql).toInt();
}

// Collects one field over all rows in list order. It reads by zero-based row index with ValueAt()
// and never moves the current record, so a test can call it without disturbing pages that follow
// that record.
QStringList column(TDataSet* ds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r)
        out << ds->FieldByName(field)->ValueAt(r).toString();
    return out;
}

// Flattens a menu into comparable strings: "-" for a separator, otherwise the object name, a blank
// and the caption. One comparison then pins order, names and captions together; the names matter
// because other tests find actions by them.
QStringList menuNames(QMenu* m)
{
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(' ') + a->text());
    return out;
}

// Delivers a focus event straight to the widget and returns once it is handled. No visible or
// active window is needed, which real focus changes would depend on.
void focus(QWidget* w, bool in)
{
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut);
    QApplication::sendEvent(w, &e);
}
}  // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Most tests build a manager first and the centre on it second. The centre works on
// the manager it is given, and reverse destruction order takes the centre down before it.
class TestCentres : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallWorkspaceSeam(); }
    // QtTest calls this before every test and every data row. Some tests log in as a weaker
    // operator, so each one starts again as "sa". The message log is emptied too, because several
    // tests check its size or its last entry.
    void init()
    {
        QVERIFY(loginAs("sa"));
        Messages::clearShown();
    }

    // The rows check each other: 22 houses for sale and 12 for rent, less the 6 that are both,
    // make the 28 of the first row.
    void houseFindByDealType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("ids");  // newest first
        QTest::newRow("全部") << 0 << "28,27,26,25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1";
        QTest::newRow("出售 takes 租售 too") << 1 << "28,27,26,25,24,22,21,19,18,17,16,14,13,12,10,9,7,6,5,3,2,1";
        QTest::newRow("出租 takes 租售 too") << 2 << "24,23,20,19,15,14,12,11,8,6,4,3";
        QTest::newRow("租售 alone") << 3 << "24,19,14,12,6,3";
    }
    void houseFindByDealType()
    {
        QFETCH(int, row);
        QFETCH(QString, ids);
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        // The row has to be set even for "全部", because a new centre starts on " 出售". The selection
        // must stand before Button1Click() runs the find.
        f.ListBox1->setCurrentRow(row);
        // Every box left at "不限" or empty adds nothing.
        f.findChild<QComboBox*>("cmbRoomQty1")->setCurrentIndex(0);
        QCOMPARE(f.findChild<QComboBox*>("cmbRoomQty1")->currentText(), QStringLiteral("不限"));
        f.Button1Click();
        // Joining the ids makes the comparison cover their order as well as the set.
        QCOMPARE(column(mgr.DataSet(), "Id").join(','), ids);
    }

    // "导出..." of each list presets the column choice it keeps (6 houses,
    // 7 clients; a vanished label is skipped), stores the new one after OK
    // only, and leaves the list's current row where it was.
    void exportKeepsTheListsColumnChoice_data()
    {
        QTest::addColumn<bool>("house");
        QTest::addColumn<bool>("ok");
        QTest::newRow("houses, ok") << true << true;
        QTest::newRow("houses, cancel") << true << false;
        QTest::newRow("clients, ok") << false << true;
        QTest::newRow("clients, cancel") << false << false;
    }
    void exportKeepsTheListsColumnChoice()
    {
        QFETCH(bool, house);
        QFETCH(bool, ok);
        // The other list's key gets a value of its own, so a mix-up of the two keys shows as a
        // change in it.
        const Keys::TextKey& key = house ? Keys::HouseExportColumns : Keys::ClientExportColumns;
        const Keys::TextKey& other = house ? Keys::ClientExportColumns : Keys::HouseExportColumns;
        // The choice is kept as labels separated by CRLF. The second label belongs to no column,
        // so the dialog must preset "编号" alone.
        const QString stored = QStringLiteral("编号\r\n已删除的列");
        TKeyValue::SetValue(key.Id, stored);
        TKeyValue::SetValue(other.Id, QStringLiteral("备注"));
        THouseMgr hm;
        TClientMgr cm;
        // The base pointer lets one DoExport() call serve both kinds. It is declared after the
        // managers, so the centre is destroyed before the manager it refers to.
        std::unique_ptr<TfravListor> centre;
        if (house) {
            auto* c = new THouseCenterFra(hm);
            centre.reset(c);
            c->Button1Click();
        } else {
            auto* c = new TClientCenterFra(cm);
            centre.reset(c);
            c->Button1Click();
        }
        TDataSet* ds = house ? hm.DataSet() : cm.DataSet();
        QVERIFY(ds->RecordCount() > 2);
        // Record numbers start at 0, so this is the third row; the check above makes sure it
        // exists. A row other than the first is needed to notice an export that walks the list and
        // doesn't return.
        ds->SetRecNo(2);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.csv");
        Messages::queueAnswer(false);  // not opened
        QStringList preset;
        // The script must be queued before DoExport(), which doesn't return until the modal dialog
        // has closed. It captures locals by reference, and a failed QVERIFY inside leaves the
        // lambda alone, so the outcome is checked again after the call.
        ModalHook::push([&](QDialog* d) {
            auto* chosen = d->findChild<QListWidget*>("ListBox2");
            for (int i = 0; i < chosen->count(); ++i)
                preset << chosen->item(i)->text();
            auto* available = d->findChild<QListWidget*>("ListBox1");
            // value(0) gives a null pointer when the label isn't found, so the next check fails
            // cleanly instead of indexing an empty list.
            QListWidgetItem* district = available->findItems("区域", Qt::MatchExactly).value(0);
            QVERIFY(district);
            available->setCurrentItem(district);
            // Emitting the signal stands in for a mouse double click, which moves the label to the
            // chosen columns. The item is made current first, as a real click would do.
            emit available->itemDoubleClicked(district);
            // Cancelling comes after the choice was changed, so this row shows that an edited
            // choice is dropped too.
            if (!ok) {
                d->reject();
                return;
            }
            // The same button serves both steps: the first click goes from the columns to the file
            // format and path, the second carries out the export.
            QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
            d->findChild<QRadioButton*>("rbCsv1")->click();
            d->findChild<QLineEdit*>("edtFileName1")->setText(path);
            QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
        });
        centre->DoExport();
        // Nothing left in the queue means the dialog did open and the script ran.
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(preset, QStringList{"编号"});
        // After OK the vanished label is gone and "区域" is added at the end. After a cancel the old
        // text stays exactly as it was, vanished label included.
        QCOMPARE(TKeyValue::GetText(key), ok ? QStringLiteral("编号\r\n区域") : stored);
        QCOMPARE(TKeyValue::GetText(other), QStringLiteral("备注"));
        QCOMPARE(ds->RecNo(), 2);
        QFile f(path);
        // Opening the file must succeed after OK and fail after a cancel, so a cancelled export
        // may not even leave an empty file.
        QCOMPARE(f.open(QIODevice::ReadOnly), ok);
        if (ok) {
            // SkipEmptyParts drops the empty piece behind the last CRLF. What remains is one
            // header line plus one line per record.
            const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), ds->RecordCount() + 1);
            // Every field is followed by a comma, the last one too, hence the trailing comma in
            // the header and in the data line.
            QCOMPARE(lines.first(), QStringLiteral("编号,区域,"));
            QCOMPARE(lines[3], ds->FieldByName("Code")->DisplayTextAt(2) + QLatin1Char(',') +
                                   ds->FieldByName("District")->DisplayTextAt(2) + QLatin1Char(','));
        }
        // init() doesn't touch these keys, so they are blanked here to keep the choice from
        // reaching later rows and tests.
        TKeyValue::SetValue(Keys::HouseExportColumns.Id, QString());
        TKeyValue::SetValue(Keys::ClientExportColumns.Id, QString());
    }

    void houseFindByRoomsAndBadNumber()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.ListBox1->setCurrentRow(0);
        auto* rooms = f.findChild<QComboBox*>("cmbRoomQty1");
        rooms->setEditText("3");
        f.Button1Click();
        const int threes = mgr.DataSet()->RecordCount();
        QCOMPARE(column(mgr.DataSet(), "Id").join(','), QStringLiteral("28,27,25,22,18,17,16,14,9,6,2,1"));
        // contains() on a string list compares whole entries, so this looks for a room count of
        // exactly "2".
        QVERIFY(!column(mgr.DataSet(), "Room").contains("2"));
        // Text that is no number: a message, and the list stays as it was.
        rooms->setEditText("三");
        // The find reports the bad text and then throws SilentAbort before the list is replaced.
        // That is why the 12 houses of the previous find must still be there.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, f.Button1Click());
        QVERIFY(Messages::lastText().contains("三"));
        QCOMPARE(mgr.DataSet()->RecordCount(), threes);
        // "重置" empties the boxes without a new query.
        f.ResetClick();
        // A reset leaves the box blank rather than on "不限"; for a find the two mean the same.
        QCOMPARE(rooms->currentText(), QString());
        QCOMPARE(mgr.DataSet()->RecordCount(), threes);
    }

    void houseComboBoxesStartWithAny()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        // Item 0 must be "不限" and item 1 must not, which catches a fill that adds the entry twice.
        for (QComboBox* c : f.TopPanel1->findChildren<QComboBox*>()) {
            QCOMPARE(c->itemText(0), QStringLiteral("不限"));
            QCOMPARE(c->itemText(1) == QStringLiteral("不限"), false);
        }
        QCOMPARE(f.findChild<QComboBox*>("cmbBuildYear1")->itemText(1), QStringLiteral("2010"));
        QCOMPARE(f.findChild<QComboBox*>("cmbState1")->count() > 1, true);
        QCOMPARE(f.ListBox1->currentItem()->text(), QStringLiteral(" 出售"));
    }

    void clientFindPlaceAndLiteralDistrict()
    {
        TClientMgr mgr;
        TClientCenterFra f(mgr);
        f.ResetClick();
        f.ListBox1->setCurrentRow(0);
        // "桥" stands inside 九眼桥 and 驷马桥.
        f.findChild<QComboBox*>("cmbPlace1")->setEditText(QStringLiteral("桥"));
        f.Button1Click();
        QCOMPARE(column(mgr.DataSet(), "Id").join(','), QStringLiteral("6,2"));
        // The client centre adds no "不限" and searches it as typed.
        f.ResetClick();
        f.findChild<QComboBox*>("cmbDistrict1")->setEditText("不限");
        f.Button1Click();
        QCOMPARE(mgr.DataSet()->RecordCount(), 0);
        // A click on the deal-type list finds by that alone.
        f.ListBox1->setCurrentRow(2);
        f.ListBox1Click();
        QCOMPARE(column(mgr.DataSet(), "Id").join(','), QStringLiteral("17,12,11,9,8,5,3"));
        // A bad price stops with a message.
        f.findChild<QComboBox*>("cmbFund1")->setEditText("abc");
        // The box still holds "abc" when the exception arrives, and the message must quote it.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, f.Button1Click());
        QVERIFY(Messages::lastText().contains("abc"));
    }

    // A box that takes whole numbers says so; "85.5" is a number all the same.
    void houseFindNeedsWholeNumbers_data()
    {
        // Each row types into one box. The decimals would pass a floating-point parse, so they
        // prove that the boxes are read as integers; "八十" covers text that is no number at all.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("area") << "cmbBldAreaBgn1"
                              << "85.5";
        QTest::newRow("area to") << "cmbBldAreaEnd1"
                                 << "120.25";
        QTest::newRow("sale price") << "cmbFundBgn1"
                                    << "60.5";
        QTest::newRow("rent") << "cmbRentFundEnd1"
                              << "1500.5";
        QTest::newRow("no number") << "cmbBldAreaBgn1"
                                   << "八十";
    }
    void houseFindNeedsWholeNumbers()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        // A find with untouched boxes comes first and gives a known list, so the count at the end
        // can show that the failed find didn't replace it.
        f.Button1Click();
        const int all = mgr.DataSet()->RecordCount();
        f.findChild<QComboBox*>(box)->setEditText(text);
        QVERIFY_THROWS_EXCEPTION(SilentAbort, f.Button1Click());
        QCOMPARE(Messages::shown().last().kind, MsgKind::Warning);
        // The typed text is put back into the message unchanged, for example '85.5' 不是有效的整数,
        // 请输入整数.
        QCOMPARE(Messages::lastText(), QStringLiteral("'%1' 不是有效的整数, 请输入整数.").arg(text));
        QCOMPARE(mgr.DataSet()->RecordCount(), all);
    }

    // The registration dates start unticked on today: a find by name alone
    // finds that client.
    void clientFindDatesStartUnticked()
    {
        TClientMgr mgr;
        TClientCenterFra f(mgr);
        for (const char* name : {"dtpBilDateBgn1", "dtpBilDateEnd1"}) {
            auto* d = f.findChild<TqxDateTimePicker*>(name);
            QVERIFY(d);
            // The pickers show today but are unticked. If the date counted all the same, the find
            // would be narrowed to clients registered today.
            QVERIFY(!d->Checked());
            QCOMPARE(d->editor()->date(), QDate::currentDate());
        }
        // The name comes from the data, not from a constant. abs() treats 1 and -1 alike, so a
        // recycled record is skipped whichever of the two marks it.
        const QString name =
            Database().SelectValue("select Linkman from client where abs(IsRecycle)=0 order by Id").toString();
        QVERIFY(!name.isEmpty());
        f.ListBox1->setCurrentRow(0);
        f.findChild<QLineEdit*>("edtLinkman1")->setText(name);
        f.Button1Click();
        // The name is searched as a substring, so more than one client may match. The expected
        // count therefore comes from an equivalent LIKE query instead of being fixed at 1.
        QCOMPARE(mgr.DataSet()->RecordCount(),
                 Database()
                     .SelectValue("select count(*) from client where abs(IsRecycle)=0 and Linkman like :N",
                                  {{"N", "%" + name + "%"}})
                     .toInt());
        // Without this, two empty results would compare equal and the test would pass without
        // finding anyone.
        QVERIFY(mgr.DataSet()->RecordCount() > 0);
    }

    // Pictures added in the picture manager show on the picture page once
    // the manager is closed.
    void picturePageFollowsTheManager()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        f.SelectPage(1);
        auto* page = qobject_cast<THouseImageFra*>(f.CurrentPage());
        QVERIFY(page);
        // The house is noted before the manager opens, so that the picture is added to the one the
        // page is showing.
        const int houseId = mgr.IdFld->AsInteger();
        const int before = int(page->ImageBox()->Tiles().size());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "BMP"));
        bool shown = false;
        // The picture is written through a separate image set while the manager dialog is open.
        // The page isn't told about it directly, so it can show the new tile only by reading again
        // after the dialog closes.
        ModalHook::push([&](QDialog* d) {
            shown = d->windowTitle() == QStringLiteral("图片管理");
            THouseImageSet images;
            images.OpenByOwner(houseId);
            images.AddImage(houseId, ".bmp", bytes, QStringLiteral("客厅"));
            QVERIFY(ModalHook::clickButton(d, "btnClose1"));
        });
        // trigger() returns only after the dialog has closed, so the page can be checked right
        // away.
        f.findChild<QAction*>("N15")->trigger();
        QVERIFY(shown);
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(page->ImageBox()->Tiles().size(), before + 1);
        QCOMPARE(page->ImageBox()->Tiles().last()->Caption(), QStringLiteral("客厅"));
    }

    void popupMenusInOrder()
    {
        THouseMgr hm;
        THouseCenterFra h(hm);
        QCOMPARE(menuNames(h.pmDBGrid1),
                 QStringList({"N1 添加", "N19 复制添加", "N2 修改", "N3 删除", "-", "N12 指定经纪人", "N15 图片信息",
                              "-", "N10 添加跟进记录", "N11 添加成交记录", "-", "N18 关注设定", "N17 显示我关注的房源",
                              "-", "N4 购房计算器", "-", "N14 排序", "N5 选择列栏目", "N6 保存当前表格样式"}));
        // Checked on a fresh centre, before any find has run.
        QCOMPARE(h.CalcAction()->isEnabled(), false);
        TClientMgr cm;
        TClientCenterFra c(cm);
        QCOMPARE(menuNames(c.pmDBGrid1), QStringList({"N1 添加", "-", "N2 修改", "N3 删除", "-", "N12 指定经纪人",
                                                      "N4 添加跟进记录", "-", "N11 关注设定", "N13 显示我关注的客户",
                                                      "-", "N9 排序", "N5 选择列栏目", "N6 保存当前表格样式"}));
    }

    void layoutCommandsNeedTheSystemUser()
    {
        // This operator holds all of the rights 1 to 4 and is still refused: the layout commands
        // depend on being "sa", not on rights.
        QVERIFY(loginAs("lina", ",1,2,3,4,"));
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        f.findChild<QAction*>("N6")->trigger();
        QVERIFY(Messages::lastText().contains(QStringLiteral("只有系统用户(sa)才能执行此操作.")));
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void doubleClickEditsWhileToolButtonOpensThePicker()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        int pickers = 0;
        // The second of the three openers is the one DoEdit() uses. It only counts its calls, so a
        // use of the picker shows in the number.
        f.SetToolOpeners({{}, [&] { ++pickers; }, {}});
        QStringList opened;
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        // A double click must open the edit dialog even though an opener is set; the counter has
        // to stay at 0.
        Q_EMIT f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(0, 0));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(pickers, 0);
        f.DoEdit();
        QCOMPARE(pickers, 1);
        f.SetToolOpeners({});
        // Without a picker the tool button falls back to the manager's command.
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        f.DoEdit();
        QCOMPARE(opened.size(), 2);
        // Equal object names show that the fallback opens the same dialog as the double click did.
        QCOMPARE(opened[1], opened[0]);
    }

    void pagesFollowTheSelector()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        QCOMPARE(f.TreeView1->topLevelItemCount(), 8);
        // The order follows the selector: the position of a name is both its tree row and its page
        // index.
        const QStringList names = {"HouseDetailsFra", "HouseImageFra",  "HouseDealsFra", "HouseContactFra",
                                   "ClientMathGrid",  "HouseVisitGrid", "HouseDealGrid", "HouseChangePage"};
        for (int i = 0; i < names.size(); ++i) {
            f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(i));
            QCOMPARE(f.PageIndex(), i);
            QVERIFY(f.CurrentPage());
            QCOMPARE(f.CurrentPage()->objectName(), names[i]);
            // Exactly one page at a time.
            int pages = 0;
            // The count covers all eight names, so a former page that was merely hidden would
            // raise it to 2. A page has to be gone once another is chosen.
            for (const QString& n : names)
                pages += f.findChildren<QWidget*>(n).size();
            QCOMPARE(pages, 1);
        }
        TClientMgr cm;
        TClientCenterFra c(cm);
        QCOMPARE(c.TreeView1->topLevelItemCount(), 5);
        c.SelectPage(3);
        QCOMPARE(c.CurrentPage()->objectName(), QStringLiteral("HouseMathGrid"));
        c.SelectPage(0);
        // Once the match page is left, no record handler may remain on the manager; it could
        // otherwise still call into the page that was closed.
        QVERIFY(!cm.OnRecordChange.IsSet());
    }

    void secretBoxesMaskAndReveal()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        QVERIFY(mgr.DataSet()->Locate("Id", 1));
        auto* door = f.findChild<QLineEdit*>("edtDoorNo1");
        QVERIFY(door);
        QCOMPARE(door->text(), QStringLiteral("******"));
        // Focus reveals the value and losing focus masks it again. The code box beside it holds no
        // secret and shows its value all the time.
        focus(door, true);
        QCOMPARE(door->text(), mgr.DoorNoFld->AsString());
        focus(door, false);
        QCOMPARE(door->text(), QStringLiteral("******"));
        auto* code = f.findChild<QLineEdit*>("edtCode1");
        QCOMPARE(code->text(), mgr.CodeFld->AsString());
        // Another house refreshes the boxes.
        mgr.DataSet()->Next();
        QCOMPARE(code->text(), mgr.CodeFld->AsString());
        // An operator without the right reads "无权限".
        QVERIFY(loginAs("liuyang", ",1,"));
        mgr.DataSet()->First();
        // The check applies only if the first house belongs to another broker, so a house of the
        // operator's own is left out of it.
        if (mgr.BrokerFld->AsString() != QLatin1String("liuyang")) {
            focus(door, true);
            QCOMPARE(door->text(), QStringLiteral("无权限"));
        }
    }

    void contactAndChangePagesWithoutRights()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        // Houses of another broker only.
        QVERIFY(mgr.DataSet()->Locate("Broker", "zhangwei"));
        QVERIFY(loginAs("liuyang", ",1,"));
        f.SelectPage(3);
        auto* contact = qobject_cast<QStackedWidget*>(f.CurrentPage());
        QCOMPARE(contact->currentWidget()->objectName(), QStringLiteral("pnlNoRight1"));
        f.SelectPage(7);
        auto* change = qobject_cast<QStackedWidget*>(f.CurrentPage());
        QCOMPARE(qobject_cast<QLabel*>(change->currentWidget())->text(), THouseCenterFra::kNoChangeRight);
        // Moves to a house other than the current one: from Id 1 to Id 2, from any other to Id 1.
        // Even then the covered page must not load the change list.
        mgr.DataSet()->Locate("Id", mgr.IdFld->AsInteger() == 1 ? 2 : 1);
        QVERIFY(!mgr.Changes->DataSet()->Active() || mgr.Changes->DataSet()->IsEmpty());
        // The system user sees the list.
        QVERIFY(loginAs("sa"));
        // Logging in doesn't refresh the page by itself; the rights are looked at again when the
        // record changes. First() on row 0 wouldn't move, so that case uses Next().
        if (mgr.DataSet()->RecNo() == 0)
            mgr.DataSet()->Next();
        else
            mgr.DataSet()->First();
        QCOMPARE(change->currentWidget()->objectName(), QStringLiteral("HouseChangeGrid"));
        f.SelectPage(3);
        QCOMPARE(qobject_cast<QStackedWidget*>(f.CurrentPage())->currentIndex(), 0);
        QCOMPARE(f.findChild<QLineEdit*>("edtLinkman1")->text(), mgr.LinkmanFld->AsString());
    }

    void assignBroker_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("none");
        QTest::newRow("current only") << false << false;
        QTest::newRow("whole list") << true << false;
        QTest::newRow("whole list, no broker") << true << true;
    }
    void assignBroker()
    {
        QFETCH(bool, all);
        QFETCH(bool, none);
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        // Row 3 is "租售" alone, the same deal type that the SQL checks below count.
        f.ListBox1->setCurrentRow(3);
        f.Button1Click();
        TDataSet* ds = mgr.DataSet();
        QVERIFY(ds->RecordCount() > 1);
        // Starting from the last row makes the later check for row 0 meaningful: it shows that
        // assigning the whole list put the list back at its start.
        ds->Last();
        const int current = mgr.IdFld->AsInteger();
        QString chosen;
        ModalHook::push([&](QDialog* d) {
            auto* p = qobject_cast<TBrokerPickerFrm*>(d);
            QVERIFY(p);
            QVERIFY(p->Operators()->DataSet()->Locate("LoginId", "liuyang"));
            if (none)
                d->findChild<QRadioButton*>("RadioButton1")->setChecked(true);
            d->findChild<QCheckBox*>("cbUpdateAll1")->setChecked(all);
            // Broker() is read after the radio button is set, because the "no broker" choice
            // overrides the operator located above.
            chosen = p->Broker();
            ModalHook::clickButton(d, "OkBtn1");
        });
        // Only the whole-list case asks for confirmation, and its answer must be queued before the
        // action runs.
        if (all)
            Messages::queueAnswer(true);
        f.findChild<QAction*>("N12")->trigger();
        QCOMPARE(chosen, none ? QString() : QStringLiteral("liuyang"));
        if (all) {
            // Clearing asks its own question: no empty name in the text.
            const QString name = Database().SelectValue("select Name from operator where LoginId='liuyang'").toString();
            QCOMPARE(Messages::lastText(), none ? TBrokerPickerFrm::kConfirmClearAll
                                                : QString(TBrokerPickerFrm::kConfirmAll).replace("%s", name));
            QCOMPARE(ds->RecNo(), 0);
            // coalesce() counts a house without a broker whether the column is NULL or blank. The
            // total must match the list, so no house in it was missed.
            QCOMPARE(Database()
                         .SelectValue("select count(*) from house where abs(IsRecycle)=0 and DealType='租售' and "
                                      "coalesce(Broker,'')=:B",
                                      {{"B", none ? QStringLiteral("") : chosen}})
                         .toInt(),
                     ds->RecordCount());
        } else {
            // The result is read from the database by the Id noted beforehand, not from the list,
            // so it shows what was really saved.
            QCOMPARE(Database().SelectValue("select Broker from house where Id=:Id", {{"Id", current}}).toString(),
                     chosen);
            // Fewer matches than rows in the list means that the other houses kept their brokers.
            QVERIFY(
                count("select count(*) from house where abs(IsRecycle)=0 and DealType='租售' and Broker='liuyang'") <
                ds->RecordCount());
        }
    }

    void assignBrokerNeedsRightOne()
    {
        // Right 2 alone isn't enough; assigning needs right 1.
        QVERIFY(loginAs("liuyang", ",2,"));
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        const QString before = mgr.BrokerFld->AsString();
        // The counter of dialogs opened without a script is compared with its earlier value, so
        // dialogs from other tests don't matter.
        const int unscripted = ModalHook::unscripted();
        f.findChild<QAction*>("N12")->trigger();
        QCOMPARE(ModalHook::unscripted(), unscripted);  // no picker
        QCOMPARE(mgr.BrokerFld->AsString(), before);
        QVERIFY(Messages::shown().size() > 0);
    }

    void brokerPickerCancelAsksNothing()
    {
        THouseMgr mgr;
        THouseCenterFra f(mgr);
        f.Button1Click();
        ModalHook::push([](QDialog* d) {
            // "Update all" is ticked on purpose: it would bring up the confirmation on OK, and a
            // cancel must skip it.
            d->findChild<QCheckBox*>("cbUpdateAll1")->setChecked(true);
            d->reject();
        });
        f.findChild<QAction*>("N12")->trigger();
        QCOMPARE(Messages::shown().size(), 0);
    }

    void matchOpensTheOtherCentre()
    {
        THouseMgr hm;
        THouseCenterFra h(hm);
        TClientMgr cm;
        TClientCenterFra c(cm);
        int opened = -1;
        // The handler joins the two centres, which don't know each other: the house side gives an
        // id and the client side opens it.
        h.OnOpenClient = [&](int id) {
            opened = id;
            c.OpenClient(id);
        };
        h.Button1Click();
        h.SelectPage(4);
        auto* g = qobject_cast<TClientMathGrid*>(h.CurrentPage());
        QVERIFY(g);
        QVERIFY(g->OnOpenClientEvent);
        // The event is called directly in place of a click in the grid. That it is set at all
        // shows that the centre passed its own handler on to the page.
        g->OnOpenClientEvent(3);
        QCOMPARE(opened, 3);
        QCOMPARE(cm.IdFld->AsInteger(), 3);
    }

    void brokerPickerClosesOnlyWhenItMay()
    {
        {
            // The block ends this picker's life before the operators are deleted. Answering no
            // must keep accept() from closing it; Rejected is also the result a dialog starts
            // with, so here it means "not accepted".
            TBrokerPickerFrm p;
            QVERIFY(p.Operators()->DataSet()->Locate("LoginId", "lina"));
            p.findChild<QCheckBox*>("cbUpdateAll1")->setChecked(true);
            Messages::queueAnswer(false);
            p.accept();
            QCOMPARE(p.result(), int(QDialog::Rejected));
            QCOMPARE(Messages::lastText(),
                     QString(TBrokerPickerFrm::kConfirmAll).replace("%s", p.Operators()->NameFld->AsString()));
        }
        // With no operator to pick the dialog stays open.
        TestDb::ClearTables({"operator"});
        TBrokerPickerFrm p;
        Messages::clearShown();
        p.accept();
        QCOMPARE(p.result(), int(QDialog::Rejected));
        // With nobody to choose, accept() stops before the confirmation, so no message appears.
        QCOMPARE(Messages::shown().size(), 0);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
AGENCY_TEST_ON_ENGINES(TestCentres, Delivered)
#include "tst_centres.moc"
