// The house manager on both engines, driven end to end through the real
// editors: rights and owner rules, the registering and editing loops, the
// change and operation logs, secret fields, the recycle box, visits, deals,
// change notes, watch marks, the finder and the details.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/shopset.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testui.h"
#include "testusers.h"
#include "users/operator.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/editors/veditor.h"

namespace {
using TestUi::child;
using TestUi::info;
using TestUsers::loginAs;
// init() reloads these tables before each test. Tests that save options or set keys don't undo it
// themselves and rely on this list, so a table that a new test changes should be added here.
const QStringList kTables = {"house", "housevisits", "deals", "housechanges", "houseattention", "options", "keyvalue"};

// The refusal text carries the number of the missing right, so a test also proves which right was
// asked for: 0 for registering a house, 4 for visits and deals.
QString noRight(int right)
{
    return info(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
}

QVariant value(const QString& sql, const TDBParameters& params = {})
{
    return Database().SelectValue(sql, params);
}

// Besides real counts this reads any single whole number, such as a maximum Id, a floor or the
// IsRecycle mark.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(value(sql, params));
}

// The column name goes into the statement as text, so the caller must pass it in the form SQL
// accepts, such as "[Note]"; just the Id is bound.
QString houseText(int id, const QString& column)
{
    return VarToStr(value(QStringLiteral("select %1 from house where Id=:Id").arg(column), {{"Id", id}}));
}

// This writes straight to the table, past any manager. Call it before OpenById(), or the manager
// still holds the row with the former owners.
void setOwners(int id, const QString& broker, const QString& addor, int shopId)
{
    Database().Execute("update house set Broker=:Broker, Addor=:Addor, ShopId=:ShopId where Id=:Id",
                       {{"Broker", broker}, {"Addor", addor}, {"ShopId", shopId}, {"Id", id}});
}

// Handles line edits, combo boxes and multi-line boxes. Another kind of widget yields a null
// QString, which compares equal to an empty text, so add a branch here before testing a new kind
// for emptiness.
QString textOf(QObject* d, const QString& name)
{
    QWidget* w = child(d, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

using TestUi::type;

// The default input of a new house. Quotes, percent signs, underscores, a backslash and comment
// marks are there on purpose: they come back unchanged only if the values are kept apart from the
// SQL text and are not treated as patterns.
struct HouseInput {
    QString name = QStringLiteral("锦'城\"%_\\花园");
    QString seat = QStringLiteral("3栋';--");
    QString floor = QStringLiteral("6");
    QString area = QStringLiteral("88.5");
    QString fund = QStringLiteral("120");
    QString price = QStringLiteral("13559");
    QString tel = QStringLiteral("138%_00'");
    // Null and empty differ here: fillHouse() skips a null door number, while an empty one would
    // be typed into the box.
    QString doorNo = QStringLiteral("1单元601");
    QString note = QStringLiteral("业主急售 [Note] %' or 1=1");
};

void fillHouse(QDialog* d, const HouseInput& in)
{
    type(d, "cmbCity1", "成都");
    type(d, "cmbDistrict1", "锦江区");
    type(d, "edtHouseName1", in.name);
    type(d, "edtSeat1", in.seat);
    type(d, "edtFloor1", in.floor);
    type(d, "edtBuildArea1", in.area);
    type(d, "edtNote1", in.note);
    auto* sale = child<QCheckBox>(d, "cbSale1");
    // A click toggles, so a box that is already ticked must be left alone or the house would no
    // longer be for sale.
    if (!sale->isChecked())
        sale->click();
    type(d, "edtFund1", in.fund);
    type(d, "edtPrice1", in.price);
    type(d, "edtLinkTel1", in.tel);
    if (!in.doorNo.isNull())  // a null door number: the box is never touched
        type(d, "edtDoorNo1", in.doorNo);
    type(d, "edtHouseName1", in.name);  // the focus leaves the confidential boxes
}

// Scripts the next modal dialog: fill it, then press OK. Push it before the click that opens the
// dialog, as that click returns only after the dialog has closed. Scripts are used in the order
// they were pushed.
void pushOk(std::function<void(QDialog*)> fill = {})
{
    // The function is copied into the script because the parameter is gone by the time the dialog
    // opens. What the caller's own lambda captures by reference must live until then.
    ModalHook::push([fill](QDialog* d) {
        // Calling an empty std::function would throw, and pushOk() without an argument is a normal
        // use.
        if (fill)
            fill(d);
        ModalHook::clickButton(d, "OkBtn1");
    });
}

// Mostly pushed right after pushOk(): a refused save brings the editor back, and this script
// inspects it and leaves. If the save went through instead, the script would stay unused and
// cleanup() would fail the test.
void pushCancel(std::function<void(QDialog*)> check = {})
{
    ModalHook::push([check](QDialog* d) {
        if (check)
            check(d);
        ModalHook::clickButton(d, "CancelBtn1");
    });
}

void setKey(const ::Keys::BoolKey& key, bool on)
{
    TKeyValue::SetValue(key.Id, on);
}

// Counts the log entries of one kind for one house. init() empties the table, so the number comes
// from the running test alone.
int events(const QString& item, int houseId)
{
    return count("select count(*) from events where EventItem=:Item and ReferHouseId=:Id",
                 {{"Item", item}, {"Id", houseId}});
}

// Works out the expected code independently of the manager: the highest number after the
// two-letter prefix, plus one, padded to five digits. "FY00030" gives 30 and so "FY00031". A tail
// that is no number counts as 0.
QString nextFreeCode()
{
    int n = 0;
    QSqlQuery q = Database().Select("select Code from house");
    while (q.next())
        n = qMax(n, VarToStr(q.value(0)).mid(2).toInt());
    return QStringLiteral("FY%1").arg(n + 1, 5, 10, QLatin1Char('0'));
}
}  // namespace

// The tests call the manager's click methods as the windows would. Dialogs are answered by scripts
// from ModalHook and questions by Messages::queueAnswer(), so both must be queued before the
// click. Each data row starts from init().
class TestHouseMgr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallWorkspaceSeam(); }

    void init()
    {
        // The tables are restored first, so whatever an earlier test left behind, also a failed
        // one, is gone before the login. Tests that need another operator log in again on their
        // own.
        TestDb::ReloadDelivered(kTables);
        TestDb::ClearTables({"events"});  // only what the test writes
        Messages::clearShown();
        ModalHook::clear();
        loginAs("sa");
    }

    // A script left over means that an expected dialog never opened. Qt Test runs this after each
    // data row, so the failure is reported with the row that caused it.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // Every dialog was scripted: nothing waited for a user.
    void cleanupTestCase() { QCOMPARE(ModalHook::unscripted(), 0); }

    void canModify_data()
    {
        // The rows show four ways to be allowed: being "sa" or holding right 4; being the broker
        // while key 3 is on; being the Addor of a house without a broker; holding right 28 for a
        // house of the login shop without a broker. "sa" in the first column is a login, not a
        // right.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("key3");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("addor");
        QTest::addColumn<int>("houseShop");
        QTest::addColumn<bool>("allowed");
        // The operator is "op", logged in to shop 1.
        QTest::newRow("own broker, key 3 on") << "" << true << "op"
                                              << "x" << 2 << true;
        // The operator is Addor as well, yet is refused: once a house has a broker, being its
        // Addor no longer counts.
        QTest::newRow("own broker, key 3 off") << "" << false << "op"
                                               << "op" << 1 << false;
        QTest::newRow("own broker, key 3 off, right 4") << ",4," << false << "op"
                                                        << "x" << 2 << true;
        QTest::newRow("other broker") << "" << true << "x"
                                      << "op" << 1 << false;
        // Key 3 is off here and editing is still allowed, since the key governs brokers and not
        // the Addor of a house without one.
        QTest::newRow("no broker, own Addor, key 3 off") << "" << false << ""
                                                         << "op" << 2 << true;
        QTest::newRow("no broker, other Addor") << "" << true << ""
                                                << "x" << 1 << false;
        QTest::newRow("right 28, login shop, no broker") << ",28," << true << ""
                                                         << "x" << 1 << true;
        QTest::newRow("right 28, other shop") << ",28," << true << ""
                                              << "x" << 2 << false;
        // Differs from the row two above in the broker alone, which shows that right 28 stops at a
        // house somebody already brokers.
        QTest::newRow("right 28, login shop, a broker") << ",28," << true << "x"
                                                        << "x" << 1 << false;
        QTest::newRow("right 4, other broker") << ",4," << true << "x"
                                               << "x" << 2 << true;
        // None of these rights, which open other functions, may let the operator edit, not even
        // together and as the Addor in the login shop.
        QTest::newRow("other rights only") << ",0,,16,,14,,25,,24," << true << "x"
                                           << "op" << 1 << false;
        QTest::newRow("sa") << "sa" << false << "x"
                            << "x" << 2 << true;
    }
    void canModify()
    {
        QFETCH(QString, rights);
        QFETCH(bool, key3);
        QFETCH(QString, broker);
        QFETCH(QString, addor);
        QFETCH(int, houseShop);
        QFETCH(bool, allowed);
        setKey(::Keys::BrokerMayEditOwn, key3);
        rights == "sa" ? loginAs("sa") : loginAs("op", rights);
        // The owners are stored before the house is opened, so the row the manager judges by
        // already carries them.
        setOwners(5, broker, addor, houseShop);
        THouseMgr m;
        m.OpenById(5);
        QCOMPARE(m.CanModify(), allowed);
        // CanModify() shows the refusal by itself, so callers need not add a message; when it
        // allows, it stays silent.
        QCOMPARE(Messages::lastText(), allowed ? QString() : info(THouseMgr::kRefusal));

        // Editing opens the editor only when allowed; recycling the same.
        Messages::clearShown();
        // Pushed just for the allowed case: after a refusal no editor opens, and the script would
        // be left for cleanup() to complain about.
        if (allowed)
            pushCancel();
        // False either way: the editor is cancelled when allowed and never opened when refused.
        QCOMPARE(m.EditClick(), false);
        // An answer is queued only when the question will really come, so that none is left
        // waiting for a later one.
        if (allowed)
            Messages::queueAnswer(true);
        m.PutinRecycleClick();
        QCOMPARE(count("select IsRecycle from house where Id=5"), allowed ? 1 : 0);
        QCOMPARE(Messages::lastText(),
                 allowed ? QStringLiteral("\r您确定要删除 该房源 吗?\t\t") : info(THouseMgr::kRefusal));
    }

