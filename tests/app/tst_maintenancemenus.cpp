// The maintenance windows reached from the main window on both engines:
// their rights, the automatic backup of the closing step by its schedule,
// and the open lists read again after a restore, a clearing and a restore
// from the recycle box.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "app/agencyapp.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/field.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "maintenance/backup.h"
#include "maintenance/recycleboxfrm.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "users/company.h"
#include "users/operator.h"
#include "workspace/grids/detailgrid.h"

namespace {
// Runs the program's main object in the test's own process and answers its dialogs by script.
// Handlers, answers and file names are queued before an item is triggered, because the dialog runs
// inside that call; pushLogin() does so for the login window. start() and closeAndReconnect()
// frame the cases, and init() reloads the delivered data so that a case may delete freely. Lists,
// shops and company are held in memory, so the tests compare them with direct SQL counts to tell a
// list that was read again from a table that merely changed.
void pushLogin(const QString& login, int shopRow)
{
    ModalHook::push([=](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("TLoginFrm"));
        d->findChild<QComboBox*>("edtLoginId1")->setCurrentText(login);
        d->findChild<QLineEdit*>("edtPassword1")->setText(QString());
        d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(shopRow);
        ModalHook::clickButton(d, "OkBtn1");
    });
}

// Asks the database itself, past the open lists, so it shows what is stored even when a list is
// out of date.
int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

// The comparison is exact, so the leading line break and the closing tab count. refusal(5) ends in
// "(5)." and that tab.
QString refusal(int right)
{
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// Runs the next dialog with a script and records which one it was.
void pushRecorded(QString* name, std::function<void(QDialog*)> script = {})
{
    // The handler runs later, when the dialog opens. The string behind name must still exist then,
    // while script is copied into the handler.
    ModalHook::push([name, script](QDialog* d) {
        *name = d->objectName();
        // Without a script the std::function is empty, and calling it would throw.
        if (script)
            script(d);
        // A script may already have closed the dialog with its own button. One that is still open
        // is rejected here, so the call that opened it can return.
        if (d->isVisible())
            d->reject();
    });
}

// The main window's items run as a user clicks them: menu items by name,
// view-bar buttons by theirs.
void run(TmainFrm* w, const QString& name)
{
    // The prefix decides: tbRecycle1 is found as an action below the window, while miRecycle1 and
    // N43 go through Trigger().
    if (name.startsWith("tb"))
        w->findChild<QAction*>(name)->trigger();
    else
        w->Trigger(name);
}
}  // namespace

