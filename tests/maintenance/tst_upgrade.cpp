// The first-start upgrade on both engines: the script's line kinds, one
// transaction that every failure and every Cancel undoes, the messages, the
// dialog's rules, and a real carry-over from an older database file.
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/configer.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/utils.h"
#include "data/schema.h"
#include "maintenance/dbupgradefrm.h"
#include "maintenance/dbupgrader.h"
#include "maintenance/upgradescript.h"
#include "testdb.h"

namespace {
int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

// Row counts of the tables a script may touch, to compare before and after.
QStringList snapshot()
{
    QStringList out;
    for (const QString& t : QStringList{"house", "client", "operator", "options", "keyvalue", "Company"})
        out << QStringLiteral("%1=%2").arg(t).arg(count(QStringLiteral("select count(*) from %1").arg(t)));
    // The company name goes in beside the counts because an update leaves every row count as it
    // was; without it a script that changed just this row would compare equal to the state before.
    out << VarToStr(Database().SelectValue("select CompanyName from Company"));
    return out;
}

// Replaces the file's whole content. The bytes reach the disk when f closes at the end of the
// call, so a script or database file can be read straight after it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool shows(MsgKind kind, const QString& text)
{
    for (const ShownMessage& m : Messages::shown())
        if (m.kind == kind && m.text == text)
            return true;
    return false;
}
}  // namespace

