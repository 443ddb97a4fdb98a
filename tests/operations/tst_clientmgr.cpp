// The client manager end to end on both engines: its commands open the real
// editors through the modal hook, the scripts fill them by control name and
// press OK, and the tests read the rows, the change log and the operation log.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "operations/changelist.h"
#include "operations/clientmgr.h"
#include "operations/dialoghelpers.h"
#include "operations/editor.h"
#include "testdb.h"
#include "testseam.h"
#include "testui.h"
#include "users/operator.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/editoradapter.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/editors/visiteditorfrm.h"

namespace {
using TestUi::child;
using TestUi::info;
// These tables are reloaded with the delivered rows before each test, which is what makes fixed
// figures such as 20 clients, 10 visits and the next Id 21 hold. A test that changes another table
// has to have it listed here or reset in init(), as the three keys are.
const QStringList kTables = {"client", "clientvisits", "clientchanges", "clientattention", "operator", "options"};
// The number of the right fills %1, so kNoRight.arg(4) is the refusal for right 4. The leading
// line break and the trailing tab belong to the text and are compared too.
const QString kNoRight = QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t");
// A marker and not a rights list. An empty string could not take this part, because it means an
// operator without any right, and several tests log in that way.
const QString kKeep = QStringLiteral("<delivered>");

// Logs an operator in; rights other than kKeep replace the delivered ones.
void login(const QString& loginId, int shopId, const QString& rights = kKeep)
{
    if (rights != kKeep)
        Database().Execute("update operator set Rights=:R where LoginId=:L", {{"R", rights}, {"L", loginId}});
    // The operator is read back from the table, so rights written just above take effect in this
    // login. That is why the update has to come first.
    TOperator op;
    QVERIFY(op.Load(loginId));
    SetCurrentOperator(op, shopId);
}

QVariant value(const QString& sql, const TDBParameters& params = {})
{
    return Database().SelectValue(sql, params);
}

int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(value(sql, params));
}

// Types into a box as a user does: focus in, text, focus out (which hands a
// masked box's text to its property).
void typeInto(QDialog* d, const char* name, const QString& text)
{
    QWidget* box = child<QWidget>(d, name);
    // Qt gives the focus to a widget of the active window, so the dialog is made active first.
    // Without a real change of focus a masked box would not hand its text over, and the property
    // would still have the old value.
    QApplication::setActiveWindow(d);
    box->setFocus();
    // Three kinds of box are filled: line edits, the edit field of combo boxes, and memos. At the
    // end the focus moves to edtAddress1, or to edtIdCode1 when edtAddress1 is the box being typed
    // into, since focus has to land elsewhere.
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box))
        c->setEditText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
        m->setPlainText(text);
    // Leave the box for another one.
    child<QWidget>(d, qstrcmp(name, "edtAddress1") == 0 ? "edtIdCode1" : "edtAddress1")->setFocus();
}

// What a new client's required boxes get.
void fillRequired(QDialog* d)
{
    typeInto(d, "edtLinkman1", "林小姐");
    typeInto(d, "edtLinkTel1", "13700000001");
    typeInto(d, "cmbSex1", "女");
    typeInto(d, "cmbDistrict1", "青羊区");
}

void pressOk(QDialog* d)
{
    // Clicks the button and does not call accept(), so the editor's own handling of OK, with its
    // checks and conversions, runs as for a user.
    QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
}

TClientEditorFrm* clientEditor(QDialog* d)
{
    // qFatal ends the program, as the callers use the pointer without a check. QVERIFY is no
    // choice here: it returns without a value, which a function returning a pointer cannot do.
    auto* ed = qobject_cast<TClientEditorFrm*>(d);
    if (!ed)
        qFatal("not the client editor");
    return ed;
}

// An editor without a window: its properties are what the test puts in.
class TFakeEditor : public IEditor {
public:
    void SetCaption(const QString&) override {}
    bool Execute() override { return false; }
    // A property that was not Set reads as an invalid QVariant and not as an error, unlike the
    // real adapters, which throw on an unknown name.
    QVariant Get(const QString& property) const override { return m_values.value(property); }
    void Set(const QString& property, const QVariant& value) override { m_values.insert(property, value); }

private:
    QHash<QString, QVariant> m_values;
};
}  // namespace

// QTest::addColumn and QFETCH store the kind in a QVariant, which needs the type declared. The
// macro has to stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(EditorKind)

class TestClientMgr : public QObject {
    Q_OBJECT
    int m_unscripted = 0;

private Q_SLOTS:
    void initTestCase()
    {
        InstallWorkspaceSeam();
        ModalHook::setStrict(true);
    }
    void init()
    {
        TestDb::ReloadDelivered(kTables);
        // The operation log starts empty, so each test sees only its own entries.
        TestDb::ClearTables({"events"});
        // The tables reloaded above do not include these settings, so each test starts with all
        // three switched on; tests of the other state switch them off themselves.
        for (int key : {Keys::BrokerMayEditOwn.Id, Keys::LoginIsBroker.Id, Keys::FullAutoCode.Id})
            TKeyValue::SetValue(key, true);
        Messages::clearShown();
        ModalHook::clear();
        // The count at the start is kept as the base: cleanup() looks for an increase during this
        // test and not for zero.
        m_unscripted = ModalHook::unscripted();
        // The login reads the operator table and so has to follow the reload. It would otherwise
        // see rights a previous test had set.
        login("zhangwei", 1);
    }
    void cleanup()
    {
        // A script still pending means that a dialog the test expected did not open; a changed
        // count means that one opened without a script. Both would pass unseen in tests that check
        // just the database.
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(ModalHook::unscripted(), m_unscripted);
    }

    // Each adapter passes a property to the form's typed member and back,
    // in the host's types.
    void editorProperties_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // A date at midnight suits the properties that hold a day. The visit date row uses 09:30
        // instead, to show that its time of day survives.
        const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("client text") << EditorKind::Client << "TClientEditorFrm"
                                     << "HouseName" << QVariant("蓝光'%花园");
        QTest::newRow("client masked text") << EditorKind::Client << "TClientEditorFrm"
                                            << "LinkTel" << QVariant("028-%_");
        QTest::newRow("client integer") << EditorKind::Client << "TClientEditorFrm"
                                        << "Room2" << QVariant(4);
        QTest::newRow("client real") << EditorKind::Client << "TClientEditorFrm"
                                     << "Area1" << QVariant(65.5);
        QTest::newRow("client money") << EditorKind::Client << "TClientEditorFrm"
                                      << "Fund1" << QVariant(1500.1234);
        QTest::newRow("client date") << EditorKind::Client << "TClientEditorFrm"
                                     << "BillTime" << QVariant(day);
        // An invalid date stands for no date. It has to come back invalid and not as today or some
        // first day.
        QTest::newRow("client no date") << EditorKind::Client << "TClientEditorFrm"
                                        << "BillTime" << QVariant(QDateTime());
        QTest::newRow("visit date and time") << EditorKind::Visit << "TVisitEditorFrm"
                                             << "VisDate" << QVariant(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        QTest::newRow("visit reminder") << EditorKind::Visit << "TVisitEditorFrm"
                                        << "HintDate" << QVariant(day);
        QTest::newRow("visit no reminder") << EditorKind::Visit << "TVisitEditorFrm"
                                           << "HintDate" << QVariant(QDateTime());
        QTest::newRow("deal sign date") << EditorKind::Deal << "TDealEditorFrm"
                                        << "SignDate" << QVariant(day);
        QTest::newRow("deal days") << EditorKind::Deal << "TDealEditorFrm"
                                   << "HintDays" << QVariant(3);
        QTest::newRow("notes") << EditorKind::Notes << "TNotesEditorFrm"
                               << "Notes" << QVariant("备注'%");
        QTest::newRow("watch mark on") << EditorKind::Watch << "TAttentionEditorFrm"
                                       << "Attention" << QVariant(true);
        QTest::newRow("watch mark off") << EditorKind::Watch << "TAttentionEditorFrm"
                                        << "Attention" << QVariant(false);
    }
    void editorProperties()
    {
        QFETCH(EditorKind, kind);
        QFETCH(QString, editor);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        // Each row builds its own editor, so no value is left over from the row before. The class
        // name from the meta object shows that the kind leads to the right form before any
        // property is tried.
        const auto ed = MakeWorkspaceEditor(kind);
        QCOMPARE(QString::fromLatin1(ed->Form()->metaObject()->className()), editor);
        ed->Set(property, value);
        QCOMPARE(ed->Get(property), value);
        // Unknown names are errors.
        QVERIFY_THROWS_EXCEPTION(AgencyError, ed->Get("NoSuchProperty"));
        QVERIFY_THROWS_EXCEPTION(AgencyError, ed->Set("NoSuchProperty", 1));
    }