class TestMaintenanceMenus : public QObject {
    Q_OBJECT
    QString m_conn;
    // A pointer, so that init() can replace it: each case gets an empty folder, and the previous
    // one is deleted with its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Started as sa with the house list open; the start-up's own dialogs
    // (company, tip of the day, notices) are closed.
    void start(TAgencyApp& app)
    {
        // Queued before the four rejections because the login is the first window of the start.
        pushLogin("sa", 0);
        for (int i = 0; i < 4; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        // Fewer than four dialogs may have appeared. A handler left in the queue would reject the
        // first window that the test itself opens.
        ModalHook::clear();
        // From here on shown() holds only what the test's own steps bring up.
        Messages::clearShown();
        QVERIFY(app.HouseMgr().DataSet()->RecordCount() > 0);
    }
    // Without a where clause the schedule and folder go into every row of the table. The brackets
    // keep its name from being read as the SQL keyword.
    void setSchedule(int typeId, const QString& folder)
    {
        Database().Execute("update [backup] set TypeId=:T, BackDir=:D", {{"T", typeId}, {"D", folder}});
    }
    // Closes the window as the user does, then connects again for the checks.
    void closeAndReconnect(TAgencyApp& app)
    {
        app.MainWindow()->close();
        // Closing the window must have dropped the connection by itself; only then does the
        // reconnect below belong to the test.
        QVERIFY(!Database().Connected());
        QVERIFY(Database().TryConnect(m_conn, nullptr));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_conn = TestDb::CurrentConnectionString();
        TestDb::GrantDemoShopRights();
        QVERIFY(TestDb::PrepareProgramStart(true));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Messages::clearShown();
        ModalHook::clear();
        // A case that stopped at a failed check may have left the connection either way.
        if (!Database().Connected())
            QVERIFY(Database().TryConnect(m_conn, nullptr));
        TestDb::ReloadAllDelivered();
        // Follows the reload, which puts the delivered data back; rights granted before it could
        // be lost.
        TestDb::GrantDemoShopRights();
        Database().ExecuteDirect("delete from events");
        Session::Clear();
    }

    void itemsOpenTheirWindowsBehindTheirRights()
    {
        // In each row either window or refused is filled, not both. The message is kept whole
        // because it is compared in full.
        struct Case {
            const char* login;
            int shopRow;
            const char* item;
            const char* window;  // opened, or empty when refused
            QString refused;
        };
        const QString saOnly = QStringLiteral("\r\n只有系统用户(sa)才能执行此操作.\t");
        // The rows are grouped by login, since the operator changes only when a row names another
        // one. After the start as sa, the nine rows need two changes.
        const QList<Case> cases = {
            {"sa", 0, "N43", "TClearDataFrm", {}},
            {"sa", 0, "N14", "TFrmBackup", {}},
            {"sa", 0, "miRecycle1", "TRecycleboxFrm", {}},
            {"sa", 0, "tbRecycle1", "TRecycleboxFrm", {}},
            // wangfang holds right 20 but neither 5 nor the system user's place.
            {"wangfang", 0, "N43", "", refusal(5)},
            {"wangfang", 0, "N14", "", saOnly},
            {"wangfang", 0, "tbRecycle1", "TRecycleboxFrm", {}},
            {"zhangwei", 0, "miRecycle1", "", refusal(20)},
            {"zhangwei", 0, "tbRecycle1", "", refusal(20)},
        };
        TAgencyApp app;
        start(app);
        TmainFrm* w = app.MainWindow();
        for (const Case& c : cases) {
            const QString label = QStringLiteral("%1 %2").arg(c.login, c.item);
            if (CurrentOperator().LoginId != c.login) {
                // N31 shows the login window inside the running program, so its handler has to be
                // waiting before the item is triggered.
                pushLogin(c.login, c.shopRow);
                w->Trigger("N31");
                QCOMPARE(CurrentOperator().LoginId, QString::fromLatin1(c.login));
            }
            // Cleared for each row, so the messages read below come from this item alone.
            Messages::clearShown();
            QString opened;
            pushRecorded(&opened);
            run(w, c.item);
            // When no dialog ran, opened is still empty and so equals the empty window name of a
            // refused row.
            QVERIFY2(opened == QString::fromLatin1(c.window), qPrintable(label + ": " + opened));
            if (c.refused.isEmpty()) {
                QVERIFY2(Messages::shown().isEmpty(), qPrintable(label + ": " + Messages::lastText()));
            } else {
                QCOMPARE(Messages::lastText(), c.refused);
                // No dialog took the recorded handler in a refused row. Left in the queue, it
                // would answer the next login window and write through a pointer to a string that
                // no longer exists.
                ModalHook::clear();
            }
        }
        closeAndReconnect(app);
    }

    // The closing step backs up after the log-out entry when the schedule
    // says so for the day: the backup holds that entry.
    void closingBacksUpByTheSchedule_data()
    {
        QTest::addColumn<int>("schedule");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("written");
        // 30 December 2026 is a Wednesday, so this row shows that schedule 1 does not wait for a
        // Monday.
        QTest::newRow("every exit") << 1 << QDate(2026, 12, 30) << true;
        QTest::newRow("Mondays, on a Tuesday") << 2 << QDate(2026, 12, 29) << false;
        // 28 December 2026 is a Monday, the day on which schedule 2 would be due, and still
        // nothing may be written.
        QTest::newRow("no backup") << 0 << QDate(2026, 12, 28) << false;
    }
    void closingBacksUpByTheSchedule()
    {
        QFETCH(int, schedule);
        QFETCH(QDate, day);
        QFETCH(bool, written);
        // Stored without a trailing separator, as an old row may hold it.
        setSchedule(schedule, QDir::toNativeSeparators(m_dir->path()));
        TAgencyApp app;
        // Set before the start, so the weekday and the file name follow the row and not the real
        // date.
        app.today = [day] { return day; };
        start(app);
        closeAndReconnect(app);
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        const QString file = TBackup::AutoBackupFile(m_dir->path(), day);
        // For 30 December 2026 the name is bak20261230.bak.
        QCOMPARE(QFileInfo(file).fileName(), "bak" + day.toString("yyyyMMdd") + ".bak");
        // Compares the whole folder, so a second or a half-written file beside the backup fails as
        // well.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 written ? QStringList{QFileInfo(file).fileName()} : QStringList{});
        if (!written)
            return;
        const QString logout = "select count(*) from events where EventItem='登出系统'";
        QCOMPARE(count(logout), 1);
        // The entry is removed from the live database first. If it is there again after the
        // restore, it can only have come from the backup, which was therefore taken after the
        // log-out was recorded.
        Database().ExecuteDirect("delete from events");
        TBackup(Database()).RestoreFrom(file);
        QCOMPARE(count(logout), 1);
    }

    void failingAutomaticBackupIsShownAndTheProgramStillCloses()
    {
        // A file where the folder should be: nothing can be written below it.
        const QString notAFolder = m_dir->filePath("plain");
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Schedule 1 is due on any day, so this case needs no fixed date.
        setSchedule(1, notAFolder);
        TAgencyApp app;
        start(app);
        // Closed without closeAndReconnect(), because the window, the connection and the message
        // are looked at before connecting again.
        app.MainWindow()->close();
        QVERIFY(!app.MainWindow()->isVisible());
        QVERIFY(!Database().Connected());
        QCOMPARE(Messages::shown().size(), 1);
        // On SQLite the text is the program's own and is compared in full. For the other engine
        // only some text is required, and trimming keeps bare line breaks and tabs from counting
        // as such.
        if (TestDb::Current() == Engine::SQLite)
            QCOMPARE(Messages::lastText(), "\r\n" + TBackup::kBackupCopyFailed + "\t");
        else
            QVERIFY(!Messages::lastText().trimmed().isEmpty());
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        // The failed backup must not cost the log-out entry, which is written before it.
        QCOMPARE(count("select count(*) from events where EventItem='登出系统'"), 1);
    }

    // Ten houses deleted after the backup come back with the restore, and
    // the list, the shops and the company read what the backup holds.
    void restoreRereadsWhatTheProgramHolds()
    {
        TAgencyApp app;
        start(app);
        const QString file = m_dir->filePath("before.bak");
        // Taken before anything changes; the numbers read next describe the same state and are
        // what the restore has to bring back.
        TBackup(Database()).BackupTo(file);
        const QString recycledHouses = "select count(*) from house where abs(IsRecycle)=1";
        const int recycled = count(recycledHouses);
        const QString company = Company().CompanyName;
        const int shops = SharedShopSet().DataSet()->RecordCount();

        THouseMgr& houses = app.HouseMgr();
        const int listed = houses.DataSet()->RecordCount();
        // The loop below needs ten houses to put away.
        QVERIFY(listed >= 10);
        for (int i = 0; i < 10; ++i) {
            // A house put into the recycle box leaves the list, so the next one is reached by
            // going to the top again. Each removal asks its own question and uses up one queued
            // answer.
            houses.DataSet()->First();
            Messages::queueAnswer(true);
            houses.PutinRecycleClick();
        }
        QCOMPARE(houses.DataSet()->RecordCount(), listed - 10);
        QCOMPARE(count(recycledHouses), recycled + 10);
        Database().Execute("update company set CompanyName=:N", {{"N", QStringLiteral("重新命名的公司名称")}});
        // The new name is loaded into memory on purpose. Otherwise Company() would still hold the
        // old one, and the check after the restore would pass without any rereading.
        Company().Load();
        QCOMPARE(Company().CompanyName, QStringLiteral("重新命名的公司名称"));
        Database().Execute("insert into shops(Id, ShopName) values (90, '新开分店')");
        // Reopened for the same reason: shop 90 must be in the list in memory before the restore
        // can be seen to remove it.
        SharedShopSet().OpenAll();
        QCOMPARE(SharedShopSet().DataSet()->RecordCount(), shops + 1);

        // File name and answer are both waiting before the button is clicked, because the click
        // asks for them before it returns.
        FileDialogs::setNextFileName(file);
        Messages::queueAnswer(true);
        QString opened;
        pushRecorded(&opened, [](QDialog* d) { d->findChild<QPushButton*>("btnRestore1")->click(); });
        app.MainWindow()->Trigger("N14");
        QCOMPARE(opened, QStringLiteral("TFrmBackup"));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n恢复操作执行成功!"));
        // The list in memory and the stored rows are checked separately, as either could be right
        // without the other.
        QCOMPARE(houses.DataSet()->RecordCount(), listed);
        QCOMPARE(count(recycledHouses), recycled);
        QCOMPARE(SharedShopSet().DataSet()->RecordCount(), shops);
        QVERIFY(!SharedShopSet().DataSet()->Locate("Id", 90));
        QCOMPARE(Company().CompanyName, company);
        // The restore replaces the data under a running program, and the operator must still be
        // logged in afterwards.
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
        closeAndReconnect(app);
    }

    // Clearing the clients empties the client list at once and keeps the houses.
    void clearingRereadsItsList()
    {
        TAgencyApp app;
        start(app);
        // Opens the client list first, so there is a filled list that the clearing has to empty.
        app.MainWindow()->Trigger("miClient1");
        const int houses = app.HouseMgr().DataSet()->RecordCount();
        const int stored = count("select count(*) from house");
        QVERIFY(app.ClientMgr().DataSet()->RecordCount() > 0);
        Messages::queueAnswer(true);
        QString opened;
        pushRecorded(&opened, [](QDialog* d) {
            // This choice stands for the clients, as the counts below confirm: they fall to 0
            // while the houses keep their number.
            d->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
            d->findChild<QPushButton*>("OkBtn1")->click();
        });
        app.MainWindow()->Trigger("N43");
        QCOMPARE(opened, QStringLiteral("TClearDataFrm"));
        // The question is still the last message, so no error was shown after it was answered.
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t"));
        QCOMPARE(app.ClientMgr().DataSet()->RecordCount(), 0);
        QCOMPARE(count("select count(*) from client"), 0);
        QCOMPARE(app.HouseMgr().DataSet()->RecordCount(), houses);
        QCOMPARE(count("select count(*) from house"), stored);
        closeAndReconnect(app);
    }

    // A house restored in the recycle box is in the house list when the box closes.
    void recycleBoxRestoreShowsInTheHouseList()
    {
        TAgencyApp app;
        start(app);
        THouseMgr& houses = app.HouseMgr();
        const int listed = houses.DataSet()->RecordCount();
        houses.DataSet()->First();
        // Read before the removal, since afterwards the list no longer holds this house and the
        // field would belong to another row.
        const int id = houses.IdFld->AsInteger();
        Messages::queueAnswer(true);
        houses.PutinRecycleClick();
        QVERIFY(!houses.DataSet()->Locate("Id", id));

        QString opened;
        pushRecorded(&opened, [id](QDialog* d) {
            // The cast gives null for any other window, and the check stops there before the grid
            // is touched.
            auto* box = qobject_cast<TRecycleboxFrm*>(d);
            QVERIFY(box && box->DetailGrid()->DataSet()->Locate("Id", id));
            box->findChild<QToolButton*>("tbRecove1")->click();
            // The row has to leave the box at once, while its window is still open.
            QVERIFY(!box->DetailGrid()->DataSet()->Locate("Id", id));
        });
        // Returns only after the box has closed, so the checks below see the house list as the
        // user would find it.
        app.MainWindow()->findChild<QAction*>("tbRecycle1")->trigger();
        QCOMPARE(opened, QStringLiteral("TRecycleboxFrm"));
        QVERIFY(Messages::shown().size() == 1);  // only the deletion's question
        QCOMPARE(houses.DataSet()->RecordCount(), listed);
        QVERIFY(houses.DataSet()->Locate("Id", id));
        closeAndReconnect(app);
    }
};

AGENCY_TEST_ON_ENGINES(TestMaintenanceMenus, Delivered)
#include "tst_maintenancemenus.moc"
