// The jobs agency runs from the command line without a display, on both
// engines: login by --user and AGENCY_PASSWORD, the rights of the menu
// commands, the log entries, and what each job leaves behind.
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "app/jobs.h"
#include "core/database.h"
#include "core/utils.h"
#include "testdb.h"

namespace {
// Each case runs a job inside the test's own process: run() sets the password variable, parses the
// arguments and passes them to Jobs::Run, whose exit code is compared. Jobs and checks share the
// one Database(), and a job closes it at its end, so a test connects again with m_conn before it
// reads rows. init() empties the log before each row, which lets events() be compared as a
// complete list.
const TCommandLine kAgency({QStringLiteral("agency"), QString(), QString(), QString(), true});

// Splits at blanks, so no argument may contain one, file paths included. A parse error is a
// mistake in the test's own text and stops the program, so it cannot be taken for a job that
// returned 1.
int run(const QString& arguments, const QString& password = QStringLiteral("secret"))
{
    // Written on every call, because the variable outlives the call and the next job would
    // otherwise log in with the previous password.
    qputenv("AGENCY_PASSWORD", password.toUtf8());
    const TCommandLine::TParsed p = kAgency.Parse(
        QStringList{QStringLiteral("agency")} + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts), true);
    if (!p.error.isEmpty())
        qFatal("%s", qPrintable(p.error));
    return Jobs::Run(p);
}