// Each test works on a fresh temporary folder and freshly loaded delivered data, so tests may
// delete rows and overwrite files without a later one noticing. Where the engines differ, the test
// branches on TestDb::Current().
class TestUpgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // An upgrader that reads scripts and older files from the test's folder only.
    TDBUpgrader upgrader() const
    {
        TDBUpgrader u(Database());
        // Assigning the list replaces the default folders, so a delivered script is not found
        // through this upgrader. Run(0) therefore fails until a test writes 20to25.sql into the
        // folder, and the damaged-file test has to copy the delivered script in first.
        u.scriptFolders = {m_dir->path()};
        u.oldFolder = m_dir->path();
        return u;
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString script(const QByteArray& text) const
    {
        const QString file = path("fixture.sql");
        writeFile(file, text);
        return file;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Assigning the new folder
    // deletes the previous one with its files. The full reload is needed because a script may
    // change any table.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Messages::clearShown();
        ModalHook::clear();
        TestDb::ReloadAllDelivered();
    }

    void linesAreClassified_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const int blank = int(TUpgradeScript::Kind::Blank), question = int(TUpgradeScript::Kind::Question),
                  statement = int(TUpgradeScript::Kind::Statement);
        QTest::newRow("empty") << ""
                               << "/opt/ag" << blank << "";
        QTest::newRow("blanks and tab") << "  \t "
                                        << "/opt/ag" << blank << "";
        QTest::newRow("question") << "showmessage继续吗?"
                                  << "/opt/ag" << question << "继续吗?";
        // The prefix is compared with its case. A line that misses it falls through to a statement
        // and keeps its text whole, prefix included.
        QTest::newRow("question case is exact") << "ShowMessage继续吗?"
                                                << "/opt/ag" << statement << "ShowMessage继续吗?";
        QTest::newRow("question at the very start") << " showmessage继续吗?"
                                                    << "/opt/ag" << statement << " showmessage继续吗?";
        // The folder /opt/ag/ loses its last separator before it replaces %dir, so '%dir/a.db'
        // becomes '/opt/ag/a.db' with one slash and not two.
        QTest::newRow("folder, trailing separator dropped") << "attach '%dir/a.db' as o"
                                                            << "/opt/ag/" << statement << "attach '/opt/ag/a.db' as o";
        QTest::newRow("folder in upper and mixed case") << "x '%DIR' '%Dir'"
                                                        << "/opt/ag" << statement << "x '/opt/ag' '/opt/ag'";
        // A quote in the folder cannot end the literal it stands in.
        QTest::newRow("quote in the folder") << "x '%dir'"
                                             << "/tmp/o'k" << statement << "x '/tmp/o''k'";
    }
    void linesAreClassified()
    {
        QFETCH(QString, line);
        QFETCH(QString, folder);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const TUpgradeScript::Line l = TUpgradeScript::Classify(line, folder);
        QCOMPARE(int(l.kind), kind);
        QCOMPARE(l.text, text);
    }

    void blankOnlyScriptSucceedsWithoutExecuting()
    {
        const QStringList before = snapshot();
        QList<int> maxima;
        // The text splits into three lines: an empty one, blanks with a carriage return, and a
        // tab. The final line break opens no fourth line. Blank lines count towards the maximum,
        // which is why the last reported one is 3 although nothing is executed.
        const auto result = upgrader().RunScript(script("\n   \r\n\t\n"), {}, [&](int, int max) { maxima << max; });
        QCOMPARE(int(result), int(TDBUpgrader::Result::Succeeded));
        QCOMPARE(Messages::lastText(), TDBUpgrader::kSucceeded);
        QVERIFY(!maxima.isEmpty());
        QCOMPARE(maxima.last(), 3);
        QCOMPARE(snapshot(), before);
    }

    void missingOrEmptyScriptAndMissingOlderFile()
    {
        TDBUpgrader u = upgrader();
        QCOMPARE(int(u.Run(0)), int(TDBUpgrader::Result::Failed));
        QCOMPARE(Messages::lastText(), TDBUpgrader::kNoScript);

        writeFile(path("20to25.sql"), QByteArray());
        QCOMPARE(int(u.RunScript(path("20to25.sql"), {})), int(TDBUpgrader::Result::Failed));
        QCOMPARE(Messages::lastText(), TDBUpgrader::kEmptyScript);

        // The older file is looked for on the embedded engine only.
        writeFile(path("20to25.sql"), "update Company set CompanyName='升级后'\n");
        Messages::clearShown();
        // On SQLite the check for the older file comes before the script runs, so the update is
        // not carried out and the company keeps its name. On the other engine the same folder
        // contents lead to a successful run, because no older file is asked for.
        const auto result = u.Run(0);
        if (TestDb::Current() == Engine::SQLite) {
            QCOMPARE(int(result), int(TDBUpgrader::Result::Failed));
            // Index 0 stands for the step from 2.0: its script is 20to25.sql and its older file
            // qxmlsd2.db. The message ends with the full path in the platform's separators.
            QCOMPARE(Messages::lastText(), TDBUpgrader::kNoOldFile + QDir::toNativeSeparators(path("qxmlsd2.db")));
            QVERIFY(VarToStr(Database().SelectValue("select CompanyName from Company")) != "升级后");
        } else {
            QCOMPARE(int(result), int(TDBUpgrader::Result::Succeeded));
            QCOMPARE(VarToStr(Database().SelectValue("select CompanyName from Company")), QStringLiteral("升级后"));
        }
    }

    void cancelAfterStatementsLeavesTheDatabaseAsBefore()
    {
        const QStringList before = snapshot();
        Messages::queueAnswer(false);
        // The delete and the insert have already run when the question comes, so the unchanged
        // snapshot shows a real rollback. The last delete stands behind the question and is not
        // reached.
        const auto result = upgrader().RunScript(script("delete from house\n"
                                                        "insert into client (Id, Code) values (900, 'K900')\n"
                                                        "showmessage演示数据已删除,继续吗?\n"
                                                        "delete from operator\n"),
                                                 {});
        QCOMPARE(int(result), int(TDBUpgrader::Result::Cancelled));
        QVERIFY(shows(MsgKind::ConfirmAction, "\r\n演示数据已删除,继续吗?"));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(snapshot(), before);
        QVERIFY(!Database().InTransaction());
    }

    void failingStatementRollsBackAndNamesItself()
    {
        const QStringList before = snapshot();
        // The question is answered with yes, so the run goes on to the third statement and its
        // result is Failed and not Cancelled. By then the rows of house are deleted, which the
        // snapshot at the end expects back.
        Messages::queueAnswer(true);
        const auto result = upgrader().RunScript(
            script("delete from house\nshowmessage继续吗?\nupdate nosuchtable set x = 1\ndelete from client\n"), {});
        QCOMPARE(int(result), int(TDBUpgrader::Result::Failed));
        const QString text = Messages::lastText();
        QVERIFY2(text.startsWith("\r\n对不起! 数据库升级失败.详细如下:\r\n"), qPrintable(text));
        QVERIFY2(text.endsWith("\r\n附当时语句是:update nosuchtable set x = 1"), qPrintable(text));
        QVERIFY2(text.contains("nosuchtable"), qPrintable(text));
        QCOMPARE(snapshot(), before);
    }

    void folderMarkIsReplacedInAnyCase()
    {
        const auto result = upgrader().RunScript(
            script("insert into keyvalue (KeyId, Vstr, [Value]) values (900, '%DIR', '%dir/qxmle24.db')\r\n"), {});
        QCOMPARE(int(result), int(TDBUpgrader::Result::Succeeded));
        QSqlQuery q = Database().Select("select Vstr, [Value] from keyvalue where KeyId = 900");
        QVERIFY(q.next());
        // The folder goes in with the platform's separators, while the rest of the literal stays
        // as written in the script. On Windows the second value therefore mixes backslashes with
        // the slash before qxmle24.db.
        const QString folder = QDir::toNativeSeparators(m_dir->path());
        QCOMPARE(q.value(0).toString(), folder);
        QCOMPARE(q.value(1).toString(), folder + "/qxmle24.db");
    }

    void shippedScriptCarriesAnOlderFileOver()
    {
        if (TestDb::Current() != Engine::SQLite) {
            // They read older files of the embedded engine: the server engine does not take them.
            QVERIFY(TDBUpgrader(Database()).LocateScript("20to25").isEmpty());
            return;
        }
        // An older release's file of today's layout, with rows of its own.
        const QString oldFile = path("qxmlsd2.db");
        // SQLite takes a file of zero length as an empty database, and Schema::Create then lays
        // out its tables. The inner block ends the life of old before Run attaches the same file.
        writeFile(oldFile, QByteArray());
        {
            TDatabase old;
            QVERIFY(old.TryConnect(TConfiger::LocalConnectionString(oldFile, QString()), nullptr));
            Schema::Create(old, false);
            old.ExecuteDirect(
                "insert into house (Id, Code, HouseName, IsRecycle) values (7001, 'F7001', '旧版花园', 0)");
            old.ExecuteDirect(
                "insert into house (Id, Code, HouseName, IsRecycle) values (7002, 'F7002', '旧版公寓', 1)");
            old.ExecuteDirect(
                "insert into client (Id, Code, Linkman, LinkTel) values (8001, 'K8001', '旧客户', '138 0000 1234')");
            old.ExecuteDirect(
                "insert into operator (LoginId, [Password], Name, Rights) values ('sa', 'x', '旧管理员', ',0,')");
            // Key 0 is also among the delivered options: this row must replace the delivered one,
            // so the label changes while the number of rows stays equal to deliveredOptions.
            old.ExecuteDirect("insert into options ([Key], Label, List) values (0, '旧列表', '甲\r\n乙')");
            old.ExecuteDirect("insert into keyvalue (KeyId, Vbool) values (1, 0)");
            old.ExecuteDirect("insert into events (AutoId, LoginId, EventItem) values (41, 'sa', '旧日志')");
            old.ExecuteDirect("insert into backup (TypeId, BackDir) values (1, '/old/bak/')");
        }
        const int deliveredOptions = count("select count(*) from options");
        // Built directly and not through upgrader(), so scriptFolders keeps its default and the
        // delivered script is found. Just the folder of the older file points to the test's own.
        TDBUpgrader u(Database());
        u.oldFolder = m_dir->path();
        QVERIFY2(!u.LocateScript("20to25").isEmpty(), "the delivered script is found");
        Messages::queueAnswer(true);
        QCOMPARE(int(u.Run(0)), int(TDBUpgrader::Result::Succeeded));
        QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmAction);
        QCOMPARE(Messages::lastText(), TDBUpgrader::kSucceeded);

        // Collects the first column of every row as text, in the order of the query. Comparing the
        // whole list checks the number of rows along with their values, so a demonstration row
        // left behind would fail.
        auto column = [](const QString& sql) {
            QStringList out;
            QSqlQuery q = Database().Select(sql);
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        // The demonstration rows gave way to the older file's.
        QCOMPARE(column("select Code from house order by Id"), QStringList({"F7001", "F7002"}));
        QCOMPARE(column("select Code from client"), QStringList{"K8001"});
        QCOMPARE(column("select Name from operator"), QStringList{"旧管理员"});
        QCOMPARE(column("select EventItem from events"), QStringList{"旧日志"});
        QCOMPARE(column("select BackDir from backup"), QStringList{"/old/bak/"});
        QCOMPARE(count("select count(*) from housevisits"), 0);
        // The older settings win; the delivered keys the older file lacks stay.
        QCOMPARE(column("select Label from options where [Key] = 0"), QStringList{"旧列表"});
        QCOMPARE(count("select count(*) from options"), deliveredOptions);
        QCOMPARE(column("select Vbool from keyvalue where KeyId = 1"), QStringList{"0"});
        QVERIFY(count("select count(*) from keyvalue") > 1);
        // The older file is detached again.
        QCOMPARE(column("select name from pragma_database_list"), QStringList{"main"});
        // Every table of the schema is carried.
        const QString text = QString::fromUtf8([&] {
            QFile f(u.LocateScript("20to25"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        // The telephone numbers are written anew for the rows carried over.
        const QStringList numberTables{"clienttel", "housetel"};
        // The inequality works as an exclusive or. For house the insert is present and the table
        // is not in the list, true against false, which passes. For clienttel both sides turn
        // round: an insert copied from the older file would be the error there.
        for (const QString& t : Schema::TableNames())
            QVERIFY2(text.contains(QStringLiteral("\ninsert into %1 (").arg(t)) != numberTables.contains(t),
                     qPrintable(t));
        for (const QString& t : numberTables)
            QVERIFY2(text.contains(QStringLiteral("\ndelete from %1\n").arg(t)), qPrintable(t));
        // The stored '138 0000 1234' comes back as 13800001234: digits are kept and blanks
        // dropped. The houses put into the older file name no telephone, so housetel has to end up
        // empty, delivered numbers included.
        QCOMPARE(column("select ClientId || ' ' || Tel from clienttel"), QStringList{"8001 13800001234"});
        QCOMPARE(count("select count(*) from housetel"), 0);
    }

    void damagedOlderFileFailsAndDetaches()
    {
        if (TestDb::Current() != Engine::SQLite)
            QSKIP("older files belong to the embedded engine");
        // 8192 bytes of x do not begin with SQLite's file header, so the file exists, which gets
        // the run past the check for it, but cannot be read as a database.
        writeFile(path("qxmle24.db"), QByteArray(8192, 'x'));
        QVERIFY(QFile::copy(TDBUpgrader(Database()).LocateScript("24to25"), path("24to25.sql")));
        const QStringList before = snapshot();
        Messages::queueAnswer(true);
        QCOMPARE(int(upgrader().Run(4)), int(TDBUpgrader::Result::Failed));
        QVERIFY2(Messages::lastText().startsWith("\r\n对不起! 数据库升级失败.详细如下:\r\n"),
                 qPrintable(Messages::lastText()));
        QCOMPARE(snapshot(), before);
        QCOMPARE(count("select count(*) from pragma_database_list"), 1);
    }

    void dialogRules()
    {
        TDBUpgradeFrm dlg(Database());
        auto* first = dlg.findChild<QRadioButton*>("RadioButton1");
        auto* old = dlg.findChild<QRadioButton*>("RadioButton2");
        auto* group = dlg.findChild<QGroupBox*>("RadioGroup1");
        QVERIFY(first && old && group);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("第一次使用"));
        QVERIFY(first->isChecked());
        QVERIFY(!group->isEnabled());
        QStringList captions;
        for (QRadioButton* b : group->findChildren<QRadioButton*>())
            captions << b->text();
        QCOMPARE(captions, QStringList({"从 2.0 升级到 2.5", "从 2.1 升级到 2.5", "从 2.2 升级到 2.5",
                                        "从 2.3 升级到 2.5", "从 2.4 升级到 2.5"}));
        old->setChecked(true);
        QVERIFY(group->isEnabled());
        // No release picked: told, and the dialog stays.
        dlg.show();
        dlg.OkBtn1Click();
        QCOMPARE(Messages::lastText(), QStringLiteral("必须选择升级方式"));
        QVERIFY(dlg.isVisible());
        first->setChecked(true);
        QVERIFY(!group->isEnabled());
        dlg.OkBtn1Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Messages::shown().size(), 1);
    }

    void dialogRunsAScriptOfTheProgramFolder()
    {
        // A script placed in the program folder serves on every engine.
        writeFile(path("24to25.sql"), "showmessage继续吗?\nupdate Company set CompanyName = '新公司'\n\n");
        // The file has to exist on the embedded engine, or Run would stop before the script. Its
        // content plays no part, because this script does not attach it.
        writeFile(path("qxmle24.db"), QByteArray());
        const QStringList before = snapshot();
        TDBUpgradeFrm dlg(Database());
        dlg.Upgrader().scriptFolders = {m_dir->path()};
        dlg.Upgrader().oldFolder = m_dir->path();
        dlg.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        dlg.findChild<QRadioButton*>("RadioGroup1Item4")->setChecked(true);
        QCOMPARE(dlg.Choice(), 4);
        dlg.show();
        // Cancel at the question: nothing changed, the dialog stays open.
        Messages::queueAnswer(false);
        dlg.OkBtn1Click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(snapshot(), before);
        Messages::queueAnswer(true);
        dlg.OkBtn1Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Messages::lastText(), TDBUpgrader::kSucceeded);
        QCOMPARE(VarToStr(Database().SelectValue("select CompanyName from Company")), QStringLiteral("新公司"));
        auto* bar = dlg.findChild<QProgressBar*>("ProgressBar1");
        // The script has three lines, the question, the update and a blank one, and the bar counts
        // all of them: 3 of 3 at the end.
        QCOMPARE(bar->maximum(), 3);
        QCOMPARE(bar->value(), 3);
    }
};

AGENCY_TEST_ON_ENGINES(TestUpgrade, Delivered)
#include "tst_upgrade.moc"