    void emptyListDoesNothing()
    {
        THouseMgr m;
        // No house has Id -1, so the manager is open but has no current row. The calls below must
        // then return quietly, without a message, a dialog or an exception.
        m.Query("select * from house where Id=-1");
        QVERIFY(!m.CanModify());
        QVERIFY(!m.EditClick());
        QVERIFY(!m.CopyClick());
        m.PutinRecycleClick();
        m.DropClick();
        m.VisitAddClick();
        m.DealAddClick();
        m.DealEditClick();
        m.VisitEditClick();
        m.ChangeNotesUpdateClick();
        m.AttentionEditorClick();
        m.ShowBrokermanClick();
        QCOMPARE(m.DoorNo(), QString());
        QVERIFY(Messages::shown().isEmpty());
    }

    void secretsAndContacts_data()
    {
        // Address and contact are judged apart. In a house without a broker, right 16 opens the
        // address and right 14 the contact; rights 25 and 24 do the same within the login shop.
        // The broker and "sa" see both.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<int>("houseShop");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("contact");
        QTest::newRow("sa") << "sa"
                            << "x" << 2 << true << true;
        QTest::newRow("own broker, no rights") << ""
                                               << "op" << 2 << true << true;
        // Both rights are held and the shop is the operator's own, yet another broker on the house
        // shuts out address and contact alike.
        QTest::newRow("right 16 and 14, other broker") << ",16,,14,"
                                                       << "x" << 1 << false << false;
        QTest::newRow("right 16, no broker") << ",16,"
                                             << "" << 2 << true << false;
        QTest::newRow("right 14, no broker") << ",14,"
                                             << "" << 2 << false << true;
        QTest::newRow("right 25 and 24, login shop") << ",25,,24,"
                                                     << "" << 1 << true << true;
        QTest::newRow("right 25 and 24, other shop") << ",25,,24,"
                                                     << "" << 2 << false << false;
        QTest::newRow("no rights, no broker") << ""
                                              << "" << 1 << false << false;
    }
    void secretsAndContacts()
    {
        QFETCH(QString, rights);
        QFETCH(QString, broker);
        QFETCH(int, houseShop);
        QFETCH(bool, secret);
        QFETCH(bool, contact);
        rights == "sa" ? loginAs("sa") : loginAs("op", rights);
        setOwners(2, broker, "x", houseShop);
        THouseMgr m;
        m.OpenById(2);
        QCOMPARE(m.CanViewSecret(), secret);
        // Without permission the caller gets a fixed text in place of the value, so it can be
        // displayed as it is.
        QCOMPARE(m.DoorNo(), secret ? QStringLiteral("1单元1502") : QStringLiteral("无权限"));
        QCOMPARE(m.PropNo(), secret ? QStringLiteral("成房权证监证字第3115238号") : QStringLiteral("无权限"));
        QCOMPARE(m.CanViewContact(), contact);
        const QString result = QStringLiteral("房源ID是2, 编号是FY00002.");
        QCOMPARE(m.IdAndCode(), result);
        // Each look at a secret leaves one event and each refusal none. CanViewSecret() and
        // DoorNo() were both called, yet the address has a single entry; for the contact, the
        // CanViewContact() call above is what gets logged.
        for (const auto& [item, logged] :
             {std::pair{"查看房源地址", secret}, {"查看房源产权证号", secret}, {"查看房源联系人", contact}}) {
            QCOMPARE(events(item, 2), logged ? 1 : 0);
            if (logged)
                QCOMPARE(VarToStr(value("select EventResult from events where EventItem=:I", {{"I", item}})), result);
        }
        QVERIFY(Messages::shown().isEmpty());
    }

    void addRegisters_data()
    {
        // The first key puts the operator in as broker. The second leaves the code to the moment
        // of saving, while without it the editor opens with a code already offered.
        QTest::addColumn<bool>("key8");
        QTest::addColumn<bool>("key9");
        QTest::newRow("keys on") << true << true;
        QTest::newRow("keys off") << false << false;
    }
    void addRegisters()
    {
        QFETCH(bool, key8);
        QFETCH(bool, key9);
        setKey(::Keys::LoginIsBroker, key8);
        setKey(::Keys::FullAutoCode, key9);
        // Shop 2 is chosen so that the stored ShopId can be told from the 1 used by the house
        // inserted in between.
        loginAs("zhangwei", {}, 2);
        THouseMgr m;
        m.OpenById(1);
        // Taken before the editor opens, as the script below uses this very code up for the
        // competing house.
        const QString next = nextFreeCode();
        QCOMPARE(m.LastCode(), QStringLiteral("FY00030"));
        const int before = count("select count(*) from house");
        QString title, code, broker, billman;
        QTime billTime;
        HouseInput in;
        // The opening values are read first, because fillHouse() moves through the boxes and
        // changes them.
        pushOk([&](QDialog* d) {
            title = d->windowTitle();
            code = textOf(d, "edtCode1");
            broker = textOf(d, "edtBroker1");
            billman = textOf(d, "edtBillman1");
            billTime = d->property("BillTime").toDateTime().time();
            fillHouse(d, in);
            // Somebody else registers a house meanwhile: the code is made at save time.
            Database().Execute("insert into house(Id, Code, IsRecycle, ShopId) values (900, :Code, 0, 1)",
                               {{"Code", next}});
        });
        QVERIFY(m.AddClick());
        QCOMPARE(title, QStringLiteral("登记"));
        // With automatic codes the box is empty; otherwise it offers the next code, which is about
        // to be taken by the competing house.
        QCOMPARE(code, key9 ? QString() : next);
        QCOMPARE(broker, key8 ? QStringLiteral("zhangwei") : QString());
        QCOMPARE(billman, QStringLiteral("zhangwei"));
        QCOMPARE(billTime, QTime(0, 0));
        // Two more: the house saved through the editor and the one the script inserted.
        QCOMPARE(count("select count(*) from house"), before + 2);
        // The competing house has Id 900, so this is the new one only if its Id was drawn later
        // and lies above; the next line confirms that against the manager's row.
        const int id = count("select max(Id) from house");
        QCOMPARE(m.IdFld->AsInteger(), id);
        // Made at save time, or offered and taken meanwhile: the next free code either way.
        const QString saved = QStringLiteral("FY%1").arg(next.mid(2).toInt() + 1, 5, 10, QLatin1Char('0'));
        // If the code offered was FY00031, the competing house holds it now, and 31 + 1 gives
        // FY00032.
        QCOMPARE(houseText(id, "Code"), saved);
        QCOMPARE(m.CodeFld->AsString(), saved);
        QCOMPARE(houseText(id, "HouseName"), in.name);
        QCOMPARE(houseText(id, "Seat"), in.seat);
        QCOMPARE(houseText(id, "LinkTel"), in.tel);
        QCOMPARE(houseText(id, "DoorNo"), in.doorNo);
        QCOMPARE(houseText(id, "[Note]"), in.note);
        QCOMPARE(houseText(id, "Broker"), key8 ? QStringLiteral("zhangwei") : QString());
        QCOMPARE(houseText(id, "Addor"), QStringLiteral("zhangwei"));
        QCOMPARE(houseText(id, "Billman"), QStringLiteral("zhangwei"));
        QCOMPARE(houseText(id, "DealType"), QStringLiteral("出售"));
        // The shop comes from the login and not from the editor.
        QCOMPARE(count("select ShopId from house where Id=:Id", {{"Id", id}}), 2);
        QCOMPARE(count("select abs(IsRecycle) from house where Id=:Id", {{"Id", id}}), 0);
        QCOMPARE(count("select Floor from house where Id=:Id", {{"Id", id}}), 6);
        QCOMPARE(VarToFloat(value("select BuildArea from house where Id=:Id", {{"Id", id}})), 88.5);
        QCOMPARE(VarToFloat(value("select Fund from house where Id=:Id", {{"Id", id}})), 120.0);
        QVERIFY(VarToDateTime(value("select AddTime from house where Id=:Id", {{"Id", id}})).isValid());
        // A new house writes no change log.
        QCOMPARE(count("select count(*) from housechanges where HouseId=:Id", {{"Id", id}}), 0);
        QCOMPARE(count("select count(*) from events"), 0);
    }

