// Operators and rights: the rights text, the right table, password storage
// and checking, refusals, and the operator record set on both engines.
#include <QApplication>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "testdb.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "users/passwordhash.h"
#include "users/rights.h"

namespace {
// Reads the column itself, past TOperator and TOperatorSet, so tests see the stored form: hash,
// plain text or empty.
QString storedPassword(const QString& loginId)
{
    return VarToStr(Database().SelectValue(QStringLiteral("select [Password] from operator where LoginId=:LoginId"),
                                           {{"LoginId", loginId}}));
}

// Writes the value as given, without hashing. This is how a test creates a row with an old
// plain-text password.
void setStoredPassword(const QString& loginId, const QString& value)
{
    Database().Execute(QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
                       {{"Password", value}, {"LoginId", loginId}});
}

int operatorRows(const QString& loginId)
{
    return VarToInt(Database().SelectValue(QStringLiteral("select count(*) from operator where LoginId=:LoginId"),
                                           {{"LoginId", loginId}}));
}

// An operator that exists only in memory. Login name and rights text are enough for the rights
// checks, so no row has to be created.
TOperator withRights(const QString& loginId, const QString& rights)
{
    TOperator op;
    op.LoginId = loginId;
    op.Rights = rights;
    return op;
}

QStringList listed(TOperatorSet& set)
{
    QStringList out;
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        out << set.LoginIdFld->DisplayTextAt(r);
    return out;
}
}  // namespace