// One "LoginId|EventItem" string for each row, in AutoId order, so a comparison checks the
// sequence as well as the content.
QStringList events()
{
    QSqlQuery q = Database().Select(QStringLiteral("select LoginId, EventItem from events order by AutoId"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return out;
}

// Counts all stored houses, those in the recycle box included.
int houses()
{
    return VarToInt(Database().SelectValue(QStringLiteral("select count(*) from house")));
}
}  // namespace

class TestJobs : public QObject {
    Q_OBJECT
    QString m_conn;
    // One folder lives for the whole class, so a file from an earlier row is still there unless
    // the test removes it.
    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // Kept before the first job runs, since every later reconnect depends on it.
        m_conn = TestDb::CurrentConnectionString();
        TestDb::GrantDemoShopRights();
        QVERIFY(TestDb::PointConfigAtCurrent());
    }
    void init()
    {
        // Every job closes the connection when it ends.
        if (!Database().Connected())
            QVERIFY(Database().TryConnect(m_conn, nullptr));
        Database().ExecuteDirect(QStringLiteral("delete from events"));
        // Plain passwords, as an older database keeps them: the login hashes them.
        Database().ExecuteDirect(QStringLiteral("update operator set [Password]='secret'"));
    }

    // Pairs a command with an operator who may use it and one who may not: the house export
    // returns 0 for wangfang and 1 for zhangwei. The @ stands for the temporary folder, which the
    // test fills in.
    void commandsNeedTheRightsOfTheMenu_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("check, any operator") << "check --user zhangwei" << 0;
        QTest::newRow("export with the export right") << "export houses @/h.csv --user wangfang" << 0;
        QTest::newRow("export without it") << "export houses @/h.csv --user zhangwei" << 1;
        QTest::newRow("backup as sa") << "backup @/b.bak --user sa" << 0;
        QTest::newRow("backup by another") << "backup @/b.bak --user wangfang" << 1;
        QTest::newRow("restore by another") << "restore @/b.bak --yes --user wangfang" << 1;
        QTest::newRow("no operator given") << "check" << 1;
        QTest::newRow("no such operator") << "check --user nobody" << 1;
    }
    void commandsNeedTheRightsOfTheMenu()
    {
        QFETCH(QString, arguments);
        QFETCH(int, code);
        arguments.replace(QStringLiteral("@"), m_dir.path());
        // A file left by an earlier row would spoil the existence checks at the end.
        QFile::remove(file(QStringLiteral("h.csv")));
        QFile::remove(file(QStringLiteral("b.bak")));
        QCOMPARE(run(arguments), code);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        // Takes the word after "--user ": "backup /tmp/b.bak --user sa" gives "sa". Without the
        // option the result is empty, and no log entries are expected.
        const QString user = arguments.section(QStringLiteral("--user "), 1).section(QLatin1Char(' '), 0, 0);
        // A login writes its entry and the logout's, refused right or not.
        const bool loggedIn = user == QLatin1String("sa") || user == QLatin1String("wangfang") ||
                              user == QLatin1String("zhangwei");
        const QStringList expected = loggedIn ? QStringList{user + "|登陆系统", user + "|登出系统"} : QStringList();
        QCOMPARE(events(), expected);
        // The file must exist exactly when the job returned 0, so a refused export may not leave
        // even an empty one.
        if (arguments.startsWith(QLatin1String("export")))
            QCOMPARE(QFile::exists(file(QStringLiteral("h.csv"))), code == 0);
        if (arguments.startsWith(QLatin1String("backup")))
            QCOMPARE(QFile::exists(file(QStringLiteral("b.bak"))), code == 0);
    }

    // Differs from a refused right, which leaves a login and a logout entry: here the login itself
    // fails and the log stays empty.
    void wrongPasswordLogsNothingAndFails()
    {
        QCOMPARE(run(QStringLiteral("check --user sa"), QStringLiteral("guess")), 1);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        QCOMPARE(events(), QStringList{});
        // The variable is set but empty this time, while the stored password is not.
        QCOMPARE(run(QStringLiteral("check --user sa"), QString()), 1);
    }

    void exportWritesEveryFormatWithMaskedContacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << "list.csv";
        QTest::newRow("html") << "list.html";
        QTest::newRow("xlsx") << "list.xlsx";
    }
    void exportWritesEveryFormatWithMaskedContacts()
    {
        QFETCH(QString, name);
        const QString path = file(name);
        QFile::remove(path);
        // liuyang works in the other shop: the contacts of 总店's houses read masked.
        QCOMPARE(run(QStringLiteral("export houses %1 --user liuyang").arg(path)), 0);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.size() > 100);
        if (name.endsWith(QLatin1String(".xlsx"))) {
            // An xlsx file is a zip archive, which starts with these two letters. Its text is
            // normally compressed, so the plain searches below do not apply to it.
            QVERIFY(bytes.startsWith("PK"));
            return;
        }
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(text.contains(QStringLiteral("***")));
        QVERIFY(!text.contains(QStringLiteral("13800001037")));  // house 1's owner telephone
        // The list as the house centre opens it: the recycle box left out.
        const int listed = VarToInt(
            Database().SelectValue(QStringLiteral("select count(*) from house where abs(IsRecycle)=0")));
        // At least one house must lie in the recycle box, or the line count below could not show
        // that such houses are left out.
        QVERIFY(listed < houses());
        // One line for each listed house and one for the headings: 3 houses would make 4 line
        // ends. The last line must be closed too.
        if (name.endsWith(QLatin1String(".csv")))
            QCOMPARE(int(text.count(QStringLiteral("\r\n"))), listed + 1);
    }

    void backupThenRestoreBringsTheRowsBack()
    {
        const QString bak = file(QStringLiteral("round.bak"));
        QFile::remove(bak);
        const int before = houses();
        QCOMPARE(run(QStringLiteral("backup %1 --user sa").arg(bak)), 0);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        // The visits refer to the house by its Id, so they go before it.
        Database().ExecuteDirect(QStringLiteral("delete from housevisits where HouseId=1"));
        Database().ExecuteDirect(QStringLiteral("delete from house where Id=1"));
        // The count has to fall first, otherwise the equal count after the restore would prove
        // nothing.
        QCOMPARE(houses(), before - 1);
        QCOMPARE(run(QStringLiteral("restore %1 --yes --user sa").arg(bak)), 0);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        QCOMPARE(houses(), before);
        // Not a backup: refused, and the database stays.
        const QString junk = file(QStringLiteral("junk.bak"));
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("not a database");
        // Closed before the job starts, so the text is on disk and the file is not held open while
        // the restore reads it.
        j.close();
        QCOMPARE(run(QStringLiteral("restore %1 --yes --user sa").arg(junk)), 1);
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        QCOMPARE(houses(), before);
    }
};

AGENCY_TEST_ON_ENGINES(TestJobs, Delivered)
#include "tst_jobs.moc"
