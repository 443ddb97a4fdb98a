// The operators window, the operator editor and the password change,
// driven offscreen through the modal hook on both engines.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "testdb.h"
#include "testui.h"
#include "users/operator.h"
#include "users/operatoreditorfrm.h"
#include "users/operatorset.h"
#include "users/operatorsfrm.h"
#include "users/passwordchangerfrm.h"
#include "users/passwordhash.h"
#include "users/rights.h"

namespace {
using TestUi::info;
// init() deletes operators with LoginId like 'tst%', so a login id created by a test has to start
// with these three letters, or its row would stay behind for the next test.
const QString kPrefix = QStringLiteral("tst");

// The column name is pasted into the statement because a bound parameter can only stand for a
// value, so callers pass fixed names, bracketed as in [Password] and [Note]. The login id is
// bound, which lets ids with quotes such as tst'o"k;-- work unchanged.
QVariant column(const QString& loginId, const QString& name)
{
    return Database().SelectValue(QStringLiteral("select %1 from operator where LoginId=:LoginId").arg(name),
                                  {{"LoginId", loginId}});
}

// Returns the column as it is stored: a hash, an old plain password or an empty string. Tests
// compare it with an earlier value to prove that nothing was written, or hand it to PasswordHash.
QString storedPassword(const QString& loginId)
{
    return VarToStr(column(loginId, "[Password]"));
}

// Counts instead of only asking whether a row exists, so that a login stored twice would show up
// as 2 and fail the comparisons with 1.
int rowsOf(const QString& loginId)
{
    return VarToInt(
        Database().SelectValue("select count(*) from operator where LoginId=:LoginId", {{"LoginId", loginId}}));
}

// Writes the row without going through the editor, so storedPw lands in the table exactly as
// given. That is how tests set up a plain or empty password. Call it before the window opens or
// the operator is loaded, as the tests expect the row to be there by then.
void addFixture(const QString& loginId, const QString& storedPw, const QString& rights, const QString& name = {})
{
    Database().Execute(
        "insert into operator(LoginId,[Password],Name,Contact,[Note],Rights)"
        "values(:LoginId,:Password,:Name,'','',:Rights)",
        {{"LoginId", loginId}, {"Password", storedPw}, {"Name", name}, {"Rights", rights}});
}

// Message texts in the order they were shown since the last Messages::clearShown(), so one
// comparison checks the number, the order and the wording together.
QStringList texts()
{
    QStringList out;
    for (const ShownMessage& m : Messages::shown())
        out << m.text;
    return out;
}

// Gives null when the dialog has no line edit with that object name. Callers use the result at
// once, so the names must match those set in the form.
QLineEdit* edit(QDialog* d, const char* name)
{
    return d->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Takes any widget because it serves both the operators window and the editor; the object name
// tells their lists apart, ListView1 for operators and CheckListBox1 for rights.
QListWidget* list(QWidget* w, const char* name)
{
    return w->findChild<QListWidget*>(QString::fromLatin1(name));
}

QStringList items(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Returns the right numbers kept in Qt::UserRole, not row positions. Row 2 carries number 1, for
// example, so ticking rows 0 and 2 gives {0, 1}.
QList<int> ticked(QDialog* editor)
{
    QList<int> out;
    QListWidget* l = list(editor, "CheckListBox1");
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
}

// Works by row position, unlike ticked(). A row must exist already: rows from 25 on are there only
// after the window that owns the editor has been shown.
void tickRows(QDialog* editor, const QList<int>& rows)
{
    QListWidget* l = list(editor, "CheckListBox1");
    for (int r : rows)
        l->item(r)->setCheckState(Qt::Checked);
}

// Leaves contact, note and rights as they are, but does overwrite the name: without the last
// argument the name edit is emptied.
void fillEditor(QDialog* d, const QString& login, const QString& pw1, const QString& pw2, const QString& name = {})
{
    edit(d, "edtUserId1")->setText(login);
    edit(d, "edtPassword1")->setText(pw1);
    edit(d, "edtPassword2")->setText(pw2);
    edit(d, "edtName1")->setText(name);
}

// Fails on zero and also on two or more exact matches, so a caller's QVERIFY proves that the
// operator is listed once. Making the row current also selects it, which is what enables the
// properties and delete buttons.
bool select(TOperatorsFrm* f, const QString& loginId)
{
    QListWidget* l = list(f, "ListView1");
    const QList<QListWidgetItem*> found = l->findItems(loginId, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    l->setCurrentItem(found.first());
    return true;
}

// QPushButton::click() does nothing on a disabled button. Reporting that case as false keeps a
// test from going on as if the click had happened.
bool clickIn(QWidget* w, const char* button)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

// Opens the operators window as the menu command does and runs body on it.
void withOperatorsWindow(const std::function<void(TOperatorsFrm*)>& body)
{
    // A failing QVERIFY inside the lambda only leaves the lambda. The flag carries the result out:
    // it stays false if the dialog never opened or was of another type, and the check at the end
    // then fails the test.
    bool ran = false;
    // Has to be queued before ShowOperators(), because the window is worked on during that call.
    // Capturing by reference is fine for the same reason: body and ran are still alive when the
    // script runs.
    ModalHook::push([&](QDialog* d) {
        auto* f = qobject_cast<TOperatorsFrm*>(d);
        QVERIFY(f);
        body(f);
        ran = true;
        d->reject();
    });
    ShowOperators();
    QVERIFY(ran);
}

// A password-change dialog script: type the three passwords and press OK.
ModalScript typePasswords(const QString& current, const QString& new1, const QString& new2)
{
    // Captures by value since the script runs later, when the dialog opens, and the parameters of
    // typePasswords() are gone by then.
    return [=](QDialog* d) {
        edit(d, "edtPassword1")->setText(current);
        edit(d, "edtNewPassword1")->setText(new1);
        edit(d, "edtNewPassword2")->setText(new2);
        ModalHook::clickButton(d, "OkBtn1");
    };
}

// Returns the global current operator and not the local copy, so that a test sees the same object
// that ChangePassword() updates. The result of Load() is not checked, so the fixture row has to
// exist beforehand.
TOperator& logInAs(const QString& loginId)
{
    TOperator op;
    op.Load(loginId);
    SetCurrentOperator(op, 1);
    return CurrentOperator();
}
}  // namespace

// The tests share the operator table, the message log and the queue of dialog scripts, and init()
// resets all three. Scripts are used in the order the dialogs open, so the script for an editor is
// pushed from inside the body that runs on the operators window, just before the click that opens
// it.
class TestOperatorWindows : public QObject {
    Q_OBJECT
    int m_unscripted = 0;

private Q_SLOTS:
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        // The count of dialogs without a script is remembered here, and cleanup() compares with
        // it, so dialogs counted before this test are not blamed on it.
        m_unscripted = ModalHook::unscripted();
        // Clears what an earlier test left, which is why several tests can reuse an id such as
        // tst_me.
        Database().Execute("delete from operator where LoginId like 'tst%'");
    }
    void cleanup()
    {
        // Every dialog that opened had its script, and every script was used.
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(ModalHook::unscripted(), m_unscripted);
    }

    void listsOperatorsButNotSa()
    {
        addFixture(kPrefix + "_list", "", "");
        QStringList expected;
        // Query order of the window's own statement.
        QSqlQuery q = Database().Select("select * from operator where LoginId<>'sa'");
        while (q.next())
            expected << q.value("LoginId").toString();
        // Makes sure that the expected list holds the fixture; two empty lists would otherwise
        // compare equal and prove nothing.
        QVERIFY(expected.contains(kPrefix + "_list"));

        withOperatorsWindow([&](TOperatorsFrm* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("操作员及权限"));
            QListWidget* l = list(f, "ListView1");
            QCOMPARE(items(l), expected);
            QVERIFY(!items(l).contains("sa"));
            // Properties and delete follow the selection.
            auto* prop = f->findChild<QPushButton*>("btnProp1");
            auto* del = f->findChild<QPushButton*>("btnDelete1");
            QVERIFY(!prop->isEnabled() && !del->isEnabled());
            QVERIFY(select(f, kPrefix + "_list"));
            QVERIFY(prop->isEnabled() && del->isEnabled());
            // clearSelection() keeps the current item, so this step shows that the buttons depend
            // on the selection and not on which row is current.
            l->clearSelection();
            QVERIFY(!prop->isEnabled() && !del->isEnabled());
        });
    }

    // The list is empty after construction, AddMainRights() fills in the first 25 rows, and the
    // first showing adds the other 9, which makes 34. The finished order has to equal
    // Rights::Table(), since other tests address rights by row.
    void rightsListFilledInTwoSteps()
    {
        TOperatorsFrm frm;
        QListWidget* l = list(frm.Editor(), "CheckListBox1");
        QCOMPARE(l->count(), 0);
        AddMainRights(frm);
        QCOMPARE(l->count(), Rights::MainListCount);
        QCOMPARE(Rights::MainListCount, 25);
        frm.show();
        frm.hide();
        frm.show();  // a second showing adds nothing
        const QList<TRightDef>& table = Rights::Table();
        QCOMPARE(l->count(), 34);
        QCOMPARE(l->count(), table.size());
        for (int i = 0; i < l->count(); ++i) {
            QCOMPARE(l->item(i)->text(), table[i].Caption);
            QCOMPARE(l->item(i)->data(Qt::UserRole).toInt(), int(table[i].No));
        }
        // Rows 24 and 25 are the seam between the two steps: the last main right and the first one
        // added on showing.
        QCOMPARE(l->item(24)->text(), QStringLiteral("帮助菜单"));
        QCOMPARE(l->item(25)->text(), QStringLiteral("公司信息设置"));
    }

    // In the rights text each number has a comma on both sides, so 1 and 10 cannot be confused.
    // The text is rebuilt from the list: ",1,,0," comes back as ",0,,1,", and 9, which no row
    // carries, is lost from ",9,,23,".
    void editorRightsText_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("built");
        QTest::newRow("none") << "" << QList<int>{} << "";
        QTest::newRow(",10, only ticks 10") << ",10," << QList<int>{10} << ",10,";
        QTest::newRow("list order") << ",1,,0,,100001," << QList<int>{0, 1, 100001} << ",0,,1,,100001,";
        QTest::newRow("unknown numbers dropped") << ",9,,23," << QList<int>{23} << ",23,";
    }
    void editorRightsText()
    {
        QFETCH(QString, loaded);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, built);
        TOperatorsFrm frm;
        AddMainRights(frm);
        frm.show();
        TOperatorEditorFrm* e = frm.Editor();
        // Ticks four rights first, so that the next call has something to clear. With an empty
        // text, a SetRights() that only added ticks would leave 0, 1, 2 and 30 behind.
        e->SetRights(",0,,1,,2,,30,");
        e->SetRights(loaded);  // clears what it does not grant
        // The :: is needed because QFETCH has declared a local variable named ticked, which hides
        // the helper function.
        QCOMPARE(::ticked(e), ticked);
        QCOMPARE(e->Rights(), built);
    }

    // Emits the list's signal directly, so no mouse position is involved. Row 2 carries right 1:
    // the first double click gives ",1," and the second takes it away again.
    void doubleClickTogglesARight()
    {
        TOperatorsFrm frm;
        AddMainRights(frm);
        TOperatorEditorFrm* e = frm.Editor();
        QListWidget* l = list(e, "CheckListBox1");
        Q_EMIT l->itemDoubleClicked(l->item(2));
        QCOMPARE(e->Rights(), QStringLiteral(",1,"));
        Q_EMIT l->itemDoubleClicked(l->item(2));
        QCOMPARE(e->Rights(), QString());
    }

    void addStoresHashAndListsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::newRow("quotes") << "tst'o\"k;--"
                                << "tst'o\"k;--"
                                << "p' or '1'='1";
        QTest::newRow("chinese") << "tst测试员"
                                 << "tst测试员"
                                 << "密码测试";
        QTest::newRow("blanks trimmed") << "  tst_b  "
                                        << "tst_b"
                                        << "pw_b";
        // The login name is cut to 20 characters: 3 for the prefix and 17 of the 10000 x. The
        // password of 10000 characters is not cut, as the check with one character more at the end
        // of the test shows.
        QTest::newRow("capped at 20") << kPrefix + QString(10000, 'x') << kPrefix + QString(17, 'x')
                                      << QString(10000, QChar(0x5bc6));
        QTest::newRow("empty password") << "tst_nopw"
                                        << "tst_nopw"
                                        << "";
    }
    // Adds an operator through the editor and follows it to the window's list, the stored row and
    // a login check. stored differs from typed where the editor trims or cuts the name, so all
    // lookups afterwards use stored.
    void addStoresHashAndListsIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, password);
        withOperatorsWindow([&](TOperatorsFrm* f) {
            const int before = list(f, "ListView1")->count();
            ModalHook::push([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("操作员属性"));
                QVERIFY(edit(d, "edtUserId1")->isEnabled());
                QVERIFY(edit(d, "edtUserId1")->text().isEmpty());
                QVERIFY(::ticked(d).isEmpty());
                fillEditor(d, typed, password, password, "测试");
                edit(d, "edtContact1")->setText("138'00");
                edit(d, "edtNote1")->setText("备注\"");
                // Rows 0, 2, 24 and 26 carry the numbers 0, 1, 30 and 100001, hence the stored
                // text ",0,,1,,30,,100001,". Row 26 also proves that the rights added on showing
                // can be granted.
                tickRows(d, {0, 2, 24, 26});
                ModalHook::clickButton(d, "OkBtn1");
            });
            QVERIFY(clickIn(f, "Button2"));
            QListWidget* l = list(f, "ListView1");
            // The window is still open, so the new row must have been put into its list by the
            // save itself, and at the end.
            QCOMPARE(l->count(), before + 1);
            QCOMPARE(l->item(l->count() - 1)->text(), stored);
        });
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(rowsOf(stored), 1);
        QCOMPARE(VarToStr(column(stored, "Name")), QStringLiteral("测试"));
        QCOMPARE(VarToStr(column(stored, "Contact")), QStringLiteral("138'00"));
        QCOMPARE(VarToStr(column(stored, "[Note]")), QStringLiteral("备注\""));
        QCOMPARE(VarToStr(column(stored, "Rights")), QStringLiteral(",0,,1,,30,,100001,"));
        const QString pw = storedPassword(stored);
        // An empty password is stored as an empty string and not as the hash of one.
        // CheckPassword() below must still accept the empty password and refuse "!".
        if (password.isEmpty()) {
            QVERIFY(pw.isEmpty());
        } else {
            QVERIFY(PasswordHash::IsHash(pw));
            QVERIFY(pw != password);
        }
        // The new operator logs in with the typed password.
        TOperator op;
        QVERIFY(op.Load(stored));
        QVERIFY(op.CheckPassword(password));
        QVERIFY(!op.CheckPassword(password + "!"));
    }

    // A failed check leaves the editor open, so a single script presses OK three times on the same
    // dialog. The message log is not cleared in between, which is why the second comparison lists
    // both texts.
    void editorChecksInOrder()
    {
        withOperatorsWindow([&](TOperatorsFrm* f) {
            ModalHook::push([&](QDialog* d) {
                // Breaks two rules at once, a login name of blanks and two different passwords.
                // Only the message about the name may appear, which fixes the order of the checks.
                fillEditor(d, "   ", "a", "b");
                ModalHook::clickButton(d, "OkBtn1");
                QVERIFY(d->isVisible());
                QCOMPARE(texts(), QStringList{info("必须填写登陆名.")});

                fillEditor(d, "tst_pw", "a'1", "a'2");
                ModalHook::clickButton(d, "OkBtn1");
                QVERIFY(d->isVisible());
                QCOMPARE(texts(), QStringList({info("必须填写登陆名."), info("两次输入的密码不一样,请重新输入.")}));
                QVERIFY(edit(d, "edtPassword1")->text().isEmpty());
                QVERIFY(edit(d, "edtPassword2")->text().isEmpty());
                QCOMPARE(edit(d, "edtUserId1")->text(), QStringLiteral("tst_pw"));
                QCOMPARE(rowsOf("tst_pw"), 0);

                // The mismatch emptied both password edits but kept the login name, so typing the
                // passwords again is enough for the third OK to save.
                edit(d, "edtPassword1")->setText("a'1");
                edit(d, "edtPassword2")->setText("a'1");
                ModalHook::clickButton(d, "OkBtn1");
            });
            QVERIFY(clickIn(f, "Button2"));
        });
        QCOMPARE(Messages::shown().size(), 2);
        QCOMPARE(rowsOf("tst_pw"), 1);
        QVERIFY(PasswordHash::VerifyHash(storedPassword("tst_pw"), "a'1"));
    }

    // Here the editor has closed before the save fails, so it opens a second time and needs a
    // second script. It must come back with what was typed, password included, and the existing
    // row must keep its old name.
    void duplicateLoginShowsTheEditorAgain()
    {
        addFixture("tst_dup", "", ",0,", "原名");
        QStringList seenAgain;
        withOperatorsWindow([&](TOperatorsFrm* f) {
            const QStringList before = items(list(f, "ListView1"));
            ModalHook::push([&](QDialog* d) {
                fillEditor(d, "tst_dup", "pw", "pw", "新名");
                ModalHook::clickButton(d, "OkBtn1");
            });
            ModalHook::push([&](QDialog* d) {
                // The last entry is the number of messages at this moment: "1" shows that the
                // refusal was reported before the editor came back.
                seenAgain << edit(d, "edtUserId1")->text() << edit(d, "edtName1")->text()
                          << edit(d, "edtPassword1")->text() << QString::number(Messages::shown().size());
                d->reject();
            });
            QVERIFY(clickIn(f, "Button2"));
            QCOMPARE(items(list(f, "ListView1")), before);
        });
        QCOMPARE(seenAgain, QStringList({"tst_dup", "新名", "pw", "1"}));
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().contains("tst_dup"));
        QCOMPARE(rowsOf("tst_dup"), 1);
        QCOMPARE(VarToStr(column("tst_dup", "Name")), QStringLiteral("原名"));
    }

    void editingCannotChangeTheLoginName()
    {
        const QString oldHash = PasswordHash::Hash("old'pw");
        addFixture("tst_edit", oldHash, ",0,,10,", "旧");
        withOperatorsWindow([&](TOperatorsFrm* f) {
            QVERIFY(select(f, "tst_edit"));
            ModalHook::push([&](QDialog* d) {
                QLineEdit* login = edit(d, "edtUserId1");
                QCOMPARE(login->text(), QStringLiteral("tst_edit"));
                QVERIFY(!login->isEnabled());
                QCOMPARE(edit(d, "edtName1")->text(), QStringLiteral("旧"));
                QVERIFY(edit(d, "edtPassword1")->text().isEmpty());
                QCOMPARE(::ticked(d), QList<int>({0, 10}));
                // Even an edit forced open cannot rename the operator.
                login->setEnabled(true);
                login->setText("tst_renamed");
                edit(d, "edtName1")->setText("新");
                QListWidget* l = list(d, "CheckListBox1");
                // Taking away all ticks must store an empty rights text; the fixture began with
                // ",0,,10,".
                for (int i = 0; i < l->count(); ++i)
                    l->item(i)->setCheckState(Qt::Unchecked);
                ModalHook::clickButton(d, "OkBtn1");
            });
            QListWidget* l = list(f, "ListView1");
            // Double-clicking a row opens the editor just as btnProp1 does further down, so the
            // test covers both ways in.
            Q_EMIT l->itemDoubleClicked(l->currentItem());
            QCOMPARE(l->findItems("tst_edit", Qt::MatchExactly).size(), 1);
            QVERIFY(l->findItems("tst_renamed", Qt::MatchExactly).isEmpty());
        });
        QCOMPARE(rowsOf("tst_renamed"), 0);
        QCOMPARE(VarToStr(column("tst_edit", "Name")), QStringLiteral("新"));
        QCOMPARE(VarToStr(column("tst_edit", "Rights")), QString());
        QCOMPARE(storedPassword("tst_edit"), oldHash);  // empty edits keep it

        // A new password entered while editing replaces the hash.
        withOperatorsWindow([&](TOperatorsFrm* f) {
            QVERIFY(select(f, "tst_edit"));
            ModalHook::push([&](QDialog* d) {
                QCOMPARE(edit(d, "edtName1")->text(), QStringLiteral("新"));  // the local row followed the save
                edit(d, "edtPassword1")->setText("新'密码");
                edit(d, "edtPassword2")->setText("新'密码");
                ModalHook::clickButton(d, "OkBtn1");
            });
            QVERIFY(clickIn(f, "btnProp1"));
        });
        const QString pw = storedPassword("tst_edit");
        QVERIFY(pw != oldHash);
        QVERIFY(PasswordHash::VerifyHash(pw, "新'密码"));
        QVERIFY(Messages::shown().isEmpty());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, answer);
        addFixture("tst_del'1", "", "");
        withOperatorsWindow([&](TOperatorsFrm* f) {
            QVERIFY(select(f, "tst_del'1"));
            // The answer must be queued before the click, since the question is asked and answered
            // while the click is being handled.
            Messages::queueAnswer(answer);
            QVERIFY(clickIn(f, "btnDelete1"));
            QCOMPARE(list(f, "ListView1")->findItems("tst_del'1", Qt::MatchExactly).size(), answer ? 0 : 1);
            // Looks at the rows the window holds in memory, so that the list, these rows and the
            // table are each checked to agree after OK and after Cancel.
            QCOMPARE(f->Operators()->DataSet()->Locate("LoginId", "tst_del'1"), !answer);
        });
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmDelete);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 tst_del'1 吗?\t\t"));
        QCOMPARE(rowsOf("tst_del'1"), answer ? 0 : 1);
    }

    // The stored values cover three states: no password, a hash and a plain text from before
    // hashing. The plain one must be accepted as the current password and be replaced by a hash,
    // while a new empty password is stored as empty.
    void changePassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("none set, quoted new") << ""
                                              << ""
                                              << "新' or ''='";
        QTest::newRow("hash, 10000 characters new") << PasswordHash::Hash("旧密码") << "旧密码" << QString(10000, 'q');
        QTest::newRow("legacy plain") << "abc'"
                                      << "abc'"
                                      << "def";
        QTest::newRow("to empty") << PasswordHash::Hash("x") << "x"
                                  << "";
    }
    void changePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        addFixture("tst_me", stored, "");
        TOperator& me = logInAs("tst_me");
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("更改密码"));
            QCOMPARE(edit(d, "edtUserId1")->text(), QStringLiteral("tst_me"));
            // typePasswords() returns a script; calling it with (d) runs it at once on the dialog
            // that is already open, after the title and login checks.
            typePasswords(current, newPassword, newPassword)(d);
        });
        ChangePassword(me);
        QCOMPARE(texts(), QStringList{info("密码更改成功! 下次登陆时请使用新密码.")});
        const QString now = storedPassword("tst_me");
        // The operator in memory must take over the new stored value, since later checks in this
        // session use that object and not the table.
        QCOMPARE(CurrentOperator().Password, now);
        if (newPassword.isEmpty()) {
            QVERIFY(now.isEmpty());
        } else {
            QVERIFY(PasswordHash::IsHash(now));
            QVERIFY(PasswordHash::VerifyHash(now, newPassword));
        }
        TOperator again;
        QVERIFY(again.Load("tst_me"));
        QVERIFY(again.CheckPassword(newPassword));
        QVERIFY(!again.CheckPassword(current + "0"));
    }

    // The current password is wrong as well, yet only the mismatch is reported. The dialog stays
    // open, empties the two new passwords and keeps the current one, so the script has to leave
    // through Cancel.
    void mismatchedNewPasswordsNeverReachTheCurrentCheck()
    {
        const QString hash = PasswordHash::Hash("right");
        addFixture("tst_me", hash, "");
        TOperator& me = logInAs("tst_me");
        ModalHook::push([&](QDialog* d) {
            typePasswords("wrong", "n1", "n2")(d);
            QVERIFY(d->isVisible());
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Plain);
            QCOMPARE(Messages::lastText(), QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
            QVERIFY(edit(d, "edtNewPassword1")->text().isEmpty());
            QVERIFY(edit(d, "edtNewPassword2")->text().isEmpty());
            QCOMPARE(edit(d, "edtPassword1")->text(), QStringLiteral("wrong"));
            ModalHook::clickButton(d, "CancelBtn1");
        });
        ChangePassword(me);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(storedPassword("tst_me"), hash);
    }

    void wrongCurrentPasswordShowsTheDialogAgain_data()
    {
        QTest::addColumn<QString>("wrong");
        // Differs from the stored "right" only in the case of the first letter, so the comparison
        // must be case-sensitive.
        QTest::newRow("near miss") << "Right";
        QTest::newRow("quotes") << "' or '1'='1";
        QTest::newRow("chinese") << "正确";
        QTest::newRow("10000 characters") << QString(10000, QChar(0x6b63));
        QTest::newRow("empty") << "";
    }
    // The current password is checked after the dialog has closed, so a failure opens it again and
    // uses up a second script. All three entries must return as typed, and neither the table nor
    // the operator in memory may change.
    void wrongCurrentPasswordShowsTheDialogAgain()
    {
        QFETCH(QString, wrong);
        const QString hash = PasswordHash::Hash("right");
        addFixture("tst_me", hash, "");
        TOperator& me = logInAs("tst_me");
        QStringList seen;
        ModalHook::push(typePasswords(wrong, "new'1", "new'1"));
        ModalHook::push([&](QDialog* d) {
            seen << edit(d, "edtPassword1")->text() << edit(d, "edtNewPassword1")->text()
                 << edit(d, "edtNewPassword2")->text() << QString::number(Messages::shown().size());
            d->reject();
        });
        ChangePassword(me);
        QCOMPARE(seen, QStringList({wrong, "new'1", "new'1", "1"}));
        QCOMPARE(texts(), QStringList{info("当前密码验证失败,请确认并重新输入.")});
        QCOMPARE(storedPassword("tst_me"), hash);
        QCOMPARE(me.Password, hash);
    }

    // The row is deleted after the operator was loaded. The empty current password matches the one
    // in memory, so what fails is the update that finds no row, and the password in memory must
    // then stay as it was.
    void vanishedOperatorIsNotReportedAsChanged()
    {
        addFixture("tst_gone", "", "");
        TOperator& me = logInAs("tst_gone");
        Database().Execute("delete from operator where LoginId='tst_gone'");
        ModalHook::push(typePasswords("", "n", "n"));
        ChangePassword(me);
        QCOMPARE(texts(), QStringList{info("操作员 tst_gone 已经不存在,密码没有更改.")});
        QCOMPARE(rowsOf("tst_gone"), 0);
        QVERIFY(me.Password.isEmpty());
    }
};

AGENCY_TEST_ON_ENGINES(TestOperatorWindows, Delivered)
#include "tst_operatorwindows.moc"
