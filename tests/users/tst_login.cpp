// The login dialog, driven offscreen on both engines.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

#include "core/database.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "data/shopset.h"
#include "testdb.h"
#include "users/loginfrm.h"
#include "users/operator.h"
#include "users/passwordhash.h"

namespace {
// shopRow is a row of the shop combo, not a shop id: row 0 leads to shop 1 in
// firstStartOffersSaAndShopOne. With -1 the combo has no selection.
struct Attempt {
    QString login;
    QString password;
    int shopRow;  // -1: none
};
// Fills the dialog and presses OK once per attempt; cancels after the last
// when it is still open. Returns the login name the dialog showed at first.
QString drive(const QList<Attempt>& attempts, bool* accepted)
{
    QString shownLogin;
    // The handler captures locals by reference, which works because RunLogin opens the dialog and
    // runs it before drive returns.
    ModalHook::push([&](QDialog* d) {
        auto* login = d->findChild<QComboBox*>("edtLoginId1");
        auto* pw = d->findChild<QLineEdit*>("edtPassword1");
        auto* shop = d->findChild<QComboBox*>("cmbShop1");
        // Read before the loop overwrites the box, so it is the name the dialog offered by itself.
        shownLogin = login->currentText();
        for (const Attempt& a : attempts) {
            login->setCurrentText(a.login);
            pw->setText(a.password);
            shop->setCurrentIndex(a.shopRow);
            ModalHook::clickButton(d, "OkBtn1");
            // A closed dialog means that the login was accepted, so the remaining attempts are
            // skipped and reject is not called.
            if (!d->isVisible())
                return;
        }
        // Reached when no attempt was accepted, or at once for an empty list. It ends the modal
        // dialog so that RunLogin can return.
        d->reject();
    });
    *accepted = RunLogin();
    return shownLogin;
}
}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The shop set is shared by the whole run and opened once, before the first dialog.
    void initTestCase() { SharedShopSet().OpenAll(); }
    // Removing the ini file forgets the last login, which the first-start test needs. The shop
    // rights are granted again each time, because one test reloads that table.
    void init()
    {
        Messages::clearShown();
        QFile::remove(Paths::CfgIniPath());
        Session::Clear();
        TestDb::GrantDemoShopRights();
    }

    // Reloading the shop rights undoes the grant made in init. Each operator tries both shops with
    // an empty password and gets the shop message each time, not the password one. Messages are
    // cleared per operator, so the expected count is 2.
    void deliveredDemonstrationOperatorsCannotLogIn()
    {
        TestDb::ReloadDelivered({"shopsright"});
        bool ok = false;
        for (const char* login : {"wangfang", "zhangwei", "lina", "liuyang"}) {
            Messages::clearShown();
            drive({{QString::fromLatin1(login), "", 0}, {QString::fromLatin1(login), "", 1}}, &ok);
            QVERIFY(!ok);
            QCOMPARE(Messages::shown().size(), 2);
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n用户不能登陆该分店.\t"));
            QVERIFY(Session::LoginId().isEmpty());
        }
        // sa still logs in, and may grant them a shop.
        drive({{"sa", "", 0}}, &ok);
        QVERIFY(ok);
        QCOMPARE(Session::LoginId(), QStringLiteral("sa"));
    }

    void firstStartOffersSaAndShopOne()
    {
        bool ok = false;
        const QString shown = drive({{"sa", "", 0}}, &ok);
        QCOMPARE(shown, QStringLiteral("sa"));
        QVERIFY(ok);
        QCOMPARE(Session::LoginId(), QStringLiteral("sa"));
        QCOMPARE(Session::ShopId(), 1);
        const IniFile ini(Paths::CfgIniPath());
        QCOMPARE(ini.readString("Login", "LastLoginId"), QStringLiteral("sa"));
        QCOMPARE(ini.readInteger("Login", "LastShopId", 0), 1);
    }

    // Row 1 of the combo is chosen, and the session must hold the id of the shop set's current
    // record.
    void saLogsInToEveryShop()
    {
        bool ok = false;
        drive({{"sa", "", 1}}, &ok);
        QVERIFY(ok);
        QCOMPARE(Session::ShopId(), SharedShopSet().IdFld->AsInteger());
        QVERIFY(CurrentOperator().IsSystemUser());
    }

    // Three attempts leave only two messages: a wrong password and an unknown login give the same
    // text, and the attempt without a shop adds none. The dialog stays open throughout, so drive
    // cancels it.
    void refusals()
    {
        // The password contains a quote and SQL text, so the login below succeeds only if it is
        // handled as plain data.
        Database().Execute("update operator set [Password]=:P where LoginId='zhangwei'",
                           {{"P", PasswordHash::Hash("密码' or 1=1 --")}});
        bool ok = false;
        drive({{"zhangwei", "wrong", 0}, {"nobody", "", 0}, {"zhangwei", "", -1}}, &ok);
        QVERIFY(!ok);
        QStringList texts;
        for (const auto& m : Messages::shown())
            texts << m.text;
        QCOMPARE(texts, QStringList({"\r\n用户密码验证失败,不能登陆.\t", "\r\n用户密码验证失败,不能登陆.\t"}));
        QVERIFY(Session::LoginId().isEmpty());

        Messages::clearShown();
        // The right password, but no shop right for shop 2.
        drive({{"zhangwei", "密码' or 1=1 --", 1}, {"zhangwei", "密码' or 1=1 --", 0}}, &ok);
        QVERIFY(ok);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n用户不能登陆该分店.\t"));
        QCOMPARE(Session::LoginId(), QStringLiteral("zhangwei"));
        QCOMPARE(IniFile(Paths::CfgIniPath()).readString("Login", "LastLoginId"), QStringLiteral("zhangwei"));

        // Remembered for the next dialog.
        const QString shown = drive({}, &ok);
        // drive got no attempts, so the dialog was just cancelled after its name was read, and ok
        // must be false.
        QCOMPARE(shown, QStringLiteral("zhangwei"));
        QVERIFY(!ok);
    }
};

AGENCY_TEST_ON_ENGINES(TestLogin, Delivered)
#include "tst_login.moc"