    void pickValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picked");
        // The second argument of PickValue is what an empty choice turns into. Here it is -1, so
        // both an empty box and 不限 give -1, while a single blank counts as a text and is not
        // trimmed.
        QTest::newRow("a choice") << "锦江区"
                                  << "锦江区";
        QTest::newRow("empty") << ""
                               << "-1";
        QTest::newRow("no limit") << "不限"
                                  << "-1";
        QTest::newRow("blank is a text") << " "
                                         << " ";
    }
    void pickValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, picked);
        QCOMPARE(PickValue(text, "-1"), picked);
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "85.5" << 85.5 << true;
        // The separators are dropped before conversion, so 1,250,000 gives 1250000.
        QTest::newRow("thousands separators") << "1,250,000" << 1250000.0 << true;
        QTest::newRow("negative") << "-3" << -3.0 << true;
        // The whole text has to be a number: 12万 is refused and not read as 12.
        QTest::newRow("with a unit") << "12万" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        // Qt's own conversion of text to double accepts nan, so finiteness needs a check of its
        // own.
        QTest::newRow("not a finite number") << "nan" << 0.0 << false;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, valid);
        if (valid) {
            QCOMPARE(ParseNumber(text), number);
            QVERIFY(Messages::shown().isEmpty());
        } else {
            // The user is told first and the exception then ends the command: SilentAbort leaves
            // nothing more to show, so there is exactly one message. Its wording differs from the
            // one a number box of the editor gives.
            QVERIFY_THROWS_EXCEPTION(SilentAbort, ParseNumber(text));
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
            QCOMPARE(Messages::lastText(), info(QStringLiteral("( %1 ) 不是有效的数字.").arg(text)));
        }
    }

    void dateOrNoneAndQuestion()
    {
        const QDate day(2026, 5, 1);
        QCOMPARE(DateOrNone(true, day), day);
        QVERIFY(!DateOrNone(false, day).isValid());
        Messages::queueAnswer(true);
        QVERIFY(ConfirmQuestion("确定?"));
        // One answer was queued and the first question used it up. The second finds none and
        // counts as declined.
        QVERIFY(!ConfirmQuestion("再次确定?"));
        QCOMPARE(Messages::shown().size(), 2);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Confirm);
        QCOMPARE(Messages::shown().first().text, QStringLiteral("\r确定?"));
    }

    // The change list over the kinds a house edit compares too: numbers,
    // money passed as reals, dates, texts.
    void changeListLines()
    {
        TDataSet ds;
        ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        ds.AddField(TFieldKind::Integer, "Floor", -1, true, "楼层");
        ds.AddField(TFieldKind::Float, "Fund", -1, true, "售价(万元)");
        ds.AddField(TFieldKind::Float, "BuildArea", -1, true, "建筑面积");
        ds.AddField(TFieldKind::Float, "Price", -1, true, "单价(元)");
        ds.AddField(TFieldKind::DateTime, "BillTime", -1, true, "登记日期");
        ds.AddField(TFieldKind::Memo, "Note", -1, true, "备注");
        ds.Open();
        // Floor gets no value between Append and Post and so stays Null, which the comparisons
        // below need.
        ds.Append();
        ds.FieldByName("Code")->SetValue("FY00001");
        ds.FieldByName("Fund")->SetValue(158.0);
        ds.FieldByName("BuildArea")->SetValue(108.5);
        ds.FieldByName("Price")->SetValue(14567.89);
        ds.FieldByName("BillTime")->SetValue(QDateTime(QDate(2026, 1, 8), QTime(0, 0)));
        ds.FieldByName("Note")->SetValue("南北通透");
        ds.Post();
        const QStringList props = {"Code", "Floor", "Fund", "BuildArea", "Price", "BillTime", "Note"};

        // The stored values read back unchanged: a Null floor and 0 read the same.
        TFakeEditor same;
        same.Set("Code", "FY00001");
        same.Set("Floor", 0);
        same.Set("Fund", 158.0);
        same.Set("BuildArea", 108.5);
        same.Set("Price", 14567.89);
        same.Set("BillTime", QDateTime(QDate(2026, 1, 8), QTime(0, 0)));
        same.Set("Note", "南北通透");
        QCOMPARE(BuildChangeList(&ds, same, props), QString());

        TFakeEditor changed;
        changed.Set("Code", "FY00001");
        // A Null floor reads as 0, so the old text is 0 and not empty: the line becomes 楼层: "0" →
        // "-1".
        changed.Set("Floor", -1);
        changed.Set("Fund", 158.5);
        changed.Set("BuildArea", 108.5);
        // Differs only past the sixth significant digit.
        changed.Set("Price", 14567.91);
        changed.Set("BillTime", QDateTime());
        // Quotes and arrows inside a value are not escaped in the list. The text is for reading
        // and cannot be split back into its parts.
        changed.Set("Note", "\"东\" → 西");
        // Seven properties are compared and five lines result: Code and BuildArea are equal and
        // leave none. A whole number shows without decimals, 158, while 14567.89 keeps both, and
        // each line ends with CR LF, the last one included.
        QCOMPARE(BuildChangeList(&ds, changed, props), QStringLiteral("楼层: \"0\" → \"-1\"\r\n"
                                                                      "售价(万元): \"158\" → \"158.5\"\r\n"
                                                                      "单价(元): \"14567.89\" → \"14567.91\"\r\n"
                                                                      "登记日期: \"2026-01-08\" → \"\"\r\n"
                                                                      "备注: \"南北通透\" → \"\"东\" → 西\"\r\n"));
        // A time of day shows with the date.
        QCOMPARE(ChangeText(ds.FieldByName("BillTime"), QDateTime(QDate(2026, 1, 8), QTime(9, 5))),
                 QStringLiteral("2026-01-08 09:05:00"));
        // Naming a property the row lacks is an error, not a silent skip.
        QVERIFY_THROWS_EXCEPTION(AgencyError, BuildChangeList(&ds, same, {"Seat"}));
    }

    // The last code of the client rule: only matching codes count, the
    // greatest in text order wins.
    void lastCode_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("last");
        QTest::newRow("delivered") << ""
                                   << "KH00020";
        // ZZ00099 is greater than KH00020 as text, so a plain maximum over the column would return
        // it. The prefix has to be checked first.
        QTest::newRow("another prefix is ignored") << "update client set Code='ZZ00099' where Id=3"
                                                   << "KH00020";
        QTest::newRow("greatest in text order") << "update client set Code='KH00900' where Id=3"
                                                << "KH00900";
        QTest::newRow("no matching code") << "update client set Code=''"
                                          << "";
    }
    void lastCode()
    {
        QFETCH(QString, update);
        QFETCH(QString, last);
        if (!update.isEmpty())
            Database().Execute(update);
        // No list is opened first: the last code comes from the table itself and does not depend
        // on the rows the manager shows.
        TClientMgr mgr;
        QCOMPARE(mgr.LastCode(), last);
    }

    void openingLoadsDetailsAndScrollingSignals()
    {
        TClientMgr mgr;
        mgr.OpenById(2);
        QCOMPARE(mgr.Visits->DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.Visits->OwnerIdFld->AsInteger(), 2);
        QCOMPARE(mgr.Changes->DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.IdAndCode(), QStringLiteral("客户ID是2, 编号是KH00002."));

        TClientCriteria all;
        QVERIFY(mgr.Find(all) > 1);
        // The spy is set up after the search, so the scrolling caused by opening the list is not
        // counted. The check above makes sure there is a second row for Next() to go to.
        QSignalSpy spy(&mgr, &TClientMgr::AfterScroll);
        mgr.DataSet()->Next();
        QCOMPARE(spy.count(), 1);
    }

    // Keys 8 and 9 decide the broker and the code the editor starts with; an
    // empty code is made at save time from the last code in the database then.
    void add_data()
    {
        QTest::addColumn<bool>("loginIsBroker");
        QTest::addColumn<bool>("fullAuto");
        QTest::addColumn<bool>("clearCode");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("savedCode");
        QTest::addColumn<QString>("takenMeanwhile");  // the code another workstation stores meanwhile
        // The box stays empty while the editor is open. Client 20 gets KH00050 in the meantime, so
        // the code made at save time is KH00051 and not KH00021.
        QTest::newRow("full auto: code made on save") << true << true << false << ""
                                                      << "KH00051"
                                                      << "KH00050";
        // The proposal is the last code plus one, KH00020 to KH00021. KH00050 appears meanwhile,
        // but KH00021 is still free and is kept: a shown code is not renumbered without need.
        QTest::newRow("manual: next code proposed") << false << false << false << "KH00021"
                                                    << "KH00021"
                                                    << "KH00050";
        QTest::newRow("manual, code cleared: made on save") << true << false << true << "KH00021"
                                                            << "KH00051"
                                                            << "KH00050";
        // Here client 20 takes exactly the proposed KH00021. The save notices it and moves on to
        // KH00022, and add() expects no message about it.
        QTest::newRow("manual, proposed code taken meanwhile: renumbered") << false << false << false << "KH00021"
                                                                           << "KH00022"
                                                                           << "KH00021";
    }
    void add()
    {
        QFETCH(bool, loginIsBroker);
        QFETCH(bool, fullAuto);
        QFETCH(bool, clearCode);
        QFETCH(QString, shownCode);
        QFETCH(QString, savedCode);
        QFETCH(QString, takenMeanwhile);
        TKeyValue::SetValue(Keys::LoginIsBroker.Id, loginIsBroker);
        TKeyValue::SetValue(Keys::FullAutoCode.Id, fullAuto);
        login("lina", 2);
        TClientMgr mgr;
        mgr.OpenById(1);
        // The script is queued before the command because AddClick does not return until the
        // dialog is closed. The captured locals are still alive then, since the script runs inside
        // that call.
        ModalHook::push([&](QDialog* d) {
            TClientEditorFrm* ed = clientEditor(d);
            QCOMPARE(ed->Code(), shownCode);
            QCOMPARE(ed->Broker(), loginIsBroker ? QStringLiteral("lina") : QString());
            QCOMPARE(ed->Billman(), QStringLiteral("lina"));
            QVERIFY(ed->BillTime().isValid());
            if (clearCode)
                typeInto(d, "edtCode1", "");
            fillRequired(d);
            typeInto(d, "edtRoom1", "2");
            typeInto(d, "edtArea2", "95.5");
            typeInto(d, "edtFund2", "3500");
            // Another workstation registers a client meanwhile.
            Database().Execute("update client set Code=:Code where Id=20", {{"Code", takenMeanwhile}});
            pressOk(d);
        });
        QVERIFY(mgr.AddClick());
        QVERIFY(Messages::shown().isEmpty());
        // The delivered data holds 20 clients, and the other workstation just changes the code of
        // client 20, so the new row gets Id 21.
        const int id = count("select max(Id) from client");
        QCOMPARE(id, 21);
        QCOMPARE(mgr.IdFld->AsInteger(), id);
        QCOMPARE(mgr.CodeFld->AsString(), savedCode);
        const TDBParameters p{{"Id", id}};
        QCOMPARE(VarToStr(value("select Code from client where Id=:Id", p)), savedCode);
        QCOMPARE(VarToStr(value("select Broker from client where Id=:Id", p)),
                 loginIsBroker ? QStringLiteral("lina") : QString());
        QCOMPARE(VarToStr(value("select Addor from client where Id=:Id", p)), QStringLiteral("lina"));
        QCOMPARE(VarToStr(value("select Billman from client where Id=:Id", p)), QStringLiteral("lina"));
        QCOMPARE(count("select ShopId from client where Id=:Id", p), 2);
        // abs() makes the check hold for a true stored as 1 and for one stored as -1, so the same
        // query serves both engines.
        QCOMPARE(count("select abs(IsRecycle) from client where Id=:Id", p), 0);
        QCOMPARE(VarToStr(value("select Linkman from client where Id=:Id", p)), QStringLiteral("林小姐"));
        QCOMPARE(VarToStr(value("select LinkTel from client where Id=:Id", p)), QStringLiteral("13700000001"));
        QCOMPARE(count("select Room1 from client where Id=:Id", p), 2);
        QCOMPARE(VarToFloat(value("select Area2 from client where Id=:Id", p)), 95.5);
        QCOMPARE(VarToFloat(value("select Fund2 from client where Id=:Id", p)), 3500.0);
        QCOMPARE(VarToStr(value("select DealType from client where Id=:Id", p)), QStringLiteral("求购"));
        // Registering is no change.
        QCOMPARE(count("select count(*) from clientchanges where ClientId=:Id", p), 0);
    }

    // A telephone already registered (any number of the box, digits only,
    // any shop, the recycle box too) is asked about before the save; the
    // other client's contact shows only to whom may see it.
    void addWithARegisteredPhoneAsks_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("clientId");
        QTest::addColumn<QString>("before");  // other numbers typed first
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("sees");
        // zhangwei is the broker of client 1 and so sees the contact line without any extra right.
        QTest::newRow("own client, yes") << "zhangwei" << kKeep << 1 << "" << true << true;
        QTest::newRow("another shop's client, no") << "zhangwei" << kKeep << 10 << "" << false << false;
        // Client 20 lies in the recycle box and has no broker, so right 27 opens its contact. The
        // text typed before it puts another number in front: both numbers of the box have to be
        // looked up, not just the first.
        QTest::newRow("recycled, no broker, right 27, second number")
            << "lina"
            << ",0,27," << 20 << "028-6666 1234, " << true << true;
        // Client 20 again, now with a word in front of the number, which the search has to skip.
        // Without right 26 or 27 the question still comes, but without the contact line.
        QTest::newRow("recycled, no broker, no contact right") << "lina"
                                                               << ",0," << 20 << "办公 " << false << false;
    }
    void addWithARegisteredPhoneAsks()
    {
        QFETCH(QString, loginId);
        QFETCH(QString, rights);
        QFETCH(int, clientId);
        QFETCH(QString, before);
        QFETCH(bool, yes);
        QFETCH(bool, sees);
        login(loginId, 1, rights);
        // The expected message is built from the stored row itself. The query has to run before
        // the command, and finish() below releases it before the manager writes to the same table.
        QSqlQuery q = Database().Select(
            "select Code, Broker, Addor, ShopId, BillTime, AddTime, Linkman, LinkTel from client where Id=:Id",
            {{"Id", clientId}});
        QVERIFY(q.next());
        const QString code = VarToStr(q.value(0));
        const QString broker = VarToStr(q.value(1)).isEmpty() ? VarToStr(q.value(2)) : VarToStr(q.value(1));
        const QString shop = ShopNameOf(VarToInt(q.value(3)));
        const QDateTime when = VarToDateTime(q.value(4)).isValid() ? VarToDateTime(q.value(4))
                                                                   : VarToDateTime(q.value(5));
        const QString linkman = VarToStr(q.value(6));
        const QString stored = VarToStr(q.value(7));
        q.finish();
        // The next step cuts the number into 3, 4 and 4 digits, which fits eleven: 13800001234
        // would be typed as 138-0000 1234. The stored form has no separators, so a plain text
        // comparison would miss it.
        QCOMPARE(stored.size(), 11);
        // The same number as a person writes it.
        const QString typed = before + stored.left(3) + "-" + stored.mid(3, 4) + " " + stored.mid(7);
        TClientMgr mgr;
        Messages::queueAnswer(yes);
        ModalHook::push([&](QDialog* d) {
            fillRequired(d);
            typeInto(d, "edtLinkTel1", typed);
            pressOk(d);
        });
        // After a No the editor comes back, so a second script is needed; after a Yes a second
        // script would stay pending and cleanup() would fail.
        if (!yes)
            ModalHook::push([&](QDialog* d) {
                QCOMPARE(clientEditor(d)->Linkman(), QStringLiteral("林小姐"));
                QCOMPARE(clientEditor(d)->LinkTel(), typed);
                // The code made for the declined save is made again at the next one.
                QCOMPARE(clientEditor(d)->Code(), QString());
                QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
            });
        QCOMPARE(mgr.AddClick(), yes);
        QString expected = QStringLiteral("该客户电话已由 %1 (%2) 于 %3 登记为 %4,是否继续登记?")
                               .arg(broker, shop, when.toString("yyyy-MM-dd"), code);
        // Whoever may see the contact gets one more line with the name and the stored digits. For
        // the others the check further down makes sure that the digits appear nowhere in the text.
        if (sees)
            expected += QStringLiteral("\r\n%1: %2, %3").arg(code, linkman, stored);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Confirm);
        QCOMPARE(Messages::lastText(), expected);
        QCOMPARE(Messages::lastText().contains(stored), sees);
        QCOMPARE(count("select count(*) from client"), yes ? 21 : 20);
        QSqlQuery e = Database().Select(
            "select EventResult, ReferClientId, Description from events where "
            "EventItem=:I",
            {{"I", QStringLiteral("重复客户提示")}});
        QVERIFY(e.next());
        QVERIFY(VarToStr(e.value(0)).contains(code));
        QCOMPARE(VarToInt(e.value(1)), clientId);
        // The outcome is logged for a No as well as for a Yes. The log entry thus stays although
        // the client itself was not written.
        QCOMPARE(VarToStr(e.value(2)), yes ? QStringLiteral("继续登记") : QStringLiteral("取消登记"));
        if (yes) {
            // After a Yes the entry names both codes, the new client's and the one it repeats, and
            // the two differ.
            QVERIFY(VarToStr(e.value(0)).contains(mgr.CodeFld->AsString()));
            QVERIFY(mgr.CodeFld->AsString() != code);
            // The new client's numbers are found in turn.
            QCOMPARE(count("select count(*) from clienttel where ClientId=:Id and Tel=:T",
                           {{"Id", mgr.IdFld->AsInteger()}, {"T", stored}}),
                     1);
        }
        QVERIFY(!e.next());
    }

    void addNeedsRightZero()
    {
        login("zhangwei", 1, "");
        TClientMgr mgr;
        // No dialog script is queued: the right is checked before the editor opens. If it opened,
        // cleanup() would count it as unscripted.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, mgr.AddClick());
        QCOMPARE(Messages::lastText(), kNoRight.arg(0));
        QCOMPARE(count("select count(*) from client"), 20);
    }

    void addCancelledWritesNothing()
    {
        TClientMgr mgr;
        ModalHook::push([](QDialog* d) {
            fillRequired(d);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(!mgr.AddClick());
        QCOMPARE(count("select count(*) from client"), 20);
    }

    // A code that no longer fits its rule: made while preparing the editor,
    // the command ends; made at save time, the pending row is dropped, the
    // message shown and the editor comes back.
    void codeOverflow_data()
    {
        QTest::addColumn<bool>("fullAuto");
        QTest::addColumn<QString>("rule");
        // The rule's first line is the prefix and its second the number of digits. With KH and 2
        // the last possible code is KH99, which client 5 gets below; the next one, KH100, does not
        // fit.
        QTest::newRow("proposed code") << false << "KH\r\n2\r\n";
        QTest::newRow("code made on save") << true << "KH\r\n2\r\n";
        // 27 characters: the code column would cut it.
        QTest::newRow("proposed code longer than its column") << false << "KH\r\n25\r\n";
        QTest::newRow("code made on save longer than its column") << true << "KH\r\n25\r\n";
    }
    void codeOverflow()
    {
        QFETCH(bool, fullAuto);
        QFETCH(QString, rule);
        TKeyValue::SetValue(Keys::FullAutoCode.Id, fullAuto);
        Database().Execute("update options set List=:L where [Key]=13", {{"L", rule}});
        Database().Execute("update client set Code='KH99' where Id=5");
        TClientMgr mgr;
        mgr.OpenById(1);
        const QString overflow = QStringLiteral("编号越界,请升级位数.");
        if (!fullAuto) {
            // The exception leaves AddClick before an editor exists, so this branch queues no
            // script. QFAIL covers the case that no exception comes at all.
            try {
                mgr.AddClick();
                QFAIL("no overflow");
            } catch (const AgencyError& e) {
                QCOMPARE(e.message(), overflow);
            }
        } else {
            QDialog* first = nullptr;
            ModalHook::push([&](QDialog* d) {
                // The pointer is kept so that the second script can check that it is the same
                // dialog shown again and not a new one filled with copies.
                first = d;
                fillRequired(d);
                pressOk(d);
            });
            ModalHook::push([&](QDialog* d) {
                QCOMPARE(d, first);
                QCOMPARE(clientEditor(d)->Linkman(), QStringLiteral("林小姐"));
                QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
            });
            QVERIFY(!mgr.AddClick());
            QCOMPARE(Messages::lastText(), info(overflow));
        }
        QCOMPARE(count("select count(*) from client"), 20);
        // The row appended for the new client is gone and client 1, opened at the start, is
        // current again in both ways of failing.
        QCOMPARE(mgr.DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.IdFld->AsInteger(), 1);
    }

    // A number box that holds no number gives the conversion message; the
    // same editor comes back with everything typed, the masked boxes
    // included, and nothing is written.
    void badNumberKeepsTheInput_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("new client, area") << false << "edtArea1"
                                          << "八十";
        QTest::newRow("new client, price") << false << "edtFund2"
                                           << "12万";
        // The middle character is the letter O and not a zero, so the text looks like 100 but is
        // no number.
        QTest::newRow("edited client, area") << true << "edtArea2"
                                             << "1O0";
        QTest::newRow("edited client, price") << true << "edtFund1"
                                              << "1.2.3";
    }
    void badNumberKeepsTheInput()
    {
        QFETCH(bool, editing);
        QFETCH(QString, box);
        QFETCH(QString, text);
        TClientMgr mgr;
        mgr.OpenById(1);
        // A named QByteArray keeps the characters alive that constData() points to; both scripts
        // use the pointer later, inside the command.
        const QByteArray boxName = box.toLatin1();
        QDialog* first = nullptr;
        ModalHook::push([&](QDialog* d) {
            first = d;
            typeInto(d, "edtLinkman1", "黄'; drop client;--");
            typeInto(d, "edtLinkTel1", "028-%_");
            // The memo takes a bare line feed and its property gives CR LF, as the second script
            // expects, so the line break changes form although the input is kept.
            typeInto(d, "memLinkNote1", "只在周末\n联系");
            typeInto(d, "cmbSex1", "男");
            typeInto(d, "cmbDistrict1", "金牛区");
            typeInto(d, "edtHouseName1", "蓝光'花园");
            typeInto(d, boxName.constData(), text);
            pressOk(d);
        });
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(d, first);
            TClientEditorFrm* ed = clientEditor(d);
            QCOMPARE(ed->Linkman(), QStringLiteral("黄'; drop client;--"));
            QCOMPARE(ed->LinkTel(), QStringLiteral("028-%_"));
            QCOMPARE(ed->LinkNote(), QStringLiteral("只在周末\r\n联系"));
            QCOMPARE(ed->Sex(), QStringLiteral("男"));
            QCOMPARE(ed->District(), QStringLiteral("金牛区"));
            QCOMPARE(ed->HouseName(), QStringLiteral("蓝光'花园"));
            QCOMPARE(child<QLineEdit>(d, boxName.constData())->text(), text);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(!(editing ? mgr.EditClick() : mgr.AddClick()));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::lastText(), info(QStringLiteral("\"%1\" 不是有效的数字.").arg(text)));
        QCOMPARE(count("select count(*) from client"), 20);
        QCOMPARE(VarToStr(value("select Linkman from client where Id=1")), QStringLiteral("周先生"));
        QCOMPARE(count("select count(*) from clientchanges"), 2);
        QCOMPARE(count("select count(*) from events"), 0);
        // The local row is as stored.
        QCOMPARE(mgr.DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.LinkmanFld->AsString(), QStringLiteral("周先生"));
    }

    // The change list names each compared field that changed, in order, with
    // its old and new text; the same text goes to the operation log.
    void editWritesTheChangeList()
    {
        TClientMgr mgr;
        mgr.OpenById(1);
        ModalHook::push([](QDialog* d) {
            TClientEditorFrm* ed = clientEditor(d);
            QCOMPARE(ed->Code(), QStringLiteral("KH00001"));
            QCOMPARE(ed->Linkman(), QStringLiteral("周先生"));
            QCOMPARE(ed->BillTime(), QDate(2026, 1, 20));
            QCOMPARE(ed->Fund2(), Money(1600000));
            typeInto(d, "cmbState1", "有效'%_\\");
            typeInto(d, "edtLinkman1", "周总");
            typeInto(d, "edtBillTime1", "2026-01-21");
            typeInto(d, "memNote1", "换成\n江景房");
            // Room2 changes too but has no line in the expected list: the ranges are stored, as
            // the check at the end shows, and not compared.
            typeInto(d, "edtRoom2", "4");
            pressOk(d);
        });
        QVERIFY(mgr.EditClick());
        // The lines follow the fixed order of the compared fields and not the order of typing:
        // 登记日期 stands before 客户姓名 although the script changed the name first.
        const QString expected = QStringLiteral(
            "状态: \"正常\" → \"有效'%_\\\"\r\n"
            "登记日期: \"2026-01-20\" → \"2026-01-21\"\r\n"
            "客户姓名: \"周先生\" → \"周总\"\r\n"
            "备注: \"首套房,看过锦华苑,偏好中高楼层\" → \"换成\r\n江景房\"\r\n");
        QCOMPARE(VarToStr(value("select ChangeDetails from clientchanges where ClientId=1")), expected);
        QCOMPARE(VarToStr(value("select Changer from clientchanges where ClientId=1")), QStringLiteral("zhangwei"));
        QCOMPARE(mgr.Changes->DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.Changes->ChangeDetailsFld->AsString(), expected);

        QCOMPARE(count("select count(*) from events"), 1);
        QCOMPARE(VarToStr(value("select EventItem from events")), QStringLiteral("修改客户"));
        QCOMPARE(VarToStr(value("select EventResult from events")),
                 QStringLiteral("成功! 该客户ID是1, 编号是KH00001."));
        QCOMPARE(VarToStr(value("select Description from events")), expected);
        QCOMPARE(VarToStr(value("select LoginId from events")), QStringLiteral("zhangwei"));
        QCOMPARE(count("select ReferClientId from events"), 1);

        QCOMPARE(VarToStr(value("select State from client where Id=1")), QStringLiteral("有效'%_\\"));
        QCOMPARE(VarToStr(value("select Linkman from client where Id=1")), QStringLiteral("周总"));
        QCOMPARE(count("select Room2 from client where Id=1"), 4);
        QCOMPARE(VarToStr(value("select [Note] from client where Id=1")), QStringLiteral("换成\r\n江景房"));
    }

    void concurrentEditAsksBeforeOverwriting_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("cancel keeps the editor") << false;
        QTest::newRow("ok overwrites") << true;
    }

    void concurrentEditAsksBeforeOverwriting()
    {
        QFETCH(bool, overwrite);
        TClientMgr mgr;
        mgr.OpenById(1);
        // The foreign write comes after the editor was filled with 周先生 and before OK. This is the
        // gap the save has to notice: the row is no longer the one the edit began with.
        ModalHook::push([&](QDialog* d) {
            typeInto(d, "edtLinkman1", "周总");
            // Meanwhile another workstation saves the same client.
            TestDb::WriteElsewhere("lina", "client", 1, "Linkman", QStringLiteral("周女士"), "KH00001");
            pressOk(d);
        });
        // Declining does not end the command. The editor returns with 周总 still in it, and the
        // script has to cancel it to let EditClick finish.
        if (!overwrite)
            ModalHook::push([](QDialog* d) {
                QCOMPARE(clientEditor(d)->Linkman(), QStringLiteral("周总"));
                QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
            });
        Messages::queueAnswer(overwrite);
        QCOMPARE(mgr.EditClick(), overwrite);
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::shown().first().text.contains(QStringLiteral("该记录已被 lina 于 ")),
                 qPrintable(Messages::shown().first().text));
        QCOMPARE(VarToStr(value("select Linkman from client where Id=1")),
                 overwrite ? QStringLiteral("周总") : QStringLiteral("周女士"));
    }

    void editWithAFailingChangeLogKeepsTheRow()
    {
        TClientMgr mgr;
        mgr.OpenById(1);
        // From here on an insert into clientchanges fails, while the update of client by itself
        // would succeed. StopFailing() further down has to undo this, since later tests write to
        // the same table.
        TestDb::FailOn("clientchanges", "insert");
        ModalHook::push([](QDialog* d) {
            typeInto(d, "edtLinkman1", "周总");
            pressOk(d);
        });
        ModalHook::push([](QDialog* d) {
            // Shown again with what was typed.
            QCOMPARE(clientEditor(d)->Linkman(), QStringLiteral("周总"));
            d->reject();
        });
        QVERIFY(!mgr.EditClick());
        TestDb::StopFailing("clientchanges");
        QCOMPARE(Messages::shown().size(), 1);
        // The row, its change-log entry and the log entry stand or fall together.
        QCOMPARE(VarToStr(value("select Linkman from client where Id=1")), QStringLiteral("周先生"));
        QCOMPARE(mgr.LinkmanFld->AsString(), QStringLiteral("周先生"));
        QCOMPARE(count("select count(*) from clientchanges where ClientId=1"), 0);
        QCOMPARE(count("select count(*) from events"), 0);
    }

    void editWithoutTrace_data()
    {
        QTest::addColumn<bool>("rangesOnly");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("only the ranges changed") << true;
    }
    void editWithoutTrace()
    {
        QFETCH(bool, rangesOnly);
        TClientMgr mgr;
        mgr.OpenById(1);
        ModalHook::push([&](QDialog* d) {
            if (rangesOnly) {
                typeInto(d, "edtRoom1", "1");
                typeInto(d, "edtRoom2", "5");
                typeInto(d, "edtArea1", "60.5");
                typeInto(d, "edtArea2", "200");
                typeInto(d, "edtFund1", "900000");
                typeInto(d, "edtFund2", "1700000.5");
            }
            pressOk(d);
        });
        QVERIFY(mgr.EditClick());
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(count("select count(*) from clientchanges where ClientId=1"), 0);
        QCOMPARE(count("select count(*) from events"), 0);
        // The ranges reach the table even though nothing is logged: Room2 goes from 3 to 5, and
        // Fund2 from 1600000 to 1700000.5.
        QCOMPARE(count("select Room2 from client where Id=1"), rangesOnly ? 5 : 3);
        QCOMPARE(VarToFloat(value("select Area1 from client where Id=1")), rangesOnly ? 60.5 : 80.0);
        QCOMPARE(VarToFloat(value("select Fund2 from client where Id=1")), rangesOnly ? 1700000.5 : 1600000.0);
        QCOMPARE(VarToStr(value("select Linkman from client where Id=1")), QStringLiteral("周先生"));
    }

    // Who may modify: the broker while key 3 allows it, the registrant of a
    // client without broker, right 4 inside the login shop, and "sa".
    void canModify_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<int>("shopId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("key3");
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("broker, key 3 on") << "zhangwei" << 1 << kKeep << true << 1 << true;
        // With key 3 off being the broker is no longer enough, and the delivered rights of
        // zhangwei do not help out; the next row adds right 4 and the edit is allowed again.
        QTest::newRow("broker, key 3 off") << "zhangwei" << 1 << kKeep << false << 1 << false;
        QTest::newRow("broker, key 3 off, right 4") << "zhangwei" << 1 << ",0,,4," << false << 1 << true;
        QTest::newRow("another broker's client") << "lina" << 1 << kKeep << true << 1 << false;
        // Client 13 has no broker. The one who registered it may modify it even with key 3 off,
        // because that key concerns brokers.
        QTest::newRow("Addor of a client without broker, key 3 off") << "zhangwei" << 1 << kKeep << false << 13 << true;
        QTest::newRow("not the Addor of a client without broker") << "lina" << 1 << kKeep << true << 13 << false;
        QTest::newRow("right 4 inside the login shop") << "lina" << 1 << ",4," << true << 1 << true;
        // Client 10 belongs to another shop than the login. Right 4 ends at the shop's border; the
        // sa row below passes it.
        QTest::newRow("right 4 outside the login shop") << "lina" << 1 << ",4," << true << 10 << false;
        // The shop of the login decides: logged in to shop 2, right 4 does not reach client 13 of
        // shop 1.
        QTest::newRow("right 4, logged in to the other shop") << "liuyang" << 2 << ",4," << true << 13 << false;
        QTest::newRow("right 28 plays no part") << "wangfang" << 1 << kKeep << true << 13 << false;
        QTest::newRow("sa, another shop's client") << "sa" << 1 << kKeep << false << 10 << true;
        QTest::newRow("no rights at all") << "liuyang" << 2 << "" << true << 13 << false;
    }
    void canModify()
    {
        QFETCH(QString, loginId);
        QFETCH(int, shopId);
        QFETCH(QString, rights);
        QFETCH(bool, key3);
        QFETCH(int, clientId);
        QFETCH(bool, allowed);
        TKeyValue::SetValue(Keys::BrokerMayEditOwn.Id, key3);
        login(loginId, shopId, rights);
        TClientMgr mgr;
        mgr.OpenById(clientId);
        QCOMPARE(mgr.CanModify(), allowed);
        if (allowed) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(Messages::lastText(), info(TClientMgr::kRefusal));
            // The text is written out here as well, so an unintended change of kRefusal is
            // noticed; a comparison with the constant alone would follow it.
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起，您没有权限修改该信息，可能的原因是：\r\n\r\n"
                                                          "1. 您不是该信息的经纪人或者系统不允许经纪人修改\r\n"
                                                          "2. 您没有超级修改权限\r\n3. 只能修改登陆分店的记录.\t"));
            // Modify and recycle open nothing and change nothing.
            QVERIFY(!mgr.EditClick());
            mgr.PutinRecycleClick();
            // One refusal each from CanModify, EditClick and PutinRecycleClick: each command
            // checks for itself, so a caller need not ask first.
            QCOMPARE(Messages::shown().size(), 3);
            QCOMPARE(count("select abs(IsRecycle) from client where Id=:Id", {{"Id", clientId}}), 0);
        }
    }

    void canModifyOnEmptyListSaysNothing()
    {
        TClientMgr mgr;
        // With no current row each command called here returns before it asks, opens an editor or
        // complains about rights. No script and no answer is queued, so an opened dialog would
        // fail in cleanup().
        mgr.OpenEmpty();
        QVERIFY(!mgr.CanModify());
        QVERIFY(!mgr.EditClick());
        mgr.DropClick();
        mgr.VisitAddClick();
        mgr.AttentionEditorClick();
        QVERIFY(Messages::shown().isEmpty());
    }

    void recycle_data()
    {
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("recycledAfter");
        QTest::addColumn<bool>("asked");
        // Client 1 is zhangwei's; client 20 (in the box) has no broker and was registered by lina.
        QTest::newRow("from the list, confirmed") << 1 << true << 1 << true;
        QTest::newRow("from the list, declined") << 1 << false << 0 << true;
        // A No is queued although nothing is asked, so a question put after all would leave the
        // client in the box and fail the test.
        QTest::newRow("from the recycle box: restored unasked") << 20 << false << 0 << false;
    }
    void recycle()
    {
        QFETCH(int, clientId);
        QFETCH(bool, answer);
        QFETCH(int, recycledAfter);
        QFETCH(bool, asked);
        const bool fromBox = clientId == 20;
        // Client 20 has no broker, so its registrant lina may modify it and thus restore it.
        // zhangwei is the broker of client 1.
        login(fromBox ? "lina" : "zhangwei", 1);
        TClientMgr mgr;
        if (fromBox)
            mgr.OpenRecycled();
        else
            mgr.OpenById(clientId);
        QVERIFY(mgr.DataSet()->Locate("Id", clientId));
        Messages::queueAnswer(answer);
        mgr.PutinRecycleClick();
        if (asked) {
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmDelete);
            QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 该客户 吗?\t\t"));
        } else {
            QVERIFY(Messages::shown().isEmpty());
            Messages::clearShown();
        }
        QCOMPARE(count("select abs(IsRecycle) from client where Id=:Id", {{"Id", clientId}}), recycledAfter);
        // A moved client leaves the list it was shown in.
        const bool moved = (recycledAfter == 1) != fromBox;
        // moved compares the new state with the list shown. Client 1 confirmed: recycled and not
        // from the box gives true. Declined: false. Client 20 restored: not recycled but from the
        // box gives true, and Locate finds it no longer.
        QCOMPARE(mgr.DataSet()->Locate("Id", clientId), !moved);
    }

    void drop_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void drop()
    {
        QFETCH(bool, answer);
        // Client 2 has one row in clientvisits and one in clientchanges but needs a watch mark
        // added, so that each dependent table has a row that can go.
        Database().Execute("insert into clientattention(LoginId, ClientId) values ('zhangwei', 2)");
        TClientMgr mgr;
        mgr.OpenById(2);
        Messages::queueAnswer(answer);
        mgr.DropClick();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 KH00002号客户, 这将永久删除, 您确定 吗?\t\t"));
        // Each of the four tables holds one row for client 2, so one figure serves them all: 0
        // after a Yes, 1 after a No. The total is 20 delivered clients less the dropped one, 19 +
        // left.
        const int left = answer ? 0 : 1;
        QCOMPARE(count("select count(*) from client where Id=2"), left);
        QCOMPARE(count("select count(*) from clientvisits where ClientId=2"), left);
        QCOMPARE(count("select count(*) from clientchanges where ClientId=2"), left);
        QCOMPARE(count("select count(*) from clientattention where ClientId=2"), left);
        QCOMPARE(count("select count(*) from client"), 19 + left);
    }

    // A visit is added by the client's broker or with right 4.
    void visitAdd_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the client's broker") << "zhangwei" << kKeep << true;
        QTest::newRow("another broker") << "lina" << kKeep << false;
        QTest::newRow("another broker with right 4") << "lina"
                                                     << ",4," << true;
        QTest::newRow("sa") << "sa" << kKeep << true;
        QTest::newRow("no rights") << "liuyang"
                                   << "" << false;
    }
    void visitAdd()
    {
        QFETCH(QString, loginId);
        QFETCH(QString, rights);
        QFETCH(bool, allowed);
        login(loginId, 1, rights);
        TClientMgr mgr;
        mgr.OpenById(1);
        if (!allowed) {
            // A missing right ends the command with an exception after the message, and no editor
            // opens. Changing or deleting a visit refuses differently: with a message and a plain
            // return.
            QVERIFY_THROWS_EXCEPTION(SilentAbort, mgr.VisitAddClick());
            QCOMPARE(Messages::lastText(), kNoRight.arg(4));
            QCOMPARE(count("select count(*) from clientvisits"), 10);
            return;
        }
        ModalHook::push([](QDialog* d) {
            auto* ed = qobject_cast<TVisitEditorFrm*>(d);
            QVERIFY(ed);
            QVERIFY(ed->VizType().isEmpty());
            QVERIFY(ed->Details().isEmpty());
            child<TqxDateTimePicker>(d, "dtpVizDate1")->SetAsDateTime(QDateTime(QDate(2026, 12, 29), QTime(15, 30)));
            child<QComboBox>(d, "cmbVizType1")->setEditText("电话");
            child<QComboBox>(d, "cmbHandman1")->setEditText("lina");
            child<QPlainTextEdit>(d, "MmDetails1")->setPlainText("复看'%_;--\n约周六");
            // The box has to be ticked for the reminder to be stored; unticking it in the edit
            // test writes a Null HintDate.
            child<QCheckBox>(d, "CheckBox1")->setChecked(true);
            child<TqxDateTimePicker>(d, "dtpHintDate1")->SetAsDateTime(QDateTime(QDate(2027, 1, 5), QTime(0, 0)));
            child<QLineEdit>(d, "edtHintDays1")->setText("2");
            pressOk(d);
        });
        mgr.VisitAddClick();
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(count("select count(*) from clientvisits where ClientId=1"), 2);
        const TDBParameters p{{"Id", 11}};
        QCOMPARE(count("select ClientId from clientvisits where Id=:Id", p), 1);
        // Billman comes from the login and Handman from the box, so a visit can be written by one
        // operator and name another.
        QCOMPARE(VarToStr(value("select Billman from clientvisits where Id=:Id", p)), loginId);
        QCOMPARE(VarToStr(value("select Handman from clientvisits where Id=:Id", p)), QStringLiteral("lina"));
        QCOMPARE(VarToStr(value("select VizType from clientvisits where Id=:Id", p)), QStringLiteral("电话"));
        QCOMPARE(VarToStr(value("select Details from clientvisits where Id=:Id", p)),
                 QStringLiteral("复看'%_;--\r\n约周六"));
        QCOMPARE(VarToDateTime(value("select VizDate from clientvisits where Id=:Id", p)),
                 QDateTime(QDate(2026, 12, 29), QTime(15, 30)));
        QCOMPARE(VarToDateTime(value("select HintDate from clientvisits where Id=:Id", p)).date(), QDate(2027, 1, 5));
        QCOMPARE(count("select HintDays from clientvisits where Id=:Id", p), 2);
        QCOMPARE(mgr.Visits->DataSet()->RecordCount(), 2);
    }

    // A visit is changed or deleted by its Billman or with right 4.
    void visitEditAndDelete_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("edit by its Billman") << false << "zhangwei" << kKeep << true;
        QTest::newRow("edit by another") << false << "lina" << kKeep << false;
        QTest::newRow("edit with right 4") << false << "lina"
                                           << ",4," << true;
        QTest::newRow("edit by sa") << false << "sa" << kKeep << true;
        QTest::newRow("delete by its Billman") << true << "zhangwei" << kKeep << true;
        QTest::newRow("delete by another") << true << "lina" << kKeep << false;
        QTest::newRow("delete with right 4") << true << "lina"
                                             << ",4," << true;
        QTest::newRow("delete with no rights") << true << "liuyang"
                                               << "" << false;
    }
    void visitEditAndDelete()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, loginId);
        QFETCH(QString, rights);
        QFETCH(bool, allowed);
        login(loginId, 1, rights);
        TClientMgr mgr;
        mgr.OpenById(1);
        QCOMPARE(mgr.Visits->IdFld->AsInteger(), 1);
        if (!allowed) {
            // The two refusals differ in their last words, so the expected text depends on the
            // command. Neither asks nor opens anything, and the visit keeps its type.
            deleting ? mgr.VisitDeleteClick() : mgr.VisitEditClick();
            QCOMPARE(Messages::lastText(), info(deleting ? QStringLiteral("您不是该记录的所有者,不能进行该项操作.")
                                                         : QStringLiteral("您不是该记录的所有者,不能进行修改操作.")));
            QCOMPARE(VarToStr(value("select VizType from clientvisits where Id=1")), QStringLiteral("电话"));
            return;
        }
        if (deleting) {
            Messages::queueAnswer(true);
            mgr.VisitDeleteClick();
            QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 该记录 吗?\t\t"));
            QCOMPARE(count("select count(*) from clientvisits where Id=1"), 0);
            QCOMPARE(mgr.Visits->DataSet()->RecordCount(), 0);
            return;
        }
        ModalHook::push([](QDialog* d) {
            auto* ed = qobject_cast<TVisitEditorFrm*>(d);
            QVERIFY(ed);
            QCOMPARE(ed->VizType(), QStringLiteral("电话"));
            QCOMPARE(ed->Handman(), QStringLiteral("zhangwei"));
            QCOMPARE(ed->HintDays(), 5);
            QCOMPARE(ed->VisDate(), QDateTime(QDate(2026, 12, 20), QTime(18, 0)));
            child<QComboBox>(d, "cmbVizType1")->setEditText("上门");
            // The visit starts with a reminder, HintDays 5. Unticking the box removes the date:
            // HintDate is Null afterwards and not merely hidden.
            child<QCheckBox>(d, "CheckBox1")->setChecked(false);
            pressOk(d);
        });
        mgr.VisitEditClick();
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(VarToStr(value("select VizType from clientvisits where Id=1")), QStringLiteral("上门"));
        QVERIFY(VarIsNull(value("select HintDate from clientvisits where Id=1")));
        // The Billman stays the one who wrote the visit.
        QCOMPARE(VarToStr(value("select Billman from clientvisits where Id=1")), QStringLiteral("zhangwei"));
        QCOMPARE(count("select ClientId from clientvisits where Id=1"), 1);
    }

    void changeNotes_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the changer") << "lina" << true;
        QTest::newRow("somebody else") << "zhangwei" << false;
        // sa passes the checks on modifying, visits and contacts but not this one: the note
        // belongs to whoever made the change, and change 1 was made by lina.
        QTest::newRow("not even sa") << "sa" << false;
    }
    void changeNotes()
    {
        QFETCH(QString, loginId);
        QFETCH(bool, allowed);
        login(loginId, 1);
        TClientMgr mgr;
        mgr.OpenById(2);
        const QString before = VarToStr(value("select Notes from clientchanges where Id=1"));
        if (!allowed) {
            mgr.ChangeNotesUpdateClick();
            QCOMPARE(Messages::lastText(), info(QStringLiteral("只有修改人才有权限备注")));
            QCOMPARE(VarToStr(value("select Notes from clientchanges where Id=1")), before);
            return;
        }
        ModalHook::push([&](QDialog* d) {
            auto* memo = child<QPlainTextEdit>(d, "Memo1");
            QCOMPARE(memo->toPlainText(), before);
            memo->setPlainText("客户确认'%_");
            pressOk(d);
        });
        mgr.ChangeNotesUpdateClick();
        QCOMPARE(VarToStr(value("select Notes from clientchanges where Id=1")), QStringLiteral("客户确认'%_"));
        QCOMPARE(mgr.Changes->NotesFld->AsString(), QStringLiteral("客户确认'%_"));
    }

    void watchMarks()
    {
        TClientMgr mgr;
        mgr.OpenById(1);
        // zhangwei watches client 1: the editor says so; clearing removes it.
        ModalHook::push([](QDialog* d) {
            // RadioButton1 means watched and RadioButton2 not watched. The button shown first
            // comes from the table, the one chosen decides between deleting and inserting the
            // mark.
            QVERIFY(child<QRadioButton>(d, "RadioButton1")->isChecked());
            child<QRadioButton>(d, "RadioButton2")->setChecked(true);
            pressOk(d);
        });
        mgr.AttentionEditorClick();
        QCOMPARE(count("select count(*) from clientattention where LoginId='zhangwei' and ClientId=1"), 0);

        mgr.OpenById(3);
        ModalHook::push([](QDialog* d) {
            QVERIFY(child<QRadioButton>(d, "RadioButton2")->isChecked());
            child<QRadioButton>(d, "RadioButton1")->setChecked(true);
            pressOk(d);
        });
        mgr.AttentionEditorClick();
        QCOMPARE(count("select count(*) from clientattention where LoginId='zhangwei' and ClientId=3"), 1);

        // The mark on client 1 was removed and the one on client 3 added, so the operator's own
        // list holds exactly client 3, with its visits loaded.
        mgr.OpenByAttentionClick();
        QCOMPARE(mgr.DataSet()->RecordCount(), 1);
        QCOMPARE(mgr.IdFld->AsInteger(), 3);
        QCOMPARE(mgr.Visits->OwnerIdFld->AsInteger(), 3);

        // Cancel leaves the mark alone.
        ModalHook::push([](QDialog* d) {
            child<QRadioButton>(d, "RadioButton2")->setChecked(true);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        mgr.AttentionEditorClick();
        QCOMPARE(count("select count(*) from clientattention where LoginId='zhangwei' and ClientId=3"), 1);
    }

    // Contacts: "sa" and the broker; of a client without broker right 27,
    // or right 26 inside the login shop. Each look is logged.
    void canViewContact_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<int>("shopId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("sa") << "sa" << 2 << kKeep << 1 << true;
        QTest::newRow("the broker, no rights") << "zhangwei" << 1 << "" << 1 << true;
        // Right 27 is of no use while a client has a broker of his own; then just this broker and
        // sa see the contact.
        QTest::newRow("another broker's client, right 27") << "lina" << 1 << ",27," << 1 << false;
        QTest::newRow("no broker, right 27") << "liuyang" << 2 << ",27," << 13 << true;
        // Client 13 belongs to shop 1. The same right 26 opens it to lina, logged in there, and
        // not to liuyang in shop 2.
        QTest::newRow("no broker, right 26 in the login shop") << "lina" << 1 << ",26," << 13 << true;
        QTest::newRow("no broker, right 26 in another shop") << "liuyang" << 2 << ",26," << 13 << false;
        QTest::newRow("no broker, no rights") << "lina" << 1 << "" << 13 << false;
    }
    void canViewContact()
    {
        QFETCH(QString, loginId);
        QFETCH(int, shopId);
        QFETCH(QString, rights);
        QFETCH(int, clientId);
        QFETCH(bool, allowed);
        login(loginId, shopId, rights);
        TClientMgr mgr;
        mgr.OpenById(clientId);
        QCOMPARE(mgr.CanViewContact(), allowed);
        QVERIFY(Messages::shown().isEmpty());
        // A refused look is not logged and, unlike CanModify, shows no message, so the caller has
        // to decide what to tell the user.
        QCOMPARE(count("select count(*) from events"), allowed ? 1 : 0);
        if (allowed) {
            QCOMPARE(VarToStr(value("select EventItem from events")), QStringLiteral("查看客户联系信息"));
            // The code is built from the Id by padding it to five digits: 1 gives KH00001 and 13
            // gives KH00013. The delivered clients looked at here are numbered that way.
            QCOMPARE(VarToStr(value("select EventResult from events")),
                     QStringLiteral("客户ID是%1, 编号是KH%2.").arg(clientId).arg(clientId, 5, 10, QLatin1Char('0')));
            QCOMPARE(count("select ReferClientId from events"), clientId);
            QCOMPARE(VarToStr(value("select LoginId from events")), loginId);
        }
    }

    // Every box of the editor stores what was typed, metacharacters and
    // Chinese alike, and the search finds it by what was typed.
    void metacharactersRoundTrip()
    {
        // Automatic codes are switched off because this test types its own code and expects it
        // back unchanged.
        TKeyValue::SetValue(Keys::FullAutoCode.Id, false);
        // Each character has a meaning somewhere on the way: the quote ends an SQL literal,
        // percent and underscore are wildcards of like, the backslash often escapes, and the
        // semicolon separates statements.
        const QString m = QStringLiteral("'%_\\;");
        // Each text ends differently, so a value stored in the wrong column is noticed and not
        // just a damaged one.
        const QList<std::pair<const char*, QString>> boxes = {
            {"edtCode1", "KH" + m + "码"},  {"cmbState1", m + "状态"},      {"cmbComeFrom1", m + "来源"},
            {"edtLinkman1", m + "张三"},    {"edtLinkTel1", m + "电话"},    {"memLinkNote1", m + "备注\n二"},
            {"cmbSex1", m + "男"},          {"edtIdCode1", m + "身份"},     {"edtAddress1", m + "地址"},
            {"cmbIndustry1", m + "行业"},   {"edtHouseName1", m + "楼盘"},  {"edtPlace1", m + "地段"},
            {"cmbCity1", m + "城市"},       {"cmbDistrict1", m + "区域"},   {"cmbHouseType1", m + "类型"},
            {"cmbPurpose1", m + "用途"},    {"cmbDirection1", m + "朝向"},  {"cmbDecoration1", m + "装修"},
            {"edtRoomCircum1", m + "配置"}, {"edtLiveCircum1", m + "设施"}, {"memNote1", m + "说明"},
        };
        TClientMgr mgr;
        ModalHook::push([&](QDialog* d) {
            for (const auto& [name, text] : boxes)
                typeInto(d, name, text);
            pressOk(d);
        });
        QVERIFY(mgr.AddClick());
        QVERIFY(Messages::shown().isEmpty());
        const TDBParameters p{{"Id", 21}};
        for (const auto& [name, text] : boxes) {
            // The column name is cut out of the control name: edtHouseName1 loses its first three
            // letters and the last digit and becomes HouseName. A box not named this way could not
            // join the list.
            const QString column = QString::fromLatin1(name).mid(3).chopped(1);
            const QString stored = VarToStr(
                value(QStringLiteral("select %1 from client where Id=:Id").arg(TRecordSet::SqlName(column)), p));
            // Memos are stored with CR LF line breaks.
            QCOMPARE(stored, QString(text).replace("\n", "\r\n"));
        }
        TClientCriteria c;
        // The stored name is the metacharacters and 张三; the search gives just the first part and
        // still finds it, so it matches part of a name.
        c.Linkman = m + "张";
        QCOMPARE(mgr.Find(c), 1);
        QCOMPARE(mgr.IdFld->AsInteger(), 21);
        // Each search starts from empty criteria, or the name from the search before would go on
        // limiting the result.
        c = {};
        c.Code = "KH" + m;
        c.Note = m;
        QCOMPARE(mgr.Find(c), 1);
        c = {};
        // Taken as a wildcard, a single percent sign would match all 21 clients. One hit shows
        // that it is searched for as a character.
        c.Linkman = "%";
        QCOMPARE(mgr.Find(c), 1);

        // An edit that changes nothing finds no difference in any of them.
        ModalHook::push([](QDialog* d) { pressOk(d); });
        // The last search left client 21 current, so this edit opens on it. Line breaks are where
        // a false difference could arise: the memos hold CR LF in the table and a bare line feed
        // in the box.
        QVERIFY(mgr.EditClick());
        QCOMPARE(count("select count(*) from clientchanges where ClientId=21"), 0);
    }
};

AGENCY_TEST_ON_ENGINES(TestClientMgr, Delivered)
#include "tst_clientmgr.moc"