    // An owner's telephone already registered with the same property name
    // is asked about before the save, beside the address check; the other
    // house's contact shows only to whom may see it.
    void addWithARegisteredOwnerPhoneAsks_data()
    {
        // The last column tells whether the question may include the other house's contact. Right
        // 14 gives that for a house without a broker, but not in the second row, where somebody
        // brokers it.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<bool>("sameName");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("sees");
        QTest::newRow("no broker, right 14, yes") << ",0,,14,"
                                                  << "" << true << true << true;
        QTest::newRow("another broker, no") << ",0,,14,"
                                            << "x" << true << false << false;
        QTest::newRow("another property name: no question") << ",0,"
                                                            << "" << false << true << false;
    }
    void addWithARegisteredOwnerPhoneAsks()
    {
        QFETCH(QString, rights);
        QFETCH(QString, broker);
        QFETCH(bool, sameName);
        QFETCH(bool, yes);
        QFETCH(bool, sees);
        // Right 0 is in each row because registering needs it; without it AddClick() would stop
        // before the telephone is looked at.
        loginAs("op", rights);
        setOwners(2, broker, "x", 2);
        // The recycle box counts too.
        Database().Execute("update house set IsRecycle=1 where Id=2");
        const QString stored = houseText(2, "LinkTel");
        // A precondition of the test itself: the cuts below take 3, 4 and 4 digits and would
        // produce another number if the stored one had a different length.
        QCOMPARE(stored.size(), 11);
        HouseInput in;
        in.name = houseText(2, "HouseName") + (sameName ? QString() : QStringLiteral("二期"));
        // The stored number comes second, after an unrelated one, and is split by a space and a
        // dash. It is found only if each number in the box is looked up and the separators are
        // ignored.
        in.tel = QStringLiteral("13000000000 ") + stored.left(3) + " " + stored.mid(3, 4) + "-" + stored.mid(7);
        const int before = count("select count(*) from house");
        THouseMgr m;
        if (sameName)
            Messages::queueAnswer(yes);
        pushOk([&](QDialog* d) { fillHouse(d, in); });
        // Answering no returns to the editor instead of throwing the input away, so a second
        // script has to close it.
        if (!yes)
            pushCancel([&](QDialog* d) {
                QCOMPARE(textOf(d, "edtHouseName1"), in.name);
                QCOMPARE(d->property("LinkTel").toString(), in.tel);  // the box shows a mask
            });
        QCOMPARE(m.AddClick(), yes);
        QCOMPARE(count("select count(*) from house"), before + (yes ? 1 : 0));
        const int asked = sameName ? 1 : 0;
        QCOMPARE(Messages::shown().size(), asked);
        // The event is filed under house 2, the one already registered, not under the house being
        // added.
        QCOMPARE(events(QStringLiteral("重复房源提示"), 2), asked);
        if (!sameName)
            return;
        // The text names the broker, or the Addor when there is no broker; setOwners() stored "x"
        // as Addor for that case.
        QString expected = QStringLiteral("该房源业主电话已由 %1 (%2) 于 %3 登记为 %4,是否继续登记?")
                               .arg(
                                   broker.isEmpty() ? QStringLiteral("x") : broker, ShopNameOf(2),
                                   VarToDateTime(value("select BillTime from house where Id=2")).toString("yyyy-MM-dd"),
                                   houseText(2, "Code"));
        if (sees)
            expected += QStringLiteral("\r\n%1: %2, %3").arg(houseText(2, "Code"), houseText(2, "Linkman"), stored);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Confirm);
        QCOMPARE(Messages::lastText(), expected);
        // The log keeps the decision too, so a house registered in spite of the warning can be
        // told from one given up.
        QCOMPARE(VarToStr(value("select Description from events where EventItem=:I", {{"I", "重复房源提示"}})),
                 yes ? QStringLiteral("继续登记") : QStringLiteral("取消登记"));
    }

    void addWithoutRight()
    {
        // Right 4 allows changing houses but not registering them. The refusal is shown first and
        // then thrown as SilentAbort, so a caller must not go on as if AddClick() had just
        // returned false.
        loginAs("op", ",4,");
        THouseMgr m;
        QVERIFY_THROWS_EXCEPTION(SilentAbort, m.AddClick());
        QCOMPARE(Messages::lastText(), noRight(0));
    }

    void sameHouseWithEmptyBoxesIsRegisteredOnce()
    {
        // No seat, and the door number box left alone: the editor stores the
        // secret address as Null and the seat as ''.
        HouseInput in;
        in.name = QStringLiteral("空座苑");
        in.seat.clear();
        in.floor = QStringLiteral("3");
        in.doorNo = QString();
        const int before = count("select count(*) from house");
        THouseMgr m;
        m.OpenById(1);
        pushOk([&](QDialog* d) { fillHouse(d, in); });
        QVERIFY(m.AddClick());
        const QString code = m.CodeFld->AsString();
        QCOMPARE(count("select count(*) from house"), before + 1);
        // The same input once more. In SQL a comparison of Null with Null is not true, so a
        // duplicate check made of plain equalities would miss this pair; the refusal shows that an
        // unset door number counts as equal.
        pushOk([&](QDialog* d) { fillHouse(d, in); });
        pushCancel();
        QVERIFY(!m.AddClick());
        QCOMPARE(count("select count(*) from house"), before + 1);
        // The message names the code of the first house, which was read from the manager after its
        // save.
        QCOMPARE(Messages::lastText(),
                 info(QStringLiteral("已经存在相同的房源记录(物业名称,幢/座,层次,层次B及保密地址), 该房源编号为%1, "
                                     "请检查后再试一次.")
                          .arg(code)));
    }

    // The house list and a house's visits come newest first: a new row is
    // shown on top, where a reload would put it.
    void newRowsComeFirstInNewestFirstLists()
    {
        // Reads by row number through a const data set, so comparing the order doesn't move the
        // current row.
        const auto ids = [](const TDataSet* ds, const TField* id) {
            QList<int> out;
            for (int r = 0; r < ds->RecordCount(); ++r)
                out << id->ValueAt(r).toInt();
            return out;
        };
        // The expected order is read afresh from the database, which is what a reload of the list
        // would bring.
        const auto stored = [](const QString& sql) {
            QList<int> out;
            QSqlQuery q = Database().Select(sql);
            while (q.next())
                out << q.value(0).toInt();
            return out;
        };
        THouseMgr m;
        // Without criteria this lists the houses outside the recycle box. More than one is needed,
        // since in a list of one row first and last are the same.
        QVERIFY(m.Find(THouseCriteria{}) > 1);
        pushOk([](QDialog* d) { fillHouse(d, HouseInput{}); });
        QVERIFY(m.AddClick());
        // The saved house must also be the current row, not just be somewhere in the list.
        QCOMPARE(m.DataSet()->RecNo(), 0);
        QCOMPARE(ids(m.DataSet(), m.IdFld), stored("select Id from house where abs(IsRecycle)=0 order by Id desc"));

        Database().Execute("insert into housevisits(Id, HouseId, VizType, Billman) values (500, 1, '电话', 'sa')");
        m.OpenById(1);
        m.LoadDetails();  // the centre does so when the row changes
        // One visit from the delivered data and the one just inserted with Id 500; the visit added
        // below has to be placed above both.
        QCOMPARE(m.Visits->DataSet()->RecordCount(), 2);
        pushOk([](QDialog* d) {
            type(d, "cmbVizType1", "上门");
            type(d, "MmDetails1", "复看");
        });
        m.VisitAddClick();
        QCOMPARE(m.Visits->DataSet()->RecNo(), 0);
        QCOMPARE(m.Visits->DetailFld->AsString(), QStringLiteral("复看"));
        QCOMPARE(ids(m.Visits->DataSet(), m.Visits->IdFld),
                 stored("select Id from housevisits where HouseId=1 order by Id desc"));
    }

    // A house registered just now opens its lists without a read; they keep
    // their statements, so a visit added shows at once and a reload shows
    // what another workstation stored since.
    void newHouseListsOpenEmptyAndReadAsUsual()
    {
        THouseMgr m;
        pushOk([](QDialog* d) { fillHouse(d, HouseInput{}); });
        QVERIFY(m.AddClick());
        const int id = m.IdFld->AsInteger();
        // The element type is spelled out because the four members point to different classes, and
        // a plain braced list would give the compiler no common type.
        for (TRecordSet* list : std::initializer_list<TRecordSet*>{m.Visits, m.Deals, m.Changes, m.Images}) {
            QVERIFY(list->DataSet()->Active());
            QCOMPARE(list->DataSet()->RecordCount(), 0);
        }
        pushOk([](QDialog* d) {
            type(d, "cmbVizType1", "上门");
            type(d, "MmDetails1", "初访");
        });
        m.VisitAddClick();
        QCOMPARE(m.Visits->DataSet()->RecordCount(), 1);
        // The owner's Id comes from the house saved a moment ago, though the list was never read
        // for it.
        QCOMPARE(m.Visits->OwnerIdFld->AsInteger(), id);
        // Written past the manager, as another workstation would do it. Reopen() can find it only
        // if the list kept its statement with the new house's Id.
        Database().Execute("insert into deals(Id, HouseId, Billman) values (900, :Id, 'sa')", {{"Id", id}});
        m.Deals->Reopen();
        QCOMPARE(m.Deals->DataSet()->RecordCount(), 1);
        QCOMPARE(m.Deals->HouseIdFld->ValueAt(0).toInt(), id);
    }

    void addKeepsInputOnFailure_data()
    {
        // "control" either names the box that gets the bad text, starting with "edt", or is a word
        // that selects a set-up in the test. An empty one means a duplicate address. An empty
        // message stands for database wording that is not compared.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << ""
                                   << ""
                                   << info(
                                          "已经存在相同的房源记录(物业名称,幢/座,层次,层次B及保密地址), "
                                          "该房源编号为FY00001, 请检查后再试一次.");
        QTest::newRow("floor") << "edtFloor1"
                               << "五" << info("\"五\" 不是有效的整数.");
        QTest::newRow("area") << "edtBuildArea1"
                              << "八十" << info("\"八十\" 不是有效的数字.");
        // The thousands separator is refused and not dropped, so the user is told instead of
        // having a guessed price stored.
        QTest::newRow("price") << "edtPrice1"
                               << "8,000" << info("\"8,000\" 不是有效的数字.");
        QTest::newRow("database error") << "fail"
                                        << ""
                                        << "";
        // Pasted into a box: refused alike on both engines, the box keeps it.
        QTest::newRow("control character") << "edtNote1" << QStringLiteral("业主") + QChar(0) + QStringLiteral("急售")
                                           << info(TDatabase::ControlCharacterText("Note"));
        QTest::newRow("escape sequence") << "edtAddress1" << QStringLiteral("红星路\x1b[0m")
                                         << info(TDatabase::ControlCharacterText("Address"));
        QTest::newRow("code overflow on save") << "overflow"
                                               << "" << info("编号越界,请升级位数.");
        QTest::newRow("code longer than its column") << "long code"
                                                     << "" << info("编号越界,请升级位数.");
    }
    void addKeepsInputOnFailure()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, message);
        HouseInput in;
        if (control.isEmpty()) {  // the address of house 1
            in.name = "锦华苑";
            in.seat = "2栋";
            in.floor = "8";
            in.doorNo = "2单元803";
        }
        if (control == "fail")
            TestDb::FailOn("house", "insert");
        // Lifts the forced failure however the test ends. A check that fails returns at once, and
        // without the guard inserts into the house table would go on failing in later tests.
        const auto stop = qScopeGuard([&] {
            if (control == "fail")
                TestDb::StopFailing("house");
        });
        if (control == "overflow") {
            TOptions options;
            // The list holds the prefix and the number of digits, so codes run from "ZZ" with one
            // digit. With ZZ9 stored, the next would be 10, which doesn't fit.
            options.SetList(11, "ZZ\r\n1\r\n");
            options.SaveAll();
            Database().Execute("insert into house(Id, Code, IsRecycle, ShopId) values (900, 'ZZ9', 0, 1)");
        }
        if (control == "long code") {  // "FY" and 25 digits: 27 characters
            TOptions options;
            options.SetList(11, "FY\r\n25\r\n");
            options.SaveAll();
        }
        // Counted after the set-up, since the overflow case has already inserted a house of its
        // own.
        const int before = count("select count(*) from house");
        THouseMgr m;
        m.OpenById(1);
        pushOk([&](QDialog* d) {
            fillHouse(d, in);
            // Typed after fillHouse(), so the bad text replaces the good value and is the one
            // thing wrong with the input.
            if (control.startsWith("edt"))
                type(d, control, text);
        });
        pushCancel([&](QDialog* d) {
            // Back with everything typed, the confidential values included.
            QCOMPARE(textOf(d, "edtHouseName1"), in.name);
            QCOMPARE(textOf(d, "edtSeat1"), in.seat);
            // The box displays a mask while the dialog's property holds the real value. Checking
            // both proves that the reopened editor didn't take the mask for the telephone number.
            QCOMPARE(textOf(d, "edtLinkTel1"), TvEditorFrm::kMask);
            QCOMPARE(d->property("LinkTel").toString(), in.tel);
            QCOMPARE(d->property("DoorNo").toString(), in.doorNo);
            if (control.startsWith("edt"))
                QCOMPARE(textOf(d, control), text);
        });
        QVERIFY(!m.AddClick());
        QCOMPARE(count("select count(*) from house"), before);
        // The failed row must not linger: the list has its one house again, is out of insert mode
        // and stands on house 1 as before.
        QCOMPARE(m.DataSet()->RecordCount(), 1);
        QCOMPARE(m.DataSet()->state(), TDataSet::dsBrowse);
        QCOMPARE(m.IdFld->AsInteger(), 1);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        if (message.isEmpty())
            QVERIFY(Messages::lastText().size() > 3);  // the database's own words
        else
            QCOMPARE(Messages::lastText(), message);
    }

    void codeOverflowBeforeTheEditor()
    {
        // Without automatic codes the code is needed to open the editor, so the overflow ends
        // AddClick() at once. In the overflow case of addKeepsInputOnFailure the code is made at
        // save time and the editor does open.
        setKey(::Keys::FullAutoCode, false);
        TOptions options;
        options.SetList(11, "ZZ\r\n1\r\n");
        options.SaveAll();
        Database().Execute("insert into house(Id, Code, IsRecycle, ShopId) values (900, 'ZZ9', 0, 1)");
        THouseMgr m;
        QVERIFY(!m.AddClick());  // no editor opens
        QCOMPARE(Messages::lastText(), info("编号越界,请升级位数."));
    }

    void copyPrefills_data()
    {
        QTest::addColumn<bool>("key9");
        QTest::newRow("full auto") << true;
        QTest::newRow("manual codes") << false;
    }
    void copyPrefills()
    {
        // Unlike a new house, a copy shows a code with either key setting. The setting matters
        // when the box is emptied: then no code is made, and the house is stored without one.
        QFETCH(bool, key9);
        setKey(::Keys::FullAutoCode, key9);
        loginAs("lina");
        THouseMgr m;
        m.OpenById(1);
        QString code;
        QStringList cleared;
        QString name, broker, price;
        pushOk([&](QDialog* d) {
            code = textOf(d, "edtCode1");
            // Read as properties because some of the boxes would show just a mask. These values
            // belong to one owner and one door, so a copy must not carry them over.
            for (const char* p : {"DoorNo", "Linkman", "LinkTel", "LinkNote", "PropNo", "Door"})
                cleared << d->property(p).toString();
            name = textOf(d, "edtHouseName1");
            broker = textOf(d, "edtBroker1");
            price = textOf(d, "edtFund1");
            type(d, "edtLinkTel1", "13900000000");
            if (!key9)
                type(d, "edtCode1", "");  // stored empty: no code is made on save
            type(d, "edtHouseName1", name);
        });
        QVERIFY(m.CopyClick());
        QCOMPARE(code, QStringLiteral("FY00031"));
        // Six empty texts, one for each name in the loop above; a name added there needs a higher
        // number here.
        QCOMPARE(cleared, QStringList(6, QString()));
        QCOMPARE(name, QStringLiteral("锦华苑"));
        QCOMPARE(broker, QStringLiteral("lina"));
        QCOMPARE(price, QStringLiteral("158"));
        const int id = m.IdFld->AsInteger();
        QVERIFY(id > 30);
        QCOMPARE(houseText(id, "Code"), key9 ? QStringLiteral("FY00031") : QString());
        QCOMPARE(houseText(id, "HouseName"), QStringLiteral("锦华苑"));
        QCOMPARE(houseText(id, "Direction"), QStringLiteral("南"));
        QCOMPARE(houseText(id, "DoorNo"), QString());
        QCOMPARE(houseText(id, "Billman"), QStringLiteral("lina"));
        QCOMPARE(houseText(id, "LinkTel"), QStringLiteral("13900000000"));
    }

    void editWritesTheChangeList()
    {
        loginAs("zhangwei", {}, 1);  // the broker of house 1
        // A unit price that differs from the typed one only past its sixth digit.
        Database().ExecSQL("update house set Price=14567.89 where Id=1");
        THouseMgr m;
        m.OpenById(1);
        QString title;
        const QString name = QStringLiteral("锦华苑'%_\\二期");
        pushOk([&](QDialog* d) {
            title = d->windowTitle();
            // An address that is set opens masked. It isn't touched in this test, and the expected
            // list below has no line for it.
            QCOMPARE(textOf(d, "edtDoorNo1"), TvEditorFrm::kMask);
            type(d, "edtHouseName1", name);
            type(d, "edtFloor1", "9");
            type(d, "edtBuildArea1", "110");
            type(d, "edtFund1", "160.5");
            type(d, "edtPrice1", "14567.91");
            type(d, "edtLinkTel1", "13800001038");
            type(d, "edtHouseName1", name);
        });
        QVERIFY(m.EditClick());
        QCOMPARE(title, QStringLiteral("修改"));
        // The lines follow the manager's own order of fields: the telephone was typed after the
        // prices but comes first. Numbers appear without trailing zeros, and the boxes left alone
        // don't appear.
        const QString list = QStringLiteral(
                                 "联系电话: \"13800001037\" → \"13800001038\"\r\n"
                                 "物业名称: \"锦华苑\" → \"%1\"\r\n"
                                 "层次: \"8\" → \"9\"\r\n"
                                 "建筑面积: \"108.5\" → \"110\"\r\n"
                                 "单价(元): \"14567.89\" → \"14567.91\"\r\n"
                                 "售价(万元): \"158\" → \"160.5\"\r\n")
                                 .arg(name);
        QCOMPARE(houseText(1, "HouseName"), name);
        QCOMPARE(count("select Floor from house where Id=1"), 9);
        QCOMPARE(m.HouseNameFld->AsString(), name);
        QCOMPARE(VarToStr(value("select ChangeDetails from housechanges where HouseId=1")), list);
        QCOMPARE(VarToStr(value("select Changer from housechanges where HouseId=1")), QStringLiteral("zhangwei"));
        QCOMPARE(events("修改房源", 1), 1);
        QCOMPARE(VarToStr(value("select EventResult from events where ReferHouseId=1")),
                 QStringLiteral("成功! 该房源ID是1, 编号是FY00001."));
        // The operation log repeats the change list word for word, so the two records of one save
        // can't disagree.
        QCOMPARE(VarToStr(value("select Description from events where ReferHouseId=1")), list);
        // The details follow the save.
        QCOMPARE(m.Changes->DataSet()->RecordCount(), 1);
        QCOMPARE(m.Changes->ChangeDetailsFld->AsString(), list);
        // The edited name is found as typed.
        pushOk([&](QDialog* d) { type(d, "edtHouseName1", "'%_\\"); });
        QVERIFY(m.OpenFinder("全部"));
        QCOMPARE(m.DataSet()->RecordCount(), 1);
        QCOMPARE(m.IdFld->AsInteger(), 1);
    }

    void everyTextBoxStoredAsTyped()
    {
        THouseMgr m;
        m.OpenById(1);
        const QString typed = QStringLiteral("甲'%_\\;--\"");
        QHash<QString, QString> expected;
        pushOk([&](QDialog* d) {
            // Goes through the manager's own list of properties, so a text field added there is
            // covered here without another line.
            for (const QString& p : THouseMgr::EditorProperties) {
                const TField* f = m.DataSet()->FieldByName(p);
                // The rent group is off for a house for sale; Billman and Broker are given.
                if ((f->Kind() != TFieldKind::WideString && f->Kind() != TFieldKind::Memo) || p == "DealType" ||
                    p.startsWith("Rent") || p == "Billman" || p == "Broker")
                    continue;
                QWidget* box = nullptr;
                // A box is called by its prefix, the property and "1". The prefix depends on the
                // kind of control, so the three are tried in turn and the first hit is kept.
                for (const char* prefix : {"edt", "cmb", "Mm"})
                    if (!box)
                        box = d->findChild<QWidget*>(QLatin1String(prefix) + p + "1");
                QVERIFY2(box, qPrintable(p));
                // Cut to the column's length, so that the comparison is with what can be stored; a
                // size of 0 means no limit. With a size of 5 the nine characters shrink to the
                // first five.
                const QString text = f->Size() > 0 ? typed.left(f->Size()) : typed;
                type(d, box->objectName(), text);
                expected.insert(p, text);
            }
            // Moves the focus away from whichever box came last, so that its text is taken over
            // too. The name is typed again with the same value and changes nothing.
            type(d, "edtHouseName1", expected.value("HouseName"));
        });
        QVERIFY(m.EditClick());
        // Guards the loop itself: if fields were skipped, say after a change of their kind, the
        // comparisons below would still pass with fewer of them. Adjust the number when a text
        // property is added or removed.
        QCOMPARE(expected.size(), 41);
        // houseText() puts the column into the statement as it is, so the property name must first
        // be turned into the form SQL accepts.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(houseText(1, TRecordSet::SqlName(it.key())), it.value());
        // And found as typed, wildcards taken literally.
        pushOk([&](QDialog* d) {
            type(d, "edtAddress1", typed);
            type(d, "edtNote1", typed);
            type(d, "edtLinkman1", expected.value("Linkman"));
        });
        QVERIFY(m.OpenFinder("全部"));
        QCOMPARE(m.DataSet()->RecordCount(), 1);
        QCOMPARE(m.IdFld->AsInteger(), 1);
    }

    void concurrentEditAsksBeforeOverwriting_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("cancel keeps the editor") << false;
        QTest::newRow("ok overwrites") << true;
    }

    void concurrentEditAsksBeforeOverwriting()
    {
        // The other save lands after the editor has read the house and before OK is pressed, so
        // the editor works from an outdated row. One data row declines to overwrite, the other
        // agrees.
        QFETCH(bool, overwrite);
        loginAs("zhangwei", {}, 1);  // the broker of house 1
        THouseMgr m;
        m.OpenById(1);
        const QString mine = QStringLiteral("锦华苑东区");
        const QString theirs = QStringLiteral("锦华苑西区");
        pushOk([&](QDialog* d) {
            type(d, "edtHouseName1", mine);
            // Meanwhile another workstation saves the same house.
            TestDb::WriteElsewhere("wangfang", "house", 1, "HouseName", theirs, "FY00001");
        });
        // Declining keeps the editor open with the user's own text, so a second dialog script is
        // needed for that case alone.
        if (!overwrite)
            pushCancel([&](QDialog* d) { QCOMPARE(textOf(d, "edtHouseName1"), mine); });
        Messages::queueAnswer(overwrite);
        QCOMPARE(m.EditClick(), overwrite);

        // The time is read back from the journal, because the question must give the moment of the
        // other save and not that of this one.
        const QDateTime when = VarToDateTime(
            value("select max(ChangeTime) from changejournal where RowId=1 and Changer='wangfang'"));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmAction);
        QVERIFY2(
            Messages::shown().first().text.contains(
                QStringLiteral("该记录已被 wangfang 于 %1 修改,是否覆盖?").arg(when.toString("yyyy-MM-dd HH:mm:ss"))),
            qPrintable(Messages::shown().first().text));
        // Declining must leave the other workstation's name in the table; agreeing replaces it.
        QCOMPARE(houseText(1, "HouseName"), overwrite ? mine : theirs);
        QCOMPARE(m.DataSet()->state(), TDataSet::dsBrowse);
    }

    void ownEarlierSaveIsNoConflict()
    {
        loginAs("zhangwei", {}, 1);
        THouseMgr m;
        m.OpenById(1);
        // The second pass edits the row the first one saved, through the same manager. The
        // conflict check must therefore measure from the manager's latest save, not from the time
        // the house was opened.
        for (const QString& name : {QStringLiteral("锦华苑一期"), QStringLiteral("锦华苑二期")}) {
            pushOk([&](QDialog* d) { type(d, "edtHouseName1", name); });
            QVERIFY(m.EditClick());
            QCOMPARE(houseText(1, "HouseName"), name);
        }
        QVERIFY(Messages::shown().isEmpty());
    }

    void editUnchangedWritesNoLog()
    {
        THouseMgr m;
        m.OpenById(3);  // a house for sale and rent: both price groups come back
        // OK without touching a box. Values that changed merely by passing through the editor,
        // such as a reformatted number, would show up as a log entry.
        pushOk();
        QVERIFY(m.EditClick());
        QVERIFY(Messages::shown().isEmpty());  // its own address is no duplicate
        // This one entry is part of the delivered data; a second would come from the save.
        QCOMPARE(count("select count(*) from housechanges where HouseId=3"), 1);
        QCOMPARE(count("select count(*) from events"), 0);
        QCOMPARE(VarToFloat(value("select RentFund from house where Id=3")), 3200.0);
        QCOMPARE(houseText(3, "RentBasePrice"), QStringLiteral("3000元"));
    }

    void editFailureKeepsTheRow_data()
    {
        // "table" is the one made to fail, or empty when the input itself is wrong. The message is
        // compared only where it doesn't come from the database.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("message");
        QTest::newRow("house update fails") << "house"
                                            << "8"
                                            << "";
        // The house is changed before or along with its log. When the log can't be written the
        // house must show its old values as well, so the two writes stand or fall together.
        QTest::newRow("change log fails") << "housechanges"
                                          << "8"
                                          << "";
        QTest::newRow("non-numeric floor") << ""
                                           << "五" << info("\"五\" 不是有效的整数.");
    }
    void editFailureKeepsTheRow()
    {
        QFETCH(QString, table);
        QFETCH(QString, floor);
        QFETCH(QString, message);
        THouseMgr m;
        m.OpenById(1);
        // Saving an edit updates the house but inserts into the change log, so the failure must be
        // set on the matching kind of statement.
        if (!table.isEmpty())
            TestDb::FailOn(table, table == "house" ? "update" : "insert");
        pushOk([&](QDialog* d) {
            type(d, "edtFloor1", floor);
            type(d, "edtHouseName1", "新名字");
        });
        pushCancel([&](QDialog* d) {
            QCOMPARE(textOf(d, "edtHouseName1"), QStringLiteral("新名字"));
            QCOMPARE(textOf(d, "edtFloor1"), floor);
        });
        QVERIFY(!m.EditClick());
        if (!table.isEmpty())
            TestDb::StopFailing(table);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        if (!message.isEmpty())
            QCOMPARE(Messages::lastText(), message);
        // Both sides are checked: the table, and below it the manager's own row, which must not go
        // on showing a name that was never stored.
        QCOMPARE(count("select Floor from house where Id=1"), 8);
        QCOMPARE(houseText(1, "HouseName"), QStringLiteral("锦华苑"));
        QCOMPARE(m.HouseNameFld->AsString(), QStringLiteral("锦华苑"));
        QCOMPARE(m.DataSet()->state(), TDataSet::dsBrowse);
        QCOMPARE(count("select count(*) from housechanges where HouseId=1"), 0);
        // The open list of changes is checked beside the table, since a row could have stayed
        // there after the failed save.
        QCOMPARE(m.Changes->DataSet()->RecordCount(), 0);
        QCOMPARE(count("select count(*) from events"), 0);
    }

    void editDuplicateReopens()
    {
        THouseMgr m;
        m.OpenById(2);
        // Gives house 2 the property name, seat, floor and door number of house 1. The name is
        // typed again at the end to take the focus out of the door number box.
        pushOk([](QDialog* d) {
            type(d, "edtHouseName1", "锦华苑");
            type(d, "edtSeat1", "2栋");
            type(d, "edtFloor1", "8");
            type(d, "edtDoorNo1", "2单元803");
            type(d, "edtHouseName1", "锦华苑");
        });
        pushCancel();
        QVERIFY(!m.EditClick());
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().contains("该房源编号为FY00001"));
        QCOMPARE(houseText(2, "HouseName"), QStringLiteral("望江名居"));
    }

    void recycleRestoreAndDrop()
    {
        THouseMgr m;
        m.OpenById(1);
        // First the question is declined, which must change nothing; the same click with a yes
        // then moves the house.
        Messages::queueAnswer(false);
        m.PutinRecycleClick();
        QCOMPARE(count("select IsRecycle from house where Id=1"), 0);
        Messages::queueAnswer(true);
        m.PutinRecycleClick();
        QCOMPARE(count("select IsRecycle from house where Id=1"), 1);
        QVERIFY(!m.DataSet()->Locate("Id", 1));  // it left the list

        // The same click works both ways: in the normal list it puts a house into the recycle box,
        // in this list it takes it out.
        m.OpenRecycled();
        QVERIFY(m.DataSet()->Locate("Id", 1));
        // Drops the earlier question, so that the check below sees just what restoring shows.
        Messages::clearShown();
        m.PutinRecycleClick();  // restoring asks nothing
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(count("select IsRecycle from house where Id=1"), 0);

        // Gives the house rows in tables that might have none for it; otherwise the final counts
        // of 0 would prove nothing there.
        Database().Execute("insert into houseattention(LoginId, HouseId) values ('sa', 1)");
        Database().Execute("insert into housechanges(Id, HouseId, Changer) values (99, 1, 'sa')");
        Database().Execute("insert into deals(Id, HouseId, Billman) values (99, 1, 'sa')");
        m.OpenById(1);
        Messages::queueAnswer(false);
        m.DropClick();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 FY00001号房源, 这将永久删除, 您确定 吗?\t\t"));
        QCOMPARE(count("select count(*) from house where Id=1"), 1);
        Messages::queueAnswer(true);
        m.DropClick();
        QCOMPARE(count("select count(*) from house where Id=1"), 0);
        // Deleting for good must take the dependent rows along, or they would point at a house
        // that no longer exists.
        for (const char* t : {"housevisits", "deals", "housechanges", "houseattention", "houseimages"})
            QCOMPARE(count(QStringLiteral("select count(*) from %1 where HouseId=1").arg(t)), 0);
    }

    void visitRules_data()
    {
        // Adding depends on brokering the house, changing and deleting on having written the
        // visit; right 4 opens adding and editing. The refused rows set the opposite flag, so a
        // rule that looked at the wrong one would let them through.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("broker");  // the operator brokers the house
        QTest::addColumn<bool>("author");  // the operator wrote the visit
        QTest::addColumn<QString>("message");
        const QString notOwnerEdit = info("您不是该记录的所有者,不能进行修改操作.");
        const QString notOwner = info("您不是该记录的所有者,不能进行该项操作.");
        QTest::newRow("add as broker") << "add"
                                       << "" << true << false << "";
        QTest::newRow("add with right 4") << "add"
                                          << ",4," << false << false << "";
        QTest::newRow("add refused") << "add"
                                     << "" << false << true << noRight(4);
        QTest::newRow("edit own") << "edit"
                                  << "" << false << true << "";
        QTest::newRow("edit with right 4") << "edit"
                                           << ",4," << false << false << "";
        // The broker of the house is refused on a visit somebody else wrote, and the wording
        // differs from the one for deleting.
        QTest::newRow("edit refused") << "edit"
                                      << "" << true << false << notOwnerEdit;
        QTest::newRow("delete own") << "delete"
                                    << "" << false << true << "";
        QTest::newRow("delete refused") << "delete"
                                        << "" << true << false << notOwner;
        QTest::newRow("edit as sa") << "edit"
                                    << "sa" << false << false << "";
    }
    void visitRules()
    {
        QFETCH(QString, command);
        QFETCH(QString, rights);
        QFETCH(bool, broker);
        QFETCH(bool, author);
        QFETCH(QString, message);
        const QString login = rights == "sa" ? "sa" : "op";
        loginAs(login, rights == "sa" ? QString() : rights);
        // The Addor stays "x", so this way to a permission is closed and the broker flag alone
        // decides.
        setOwners(1, broker ? login : "x", "x", 1);
        Database().Execute("update housevisits set Billman=:B where Id=1", {{"B", author ? login : "x"}});
        THouseMgr m;
        m.OpenById(1);
        QCOMPARE(m.Visits->DataSet()->RecordCount(), 1);
        const bool allowed = message.isEmpty();
        const QString details = QStringLiteral("看房'; drop table house;-- 满意");
        // Deleting has a question but no editor, and a refusal has neither, so only an allowed add
        // or edit gets a script.
        if (allowed && command != "delete")
            pushOk([&](QDialog* d) {
                if (command == "add")
                    QCOMPARE(textOf(d, "MmDetails1"), QString());  // opens empty
                else
                    QVERIFY(textOf(d, "MmDetails1").startsWith("带周先生看房"));
                type(d, "cmbVizType1", "电话");
                type(d, "cmbHandman1", "lina");
                type(d, "MmDetails1", details);
            });
        if (command == "delete")
            Messages::queueAnswer(true);
        // A refused add ends in SilentAbort, while a refused edit or delete shows its message and
        // returns normally. Callers have to be ready for both.
        if (command == "add" && !allowed)
            QVERIFY_THROWS_EXCEPTION(SilentAbort, m.VisitAddClick());
        else if (command == "add")
            m.VisitAddClick();
        else if (command == "edit")
            m.VisitEditClick();
        else
            m.VisitDeleteClick();
        const int visits = count("select count(*) from housevisits where HouseId=1");
        if (!allowed) {
            QCOMPARE(Messages::lastText(), message);
            QCOMPARE(visits, 1);
            return;
        }
        if (command == "delete") {
            QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 该记录 吗?\t\t"));
            QCOMPARE(visits, 0);
            return;
        }
        QCOMPARE(visits, command == "add" ? 2 : 1);
        // After an add this is the new visit, after an edit the only one, so the checks below
        // serve both commands.
        const int id = count("select max(Id) from housevisits where HouseId=1");
        QCOMPARE(VarToStr(value("select Details from housevisits where Id=:Id", {{"Id", id}})), details);
        QCOMPARE(VarToStr(value("select Handman from housevisits where Id=:Id", {{"Id", id}})), QStringLiteral("lina"));
        // Editing with right 4 or as "sa" doesn't take the visit over: a visit written by "x"
        // still belongs to "x" afterwards.
        QCOMPARE(VarToStr(value("select Billman from housevisits where Id=:Id", {{"Id", id}})),
                 command == "add" || author ? login : QStringLiteral("x"));
    }

    void visitEditFailureIsAPlainMessage()
    {
        THouseMgr m;
        m.OpenById(1);
        // A failed update brings the visit editor back with its text. The message is of the plain
        // kind here, whereas the house editor reports a failed save with the information kind.
        TestDb::FailOn("housevisits", "update");
        pushOk([](QDialog* d) { type(d, "MmDetails1", "改过"); });
        pushCancel([](QDialog* d) { QCOMPARE(textOf(d, "MmDetails1"), QStringLiteral("改过")); });
        m.VisitEditClick();
        TestDb::StopFailing("housevisits");
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Plain);
        QVERIFY(VarToStr(value("select Details from housevisits where Id=1")).startsWith("带周先生看房"));
    }

    void dealRules_data()
    {
        // One flag serves two rules: for "add" it makes the operator the broker, for the others
        // the writer of the deal.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("mine");  // the operator brokers the house / wrote the deal
        QTest::addColumn<bool>("allowed");
        QTest::newRow("add as broker") << "add"
                                       << "" << true << true;
        QTest::newRow("add with right 4") << "add"
                                          << ",4," << false << true;
        QTest::newRow("add refused") << "add"
                                     << "" << false << false;
        QTest::newRow("edit own") << "edit"
                                  << "" << true << true;
        QTest::newRow("edit with right 4") << "edit"
                                           << ",4," << false << true;
        QTest::newRow("edit refused") << "edit"
                                      << ",0," << false << false;
        QTest::newRow("delete own") << "delete"
                                    << "" << true << true;
        QTest::newRow("delete refused") << "delete"
                                        << "" << false << false;
        QTest::newRow("delete as sa") << "delete"
                                      << "sa" << false << true;
    }
    void dealRules()
    {
        QFETCH(QString, command);
        QFETCH(QString, rights);
        QFETCH(bool, mine);
        QFETCH(bool, allowed);
        rights == "sa" ? loginAs("sa") : loginAs("op", rights);
        // For editing and deleting the broker stays "x" even when the deal is the operator's, so
        // the permission must come from having written it.
        setOwners(7, command == "add" && mine ? "op" : "x", "x", 1);
        Database().Execute("update deals set Billman=:B where HouseId=7", {{"B", mine ? "op" : "x"}});
        THouseMgr m;
        m.OpenById(7);
        QCOMPARE(m.Deals->DataSet()->RecordCount(), 1);
        const QString client = QStringLiteral("赵'女士%");
        QString houseCode;
        if (allowed && command != "delete")
            pushOk([&](QDialog* d) {
                houseCode = textOf(d, "edtHouseCode1");
                type(d, "edtClientName1", client);
                type(d, "edtClientTel1", "13700000000");
                type(d, "memContent1", "成交价120万");
            });
        if (command == "delete")
            Messages::queueAnswer(true);
        // Wrapped up so that the refused case can hand the whole choice to the exception check and
        // the allowed case can call it plainly.
        auto run = [&] {
            if (command == "add")
                m.DealAddClick();
            else if (command == "edit")
                m.DealEditClick();
            else
                m.DealDeleteClick();
        };
        const int before = count("select count(*) from deals where HouseId=7");
        if (!allowed) {
            // Unlike with visits, each refused command on a deal throws, and each one names right
            // 4.
            QVERIFY_THROWS_EXCEPTION(SilentAbort, run());
            QCOMPARE(Messages::lastText(), noRight(4));
            QCOMPARE(count("select count(*) from deals where HouseId=7"), before);
            return;
        }
        run();
        if (command == "delete") {
            QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 该成交记录 吗?\t\t"));
            QCOMPARE(count("select count(*) from deals where HouseId=7"), 0);
            return;
        }
        // The deal editor opens with the code of the house it belongs to, read here before
        // anything was typed.
        QCOMPARE(houseCode, QStringLiteral("FY00007"));
        QCOMPARE(count("select count(*) from deals where HouseId=7"), command == "add" ? 2 : 1);
        const int id = count("select max(Id) from deals where HouseId=7");
        QCOMPARE(VarToStr(value("select ClientName from deals where Id=:Id", {{"Id", id}})), client);
        QCOMPARE(VarToStr(value("select Content from deals where Id=:Id", {{"Id", id}})),
                 QStringLiteral("成交价120万"));
        // As with visits, editing somebody else's deal leaves its writer in place; a new deal gets
        // the operator.
        QCOMPARE(VarToStr(value("select Billman from deals where Id=:Id", {{"Id", id}})),
                 command == "add" || mine ? QStringLiteral("op") : QStringLiteral("x"));
        QCOMPARE(count("select HouseId from deals where Id=:Id", {{"Id", id}}), 7);
    }

    void changeNotesOnlyByTheChanger_data()
    {
        // The rule goes by the person alone: "sa", who passes the other checks in these tests, is
        // refused here too.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the changer") << "zhangwei" << true;
        QTest::newRow("somebody else, even sa") << "sa" << false;
    }
    void changeNotesOnlyByTheChanger()
    {
        QFETCH(QString, login);
        QFETCH(bool, allowed);
        loginAs(login);
        THouseMgr m;
        m.OpenById(3);
        QCOMPARE(m.Changes->DataSet()->RecordCount(), 1);
        const QString before = VarToStr(value("select Notes from housechanges where HouseId=3"));
        // Scripted either way: a refusal must not even open the editor.
        pushOk([](QDialog* d) { type(d, "Memo1", "业主'确认%"); });
        m.ChangeNotesUpdateClick();
        const QString notes = VarToStr(value("select Notes from housechanges where HouseId=3"));
        if (allowed) {
            QCOMPARE(notes, QStringLiteral("业主'确认%"));
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(notes, before);
            // The script still waiting is the proof that no editor opened. It is removed at once,
            // or cleanup() would report it as a dialog that failed to appear.
            QCOMPARE(ModalHook::pending(), 1);
            ModalHook::clear();
            QCOMPARE(Messages::lastText(), info("只有修改人才有权限备注"));
        }
    }

    void watchMarks()
    {
        loginAs("lina");
        THouseMgr m;
        m.OpenById(4);
        // Starts as true although false is expected, so the check below also proves that the
        // script ran and read the button.
        bool shownAs = true;
        pushOk([&](QDialog* d) {
            shownAs = child<QRadioButton>(d, "RadioButton1")->isChecked();
            child<QRadioButton>(d, "RadioButton1")->setChecked(true);
        });
        m.AttentionEditorClick();
        QVERIFY(!shownAs);
        QCOMPARE(count("select count(*) from houseattention where LoginId='lina' and HouseId=4"), 1);
        m.OpenByAttentionClick();
        // The list shows the marks of the login alone, so the expected number is counted for that
        // login.
        QCOMPARE(m.DataSet()->RecordCount(), count("select count(*) from houseattention where LoginId='lina'"));
        // Not just a check: it makes house 4 the current row, which the next click on the mark
        // editor works on.
        QVERIFY(m.DataSet()->Locate("Id", 4));
        pushOk([&](QDialog* d) {
            shownAs = child<QRadioButton>(d, "RadioButton1")->isChecked();
            child<QRadioButton>(d, "RadioButton2")->setChecked(true);
        });
        m.AttentionEditorClick();
        QVERIFY(shownAs);
        QCOMPARE(count("select count(*) from houseattention where LoginId='lina' and HouseId=4"), 0);
    }

    void contactCards()
    {
        Database().Execute("update house set Billman='wangfang', Broker='lina' where Id=2");
        THouseMgr m;
        QStringList names;
        // Two equal scripts, one for each card. They add to the same list, so the order of the
        // names shows which click opened which card.
        for (int i = 0; i < 2; ++i)
            ModalHook::push([&](QDialog* d) {
                names << textOf(d, "Edit1");
                ModalHook::clickButton(d, "Button1");
            });
        m.Query("select * from house where Id=2");
        m.ShowAddmanClick();
        m.ShowBrokermanClick();
        // The first card follows Billman and the second Broker, and they show people's names
        // instead of the logins stored in the house.
        QCOMPARE(names, (QStringList{"王芳", "李娜"}));
    }

    void finder_data()
    {
        QTest::addColumn<QString>("dealType");
        QTest::addColumn<QStringList>("inputs");  // control=text, ticked check boxes by name
        QTest::addColumn<QString>("ids");         // the houses found, in Id order
        // An empty box and "不限" both mean no condition, also in boxes that otherwise take a
        // number.
        QTest::newRow("nothing given") << "全部"
                                       << QStringList{"cmbDistrict1=不限", "cmbRoomQty1=不限", "cmbFloor1=不限",
                                                      "cmbFundBgn1=", "edtHouseName1=不限"}
                                       << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28";
        // House 8 is put on floor -1 and house 12 on -3 for these rows. With a lower limit of -1
        // house 12 drops out; the next row has no lower limit and finds it again.
        QTest::newRow("floors -1 to 3") << "全部" << QStringList{"cmbFloor1=-1", "cmbFloorCount1=3"} << "8,20,26";
        QTest::newRow("up to floor 3") << "全部" << QStringList{"cmbFloorCount1=3"} << "8,12,20,26";
        QTest::newRow("for rent, 1 room") << "出租" << QStringList{"cmbRoomQty1=1"} << "3,15";
        QTest::newRow("follow-up person") << "全部" << QStringList{"cmbVizman1=zhangwei"} << "1,3,6,10,18";
        QTest::newRow("district and price") << "出售" << QStringList{"cmbDistrict1=锦江区", "cmbFundBgn1=100"} << "1,2";
        QTest::newRow("settling, shop 2")
            << "全部" << QStringList{"cbCanSettle1", "cmbShop1=武侯分店"} << "13,14,15,16,17";
    }
    void finder()
    {
        QFETCH(QString, dealType);
        QFETCH(QStringList, inputs);
        QFETCH(QString, ids);
        Database().Execute("update house set Floor=-1 where Id=8");
        Database().Execute("update house set Floor=-3 where Id=12");
        THouseMgr m;
        // Created before the search, because a spy records just the signals sent while it exists.
        QSignalSpy scrolled(&m, &THouseMgr::AfterScroll);
        pushOk([&](QDialog* d) {
            for (const QString& in : inputs) {
                // The part before the first "=" is the control; everything after it is the text,
                // which may contain further signs of that kind. An entry without one names a box
                // to tick.
                const QString name = in.section('=', 0, 0);
                if (!in.contains('='))
                    child<QCheckBox>(d, name)->setChecked(true);
                else if (name == "cmbShop1")
                    child<QComboBox>(d, name)->setCurrentText(in.section('=', 1));
                else
                    type(d, name, in.section('=', 1));
            }
        });
        QVERIFY(m.OpenFinder(dealType));
        QList<int> found;
        for (m.DataSet()->First(); !m.DataSet()->Eof(); m.DataSet()->Next())
            found << m.IdFld->AsInteger();
        // The list runs from the newest house down, while the expected Ids are written upwards.
        std::sort(found.begin(), found.end());
        QStringList texts;
        for (const int id : found)
            texts << QString::number(id);
        QCOMPARE(texts.join(','), ids);
        QVERIFY(scrolled.count() > 0);
        // The signal carries the manager that sent it, so a receiver connected to several can tell
        // them apart.
        QCOMPARE(scrolled.first().first().value<QObject*>(), &m);
    }

    void finderBadNumberStopsTheFind()
    {
        THouseMgr m;
        m.OpenById(1);
        // One script is enough: a bad number shows its message and ends the search without
        // reopening the finder, unlike the house editor.
        pushOk([](QDialog* d) { type(d, "cmbFloor1", "三楼"); });
        QVERIFY(!m.OpenFinder("全部"));
        QCOMPARE(Messages::lastText(), info("\"三楼\" 不是有效的整数."));
        // The search was given up before the list was touched, so the house opened earlier is
        // still there.
        QCOMPARE(m.DataSet()->RecordCount(), 1);
        pushCancel();
        QVERIFY(!m.OpenFinder("全部"));
    }

    void pictureClickOpensTheImageManager()
    {
        THouseMgr m;
        m.OpenById(1);
        QString opened;
        // Scripted by hand because this window is merely identified and then closed with reject(),
        // without pressing a button by name.
        ModalHook::push([&](QDialog* d) {
            opened = d->objectName();
            d->reject();
        });
        m.PictureClick();
        QCOMPARE(opened, QStringLiteral("TImgMgrFrm"));
        m.OpenById(99999);  // an empty list opens nothing
        // No script is queued, so a dialog opening now would raise this counter; comparing it
        // before and after shows that none did.
        const int unscripted = ModalHook::unscripted();
        m.PictureClick();
        QCOMPARE(ModalHook::unscripted(), unscripted);
    }

    void detailsAndDecoration()
    {
        THouseMgr m;
        m.OpenById(3);
        // The four lists have different classes, so the pairs hold them as the common base.
        // Opening the house has filled them without a call to LoadDetails().
        for (auto [set, table] : {std::pair<TRecordSet*, const char*>{m.Visits, "housevisits"},
                                  {m.Deals, "deals"},
                                  {m.Changes, "housechanges"},
                                  {m.Images, "houseimages"}})
            QCOMPARE(set->DataSet()->RecordCount(),
                     count(QStringLiteral("select count(*) from %1 where HouseId=3").arg(table)));
        // A fixed number beside the comparisons above, which would also hold if list and table
        // were both empty.
        QCOMPARE(m.Changes->DataSet()->RecordCount(), 1);
        // Opened again for another house, the details follow.
        m.Query("select * from house where Id=7");
        QCOMPARE(m.Deals->DataSet()->RecordCount(), 1);
        QCOMPARE(m.Deals->HouseIdFld->AsInteger(), 7);
        m.OpenById(1);
        QCOMPARE(m.DecorationCalcFld->DisplayLabel(), QStringLiteral("装修描述"));
        // The field is put together from several columns of the house and has no column of its
        // own, so the whole text is compared, including the order of its parts and the spaces
        // between them.
        QCOMPARE(m.DecorationCalcFld->AsString(),
                 QStringLiteral("2013年1月 精装修 真石漆 墙纸 实木复合地板 断桥铝门窗 全屋定制衣柜,厨卫重新翻修"));
    }
};

AGENCY_TEST_ON_ENGINES(TestHouseMgr, Delivered)
#include "tst_housemgr.moc"