// Rights are tested first as text and table, then through TOperator. Password tests write through
// TOperatorSet or directly into the column, check with TOperator, and read the stored value back.
// Changes made through the record set are verified twice, in its local rows and in the database,
// since the two must agree.
class TestOperators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only logins starting with "tst" are removed, so a test that adds an operator must use that
    // prefix. Changes to the delivered operators are not undone here.
    void init()
    {
        Messages::clearShown();
        Database().Execute(QStringLiteral("delete from operator where LoginId like 'tst%'"));
    }

    // Each number stands between its own two commas, so neighbouring items are separated by a
    // double comma. Searching ",10," for ",1," finds nothing, and ",100001," does not contain
    // ",10001,". The rows pair such near misses with real matches.
    void rightsCommaRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("granted");
        QTest::newRow(",10, grants 10") << ",10," << 10 << true;
        QTest::newRow(",10, not 1") << ",10," << 1 << false;
        QTest::newRow(",10, not 0") << ",10," << 0 << false;
        QTest::newRow("middle item") << ",0,,23,,1," << 23 << true;
        QTest::newRow("last item") << ",0,,23,,1," << 1 << true;
        QTest::newRow("digits of an item") << ",0,,23,,1," << 2 << false;
        QTest::newRow("100001 is not 10001") << ",100001," << 10001 << false;
        QTest::newRow("100001 itself") << ",100001," << 100001 << true;
        QTest::newRow("10000 is not 1000") << ",10000," << 1000 << false;
        QTest::newRow("empty text") << "" << 0 << false;
    }
    // The same case goes through the text check, an operator and the parser, which must agree. The
    // operator is not sa, because sa holds every right whatever its text says.
    void rightsCommaRule()
    {
        QFETCH(QString, text);
        QFETCH(int, right);
        QFETCH(bool, granted);
        QCOMPARE(Rights::Grants(text, right), granted);
        QCOMPARE(withRights("zhangwei", text).HasRight(Right(right)), granted);
        QCOMPARE(Rights::Parse(text).contains(right), granted);
    }

    // Build sorts by the rights table, not by number or input order: {1, 0, 23} becomes
    // ",0,,23,,1,". A repeated number is written once, and 99, which is not in the table, follows
    // the known 30. Building and parsing the full table must give back the same list.
    void rightsTextIsWrittenInTableOrder()
    {
        QCOMPARE(Rights::Build({1, 0, 23}), QStringLiteral(",0,,23,,1,"));
        QCOMPARE(Rights::Build({}), QString());
        QCOMPARE(Rights::Build({10, 10}), QStringLiteral(",10,"));
        QCOMPARE(Rights::Build({99, 30}), QStringLiteral(",30,,99,"));  // unknown numbers keep their items
        QList<int> all;
        for (const TRightDef& r : Rights::Table())
            all << int(r.No);
        QCOMPARE(Rights::Parse(Rights::Build(all)), all);
        // The delivered system user carries exactly the table, in order.
        QCOMPARE(VarToStr(Database().SelectValue("select Rights from operator where LoginId='sa'")),
                 Rights::Build(all));
    }

    // The order is fixed in full because Build writes rights in it. MainListCount splits the
    // table: the entry just before it is the help menu, and the entry at that index is
    // CompanySettings. 10001 has no entry, so its caption is empty.
    void rightTableOrderAndCaptions()
    {
        const QList<int> expected{0,  23,    1,      24,    14,    25,    16,    26,    27,    28,   20, 4,
                                  21, 22,    29,     18,    5,     6,     7,     8,     10,    11,   12, 13,
                                  30, 10000, 100001, 10002, 10003, 10004, 10008, 10006, 10005, 10007};
        QList<int> numbers;
        for (const TRightDef& r : Rights::Table())
            numbers << int(r.No);
        QCOMPARE(numbers, expected);
        QCOMPARE(Rights::Table().at(Rights::MainListCount - 1).Caption, QStringLiteral("帮助菜单"));
        QCOMPARE(Rights::Table().at(Rights::MainListCount).No, Right::CompanySettings);
        QCOMPARE(Rights::CaptionOf(Right::OperatorSettings), QStringLiteral("操作员及权限管理"));
        QCOMPARE(Rights::CaptionOf(Right::Operators), QStringLiteral("操作员权限管理"));
        QCOMPARE(Rights::CaptionOf(Right(10001)), QString());
    }

    // Each password contains a lowercase letter, so that the toUpper check in the test really
    // tries a different one.
    void passwordsAreStoredHashed_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain ascii") << "secret1";
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('p'));
        QTest::newRow("quotes and Chinese") << QStringLiteral("it's \"密码\"; --'");
    }
    // Adds an operator through the record set, then checks the column, the local row and a freshly
    // loaded operator. Appending "x" must fail even after 10,000 characters, which shows that the
    // end of a long password counts too.
    void passwordsAreStoredHashed()
    {
        QFETCH(QString, password);
        TOperatorSet set;
        set.Add("tstuser", password, ",0,", "备注", "13900000000", "测试");
        const QString stored = storedPassword("tstuser");
        QVERIFY(PasswordHash::IsHash(stored));
        QVERIFY(!stored.contains(password));
        QVERIFY(set.DataSet()->Locate("LoginId", "tstuser"));
        QCOMPARE(set.PasswordFld->AsString(), stored);  // the local row holds no plain text either

        TOperator op;
        QVERIFY(op.Load("tstuser"));
        QVERIFY(op.CheckPassword(password));
        QVERIFY(!op.CheckPassword(password + "x"));
        QVERIFY(!op.CheckPassword(password.toUpper()));
        QVERIFY(!op.CheckPassword(QString()));
        QCOMPARE(storedPassword("tstuser"), stored);  // a hash is never rewritten by a check
    }

    // Two hashes of one password differ, so a password can be checked only with VerifyHash, never
    // by hashing again and comparing strings. A malformed hash must give false instead of an
    // exception.
    void hashesAreSalted()
    {
        const QString a = PasswordHash::Hash("same"), b = PasswordHash::Hash("same");
        QVERIFY(a != b);
        QVERIFY(PasswordHash::VerifyHash(a, "same") && PasswordHash::VerifyHash(b, "same"));
        QVERIFY(!PasswordHash::VerifyHash("$argon2id$broken", "same"));
    }

    void legacyPlainPasswordIsReplacedByItsHash_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("ascii") << "abc123";
        QTest::newRow("quotes and Chinese") << QStringLiteral("王'芳\"1");
    }
    // A plain password is accepted once and then replaced. Failed checks leave the column alone;
    // the first successful one writes the hash to the database and to op.Password. A second
    // operator loaded afterwards verifies against that hash, and the stored value must not change
    // again.
    void legacyPlainPasswordIsReplacedByItsHash()
    {
        QFETCH(QString, plain);
        setStoredPassword("lina", plain);
        TOperator op;
        QVERIFY(op.Load("lina"));
        QVERIFY(!op.CheckPassword(plain + "x"));
        QVERIFY(!op.CheckPassword(QString()));
        QCOMPARE(storedPassword("lina"), plain);  // a failed check changes nothing

        QVERIFY(op.CheckPassword(plain));
        const QString stored = storedPassword("lina");
        QVERIFY(PasswordHash::IsHash(stored));
        QCOMPARE(op.Password, stored);

        TOperator again;
        QVERIFY(again.Load("lina"));
        QVERIFY(again.CheckPassword(plain));
        // The "!" is needed because the second password has no letters that toUpper changes;
        // without it the text would be the correct password.
        QVERIFY(!again.CheckPassword(plain.toUpper() + "!"));
        QCOMPARE(storedPassword("lina"), stored);
        // init removes only "tst" rows, so lina's password has to be emptied here for later tests.
        setStoredPassword("lina", QString());
    }

    // A successful check with an empty password must not turn the empty column into a hash, unlike
    // the plain-text case above.
    void emptyStoredPasswordAcceptsOnlyTheEmptyOne()
    {
        TOperator op;
        QVERIFY(op.Load("wangfang"));
        QVERIFY(op.CheckPassword(QString()));
        QVERIFY(!op.CheckPassword("x"));
        QCOMPARE(storedPassword("wangfang"), QString());
    }

    // Load reports an unknown login by returning false and must not touch the fields. A new
    // operator stays empty, and one already loaded as liuyang keeps its name, note and rights
    // after the failed call.
    void unknownLoginLeavesTheOperatorAsItWas()
    {
        TOperator op;
        QVERIFY(!op.Load("nobody"));
        QVERIFY(op.LoginId.isEmpty());
        QVERIFY(!op.CheckPassword(QString()));  // no login name: nothing verifies

        QVERIFY(op.Load("liuyang"));
        QVERIFY(!op.Load("nobody"));
        QCOMPARE(op.LoginId, QStringLiteral("liuyang"));
        QCOMPARE(op.Name, QStringLiteral("刘洋"));
        QCOMPARE(op.Note, QStringLiteral("武侯分店负责人"));
        QVERIFY(op.HasRight(Right::ModifyHouse) && !op.HasRight(Right::Operators));
    }

    // A granted right returns true without a message. A refusal always shows one with the number
    // of the right in parentheses, such as (1) for AssignBroker. With false as second argument the
    // call then returns false; by default it throws SilentAbort, so callers can use it as a guard.
    void checkRightRefusal()
    {
        const TOperator op = withRights("zhangwei", ",10,");
        QVERIFY(op.CheckRight(Right::ExportMenu));
        QVERIFY(Messages::shown().isEmpty());

        QVERIFY(!op.CheckRight(Right::AssignBroker, false));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(1).\t"));

        QVERIFY_THROWS_EXCEPTION(SilentAbort, op.CheckRight(Right::OperatorSettings));
        QVERIFY(Messages::lastText().contains(QStringLiteral("请与管理员联系(100001).")));

        // An empty rights text must not grant right 0, the number an empty item could be mistaken
        // for.
        const TOperator none = withRights("lina", QString());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, none.CheckRight(Right::Register));
        QVERIFY(Messages::lastText().contains(QStringLiteral("(0).")));
    }

    void systemUserHoldsEveryRight()
    {
        TOperator sa;
        QVERIFY(sa.Load("sa"));
        // With the text cleared, the rights can come only from the login name. Even 12345, which
        // is not in the table, must then be granted.
        sa.Rights.clear();
        QVERIFY(sa.IsSystemUser());
        for (const TRightDef& r : Rights::Table())
            QVERIFY2(sa.HasRight(r.No), qPrintable(QString::number(int(r.No))));
        QVERIFY(sa.HasRight(Right(12345)));
        QVERIFY(sa.CheckRight(Right::Operators));
        sa.RequireSystemUser();
        QVERIFY(Messages::shown().isEmpty());

        const TOperator other = withRights("wangfang", ",8,");
        QVERIFY(!other.IsSystemUser());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, other.RequireSystemUser());
        QVERIFY(Messages::lastText().contains(QStringLiteral("只有系统用户(sa)才能执行此操作.")));
    }

    void settingTheCurrentOperatorSetsTheSession()
    {
        TOperator op;
        QVERIFY(op.Load("liuyang"));
        SetCurrentOperator(op, 2);
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("liuyang"));
        QCOMPARE(CurrentOperator().Rights, op.Rights);
        QCOMPARE(Session::LoginId(), QStringLiteral("liuyang"));
        QCOMPARE(Session::ShopId(), 2);
        // init does not clear the session, so the login and shop set here are removed before the
        // next test.
        Session::Clear();
    }

    // The count of 4 depends on init having removed the "tst" operators and on other tests leaving
    // the delivered ones in place.
    void operatorSetNeverListsTheSystemUser()
    {
        TOperatorSet set;
        const QStringList names = listed(set);
        QVERIFY(!names.contains("sa"));
        QCOMPARE(names.size(), 4);
        QVERIFY(names.contains("wangfang") && names.contains("liuyang"));
        QCOMPARE(set.RightsFld->DisplayLabel(), QStringLiteral("权限"));
    }

    // One operator goes through adding, two updates and deletion. The operator is loaded again
    // after each write to see the database, and the record set is checked for the same values.
    void addUpdateDelete()
    {
        TOperatorSet set;
        const int before = set.DataSet()->RecordCount();
        set.Add("tstzhao", "first", ",0,,22,", "新员工", "13911112222", "赵磊");
        QCOMPARE(set.DataSet()->RecordCount(), before + 1);
        // Read without Locate, so the set must stand on the new record after Add.
        QCOMPARE(set.NameFld->AsString(), QStringLiteral("赵磊"));
        TOperator op;
        QVERIFY(op.Load("tstzhao"));
        QCOMPARE(op.Rights, QStringLiteral(",0,,22,"));
        QCOMPARE(op.Contact, QStringLiteral("13911112222"));
        QVERIFY(op.CheckPassword("first"));

        // No new password: the stored hash stays.
        const QString hash = storedPassword("tstzhao");
        // An empty password means keep the old one, while empty rights are stored as empty. The
        // two arguments look alike but behave differently.
        set.Update("tstzhao", QString(), QString(), "调岗", "", "赵磊");
        QCOMPARE(storedPassword("tstzhao"), hash);
        QVERIFY(op.Load("tstzhao"));
        QCOMPARE(op.Rights, QString());
        QCOMPARE(op.Note, QStringLiteral("调岗"));
        QVERIFY(op.CheckPassword("first"));
        // The field objects read the current record, so the row is located again before they are
        // compared.
        QVERIFY(set.DataSet()->Locate("LoginId", "tstzhao"));
        QCOMPARE(set.NoteFld->AsString(), QStringLiteral("调岗"));
        QCOMPARE(set.PasswordFld->AsString(), hash);

        // A new password replaces it, again only as a hash.
        set.Update("tstzhao", "second", ",8,", "", "", "赵磊");
        QVERIFY(PasswordHash::IsHash(storedPassword("tstzhao")));
        QVERIFY(op.Load("tstzhao"));
        QVERIFY(op.CheckPassword("second"));
        QVERIFY(!op.CheckPassword("first"));
        QVERIFY(set.DataSet()->Locate("LoginId", "tstzhao"));
        QCOMPARE(set.PasswordFld->AsString(), storedPassword("tstzhao"));
        QCOMPARE(set.RightsFld->AsString(), QStringLiteral(",8,"));

        set.Delete("tstzhao");
        QCOMPARE(operatorRows("tstzhao"), 0);
        QCOMPARE(set.DataSet()->RecordCount(), before);
        QVERIFY(!set.DataSet()->Locate("LoginId", "tstzhao"));
    }

    // Add stores an empty password as an empty column, not as the hash of an empty text, and the
    // operator can then log in with an empty one.
    void emptyPasswordStaysEmpty()
    {
        TOperatorSet set;
        set.Add("tstnopw", QString(), QString(), QString(), QString(), QString());
        QCOMPARE(storedPassword("tstnopw"), QString());
        TOperator op;
        QVERIFY(op.Load("tstnopw"));
        QVERIFY(op.CheckPassword(QString()));
    }

    // The record set never lists sa, so searching its rows alone could not refuse that name. The
    // second case covers this.
    void duplicateLoginNameIsRefused_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::newRow("operator") << "wangfang";
        QTest::newRow("system user") << "sa";
    }
    void duplicateLoginNameIsRefused()
    {
        QFETCH(QString, loginId);
        const QString hash = storedPassword(loginId);
        TOperatorSet set;
        const int rows = set.DataSet()->RecordCount();
        // Written as try and catch because the message text is compared too; QFAIL leaves the test
        // if Add returns normally. Afterwards the set's row count, the single stored row and its
        // password must be unchanged.
        try {
            set.Add(loginId, "other", ",8,", "", "", "冒名");
            QFAIL("a second row with the same login name was accepted");
        } catch (const AgencyError& e) {
            QCOMPARE(e.message(), QStringLiteral("登陆名 %1 已经存在,请使用其他登陆名.").arg(loginId));
        }
        QCOMPARE(set.DataSet()->RecordCount(), rows);
        QCOMPARE(operatorRows(loginId), 1);
        QCOMPARE(storedPassword(loginId), hash);
    }
};

// The moc output included below needs the complete class definition, so it stays at the end of the
// file.
AGENCY_TEST_ON_ENGINES(TestOperators, Delivered)
#include "tst_operators.moc"
