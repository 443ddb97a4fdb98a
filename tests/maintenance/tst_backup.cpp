// Backup and restore on both engines: a restore gives back the backed-up
// data, anything but a backup of this system is refused with the data
// untouched, the schedule of the automatic backup by day, its one file a
// day, its failure, and the settings dialog with its file questions.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "core/configer.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/utils.h"
#include "data/schema.h"
#include "maintenance/backup.h"
#include "maintenance/frmbackup.h"
#include "testdb.h"

namespace {
// Expects a query that yields one value. It asks Database() anew on each call and holds no
// connection, so the tests can use it both before and after a restore.
int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

// There is no condition on IsRecycle, so recycled houses count too. The tests compare this number
// before and after a change, never with a fixed figure.
int houses()
{
    return count("select count(*) from house");
}

// Subfolders are left out and the names are sorted, so the result can be compared directly with a
// QStringList, which also proves that no further file lies in the folder.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Answers the next file question with a path.
void answerFile(const QString& path)
{
    FileDialogs::setNextFileName(path);
}

// Checks the read and write bits of group and others; the owner's bits and the execute bits play
// no part. Mode 0600 passes, while 0640 fails because ReadGroup is set.
bool ownerOnly(const QString& file)
{
    const QFileDevice::Permissions p = QFileInfo(file).permissions();
    return !(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}
}  // namespace

// QtTest calls init() before each test function and again before each data row, so every case
// starts with an empty folder and freshly loaded data. No test may count on what another one
// stored.
class TestBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only builds the name inside the temporary folder and creates nothing. It needs m_dir, which
    // init() sets.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // A database of another program: a file of its own engine with other tables.
    QString foreignBackup()
    {
        // QVERIFY expands to a plain return and cannot stand in a function that returns a value. A
        // failed set-up therefore ends the run through qFatal, with the error text as the reason.
        QString error;
        const QString conn = TestDb::CreateDatabase(TestDb::Current(), &error);
        TDatabase other;
        if (conn.isEmpty() || !other.TryConnect(conn, &error))
            qFatal("%s", qPrintable(error));
        other.ExecuteDirect("create table notes (id integer, body text)");
        other.ExecuteDirect("insert into notes values (1, 'x')");
        // The file is written by the same TBackup class as a real backup, so it is well formed for
        // the engine. Only the tables in it can give it away as belonging to another program.
        TBackup(other).BackupTo(path("foreign.bak"));
        return path("foreign.bak");
    }

private Q_SLOTS:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes the old
        // folder with the files of the last test.
        m_dir = std::make_unique<QTemporaryDir>();
        Messages::clearShown();
        ModalHook::clear();
        TestDb::ReloadAllDelivered();
    }

    void backupThenChangeThenRestoreGivesTheBackedUpData()
    {
        TBackup backup(Database());
        const QString file = path("manual.bak");
        backup.BackupTo(file);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(ownerOnly(file));
        QCOMPARE(filesIn(m_dir->path()), QStringList{"manual.bak"});

        // Taken after the backup and before the changes, so it is the number of houses held in the
        // file.
        const int before = houses();
        // One change removes rows and the next adds one. A restore that only put missing rows back
        // would leave client 900 behind, and one that only dropped newer rows would leave ten
        // houses missing.
        Database().ExecuteDirect("delete from house where Id in (select Id from house order by Id limit 10)");
        Database().ExecuteDirect("insert into client (Id, Code) values (900, 'K900')");
        QCOMPARE(houses(), before - 10);
        backup.RestoreFrom(file);
        QVERIFY(Database().Connected());
        QCOMPARE(houses(), before);
        QCOMPARE(count("select count(*) from client where Id = 900"), 0);
        // The restored database takes writes as before.
        Database().ExecuteDirect("update house set Code = Code");

        // Looks for the copy beside the database file, so this part applies only where
        // DataSource() is the path of a file.
        if (TestDb::Current() == Engine::SQLite) {
            // The database as it was before the restore stays beside it.
            const QFileInfo db(Database().DataSource());
            const QStringList safety =
                QDir(db.absolutePath()).entryList({"restore-before-*.db"}, QDir::Files, QDir::Name);
            QVERIFY(!safety.isEmpty());
            // The list is sorted by name and may hold copies from earlier restores; the last name
            // is taken as the one this restore made.
            const QString last = db.absoluteDir().filePath(safety.last());
            QVERIFY(ownerOnly(last));
            TDatabase copy;
            QVERIFY(copy.TryConnect(TConfiger::LocalConnectionString(last, QString()), nullptr));
            // The copy must show the state just before the restore, not the backed-up one: ten
            // houses fewer than in the backup, and client 900 present.
            QCOMPARE(VarToInt(copy.SelectValue("select count(*) from house")), before - 10);
            QCOMPARE(VarToInt(copy.SelectValue("select count(*) from client where Id = 900")), 1);
        }
    }

    // Each row names a way to make the chosen file; the test below turns that word into a real
    // file, or into a path without one.
    void anythingButABackupIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("damaged backup") << "damaged";
        QTest::newRow("backup cut short at the end") << "cut";
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("missing file") << "missing";
    }
    void anythingButABackupIsRefused()
    {
        QFETCH(QString, kind);
        QString file = path("chosen.bak");
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("房源编号,物业名称\r\nF0001,花园\r\n");
        } else if (kind == "empty") {
            // Opening for writing creates the file, and closing it without a write leaves it at
            // zero bytes.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "damaged") {
            TBackup(Database()).BackupTo(file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // Makes sure there is something to spoil: with more than 8192 bytes, the overwriting
            // below hits more than 4096 of them.
            QVERIFY(size > 8192);
            // On SQLite the start of the file and its length stay as they were, and only the
            // content behind byte 4096 is replaced: a file of 20480 bytes gets 16384 new ones. On
            // the other engine the second half is cut off instead.
            if (TestDb::Current() == Engine::SQLite) {
                // The pages after the catalogue are overwritten.
                f.seek(4096);
                f.write(QByteArray(int(size - 4096), '\x5a'));
            } else {
                QVERIFY(f.resize(size / 2));
            }
        } else if (kind == "cut") {
            // Only the last 64 bytes go, so the beginning is still that of a proper backup. A
            // check that reads just the start of the file would accept it.
            TBackup(Database()).BackupTo(file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() - 64));
        } else if (kind == "foreign") {
            file = foreignBackup();
        } else {
            // Nothing creates this file, so the restore gets a path that leads nowhere.
            file = path("nosuch.bak");
        }
        // The data now differs from every backup: a refused restore keeps it so.
        Database().ExecuteDirect("delete from house where Id in (select Id from house order by Id limit 3)");
        // Counted after the delete. If one of the spoiled backups were restored after all, three
        // more houses would show up in the comparison below.
        const int before = houses();
        bool refused = false;
        // The refusal has to arrive as an AgencyError. Returning normally leaves the flag false
        // and fails the check after the block; an exception of another type is not caught here and
        // fails the test as well.
        try {
            TBackup(Database()).RestoreFrom(file);
        } catch (const AgencyError& e) {
            refused = true;
            QVERIFY(!e.message().isEmpty());
            // The fixed wording is demanded for each kind on SQLite. On the other engine a damaged
            // or cut file only has to give some message, while the text, empty, foreign and
            // missing kinds must give the fixed wording there too.
            if ((kind != "damaged" && kind != "cut") || TestDb::Current() == Engine::SQLite)
                QVERIFY2(e.message().startsWith("所选文件不是本系统的数据库备份文件,没有进行恢复:\r\n"),
                         qPrintable(e.message()));
        }
        QVERIFY(refused);
        QVERIFY(Database().Connected());
        QCOMPARE(houses(), before);
        // Setting Code to itself touches each house without changing a value, which shows that the
        // refusal left the connection able to write.
        Database().ExecuteDirect("update house set Code = Code");
        // The chosen file is left as it was and nothing is left behind.
        if (kind == "text")
            QCOMPARE(QFileInfo(file).size(), qint64(strlen("房源编号,物业名称\r\nF0001,花园\r\n")));
        // The pattern needs a dot after the full file name: for a database "a.db" it finds
        // "a.db.tmp" but not "a.db" itself. A working file left over from the refused restore
        // would appear here.
        if (TestDb::Current() == Engine::SQLite) {
            const QFileInfo db(Database().DataSource());
            QCOMPARE(QDir(db.absolutePath()).entryList({db.fileName() + ".*"}, QDir::Files), QStringList());
        }
    }

    void folderIsStoredWithOneTrailingSeparator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("without") << "/srv/bk" << QDir::toNativeSeparators("/srv/bk/");
        QTest::newRow("with") << "/srv/bk/" << QDir::toNativeSeparators("/srv/bk/");
        // An empty text must not get a separator, since a lone "/" would name the root folder.
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void folderIsStoredWithOneTrailingSeparator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TFrmBackup dlg(Database());
        dlg.findChild<QLineEdit*>("edtBackDir1")->setText(typed);
        // The digit at the end of the button's name is the TypeId to be stored, which is why 2 is
        // expected below.
        dlg.findChild<QRadioButton*>("rbSchedule2")->setChecked(true);
        dlg.show();
        dlg.findChild<QPushButton*>("OkBtn1")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Read back through a new TBackup, so the values come from what was stored and not from
        // the dialog's widgets.
        const TBackup::Settings s = TBackup(Database()).Load();
        QCOMPARE(s.TypeId, 2);
        QCOMPARE(s.BackDir, stored);
        // Saving must keep the settings in one row; a second row would leave it open which of them
        // counts.
        QCOMPARE(count("select count(*) from backup"), 1);
        // Opened again, the dialog shows what is stored.
        TFrmBackup again(Database());
        QVERIFY(again.findChild<QRadioButton*>("rbSchedule2")->isChecked());
        QCOMPARE(again.findChild<QLineEdit*>("edtBackDir1")->text(), stored);
    }

    void okKeepsTheDialogOpenWhenTheUpdateFails()
    {
        TFrmBackup dlg(Database());
        dlg.findChild<QRadioButton*>("rbSchedule1")->setChecked(true);
        dlg.findChild<QLineEdit*>("edtBackDir1")->setText(m_dir->path());
        dlg.show();
        // The block is set only after the dialog has been built, so that just the storing by OK
        // runs into it.
        TestDb::FailOn("backup", "update");
        dlg.findChild<QPushButton*>("OkBtn1")->click();
        // Lifted before the first check, because a failing QVERIFY leaves the function at once and
        // would keep the block in place for later tests.
        TestDb::StopFailing("backup");
        QVERIFY(dlg.isVisible());
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QVERIFY2(Messages::lastText().contains("table locked"), qPrintable(Messages::lastText()));
        // The schedule is still the delivered 0, so the failed OK changed nothing in the table.
        QCOMPARE(TBackup(Database()).Load().TypeId, 0);
        // What was entered is still there; the next OK stores it.
        dlg.findChild<QPushButton*>("OkBtn1")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(TBackup(Database()).Load().TypeId, 1);
        // Cancel leaves without storing.
        TFrmBackup other(Database());
        // Schedule 0 differs from the stored 1, so a Cancel that stored its choice would be
        // noticed.
        other.findChild<QRadioButton*>("rbSchedule0")->setChecked(true);
        other.show();
        other.findChild<QPushButton*>("CancelBtn1")->click();
        QCOMPARE(TBackup(Database()).Load().TypeId, 1);
    }

    // The type and the day decide together. 3 June 2024 is a Monday, so type 2 is due then but not
    // on the 4th. 1 June is a Saturday, so type 3 cannot be passing by way of the Monday rule.
    void automaticBackupFollowsTheSchedule_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("due");
        QTest::newRow("none") << 0 << QDate(2024, 6, 3) << false;
        QTest::newRow("every exit, a Tuesday") << 1 << QDate(2024, 6, 4) << true;
        QTest::newRow("Mondays, a Monday") << 2 << QDate(2024, 6, 3) << true;
        QTest::newRow("Mondays, a Tuesday") << 2 << QDate(2024, 6, 4) << false;
        // Sunday is the other neighbour of Monday: a count that starts the week on Sunday would be
        // one day off and fail here.
        QTest::newRow("Mondays, a Sunday") << 2 << QDate(2024, 6, 9) << false;
        QTest::newRow("first of month, the first") << 3 << QDate(2024, 6, 1) << true;
        QTest::newRow("first of month, the second") << 3 << QDate(2024, 6, 2) << false;
    }
    void automaticBackupFollowsTheSchedule()
    {
        QFETCH(int, typeId);
        QFETCH(QDate, day);
        QFETCH(bool, due);
        TBackup backup(Database());
        backup.Save(typeId, m_dir->path());
        // The day is handed in and not taken from the clock, so the outcome is the same whenever
        // the test runs.
        QCOMPARE(backup.AutoBackup(day), due);
        // The name follows from the day alone: 3 June 2024 gives "bak20240603.bak". On a day that
        // is not due the folder must stay empty, not just the return value be false.
        const QString name = "bak" + day.toString("yyyyMMdd") + ".bak";
        QCOMPARE(filesIn(m_dir->path()), due ? QStringList{name} : QStringList());
        QVERIFY(Messages::shown().isEmpty());
    }

    // Both calls get the same day and so the same file name; the second must replace the first
    // file rather than fail on it or add another.
    void twoExitsOnOneDayLeaveOneFileWithTheLaterData()
    {
        TBackup backup(Database());
        backup.Save(TBackup::EveryExit, m_dir->path());
        const QDate day(2024, 5, 31);
        QVERIFY(backup.AutoBackup(day));
        Database().ExecuteDirect("delete from house where Id in (select Id from house order by Id limit 2)");
        const int later = houses();
        QVERIFY(backup.AutoBackup(day));
        QCOMPARE(filesIn(m_dir->path()), QStringList{"bak20240531.bak"});
        // The folder is passed without a trailing separator, and the name must still be joined to
        // it properly.
        QCOMPARE(backup.AutoBackupFile(m_dir->path(), day), QDir::toNativeSeparators(path("bak20240531.bak")));
        // With the table empty, the count after the restore can come only from the file. Had the
        // first backup survived, it would be later + 2.
        Database().ExecuteDirect("delete from house");
        backup.RestoreFrom(path("bak20240531.bak"));
        QCOMPARE(houses(), later);
    }

    void failingAutomaticBackupIsToldAndClosingGoesOn()
    {
        // A folder below a plain file cannot exist, whoever runs the test.
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TBackup backup(Database());
        backup.Save(TBackup::EveryExit, path("blocker/sub"));
        // Starts as true, so the false checked below can only have come from AutoBackup() itself.
        bool written = true;
        try {
            written = backup.AutoBackup(QDate(2024, 6, 3));
        } catch (...) {
            QFAIL("the automatic backup passed an error on");
        }
        QVERIFY(!written);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        // SQLite has a fixed text to compare with. On the other engine the wording is left open,
        // but it must be longer than its frame of "\r\n" and "\t", which is three characters.
        if (TestDb::Current() == Engine::SQLite)
            QCOMPARE(Messages::lastText(), "\r\n" + TBackup::kBackupCopyFailed + "\t");
        else
            QVERIFY2(Messages::lastText().size() > 3, qPrintable(Messages::lastText()));
        // The connection is still there for the rest of closing.
        QVERIFY(houses() > 0);
    }

    void dialogButtonsAskForFilesAndReport()
    {
        // A starting value for the comparison at the end, which asks that the count has not grown
        // during the test.
        const int unscripted = ModalHook::unscripted();
        TFrmBackup dlg(Database());
        // Only a restore that went through asks the program to read its data again.
        int restored = 0;
        dlg.OnRestored = [&] { ++restored; };
        dlg.findChild<QLineEdit*>("edtBackDir1")->setText(m_dir->path());
        dlg.show();
        // "...": the folder picker; Cancel keeps the old text.
        FileDialogs::setNextFileName(QString());
        // The click runs the whole question before it returns, so the answer has to be set
        // beforehand. Here the empty path stands for Cancel.
        dlg.findChild<QToolButton*>("SpeedButton1")->click();
        QCOMPARE(dlg.findChild<QLineEdit*>("edtBackDir1")->text(), m_dir->path());
        QDir(m_dir->path()).mkdir("picked");
        answerFile(path("picked"));
        dlg.findChild<QToolButton*>("SpeedButton1")->click();
        // The picked folder appears with a trailing separator, in the same form in which the
        // dialog stores it.
        QCOMPARE(dlg.findChild<QLineEdit*>("edtBackDir1")->text(), QDir::toNativeSeparators(path("picked") + "/"));

        // "备份": a file question starting in the folder, then the report.
        answerFile(path("picked/today.bak"));
        dlg.findChild<QPushButton*>("btnBackup1")->click();
        // absolutePath() drops a trailing separator, so the folder can be compared with
        // path("picked") although the edit field ends in one.
        const QString startedIn = QDir(FileDialogs::asked().last().folder).absolutePath();
        QCOMPARE(startedIn, path("picked"));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n备份操作执行成功!"));
        QVERIFY(QFileInfo::exists(path("picked/today.bak")));

        // "恢复": Cancel at the question restores nothing.
        const int before = houses();
        // Makes the data differ from the backup by ten houses, so that a restore and a cancelled
        // restore can be told apart by the count.
        Database().ExecuteDirect("delete from house where Id in (select Id from house order by Id limit 10)");
        answerFile(path("picked/today.bak"));
        Messages::queueAnswer(false);
        dlg.findChild<QPushButton*>("btnRestore1")->click();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"));
        QCOMPARE(Messages::shown().last().kind, MsgKind::ConfirmDelete);
        QCOMPARE(houses(), before - 10);
        QCOMPARE(restored, 0);
        // OK restores the ten houses.
        answerFile(path("picked/today.bak"));
        Messages::queueAnswer(true);
        dlg.findChild<QPushButton*>("btnRestore1")->click();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n恢复操作执行成功!"));
        QCOMPARE(houses(), before);
        QCOMPARE(restored, 1);
        // A failure is told after a line break; nothing was cancelled unasked.
        answerFile(path("picked/notes.txt"));
        QFile notes(path("picked/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("hello");
        notes.close();
        // Confirmed in advance, so it is the content of the file that stops the restore and not
        // the question.
        Messages::queueAnswer(true);
        dlg.findChild<QPushButton*>("btnRestore1")->click();
        QVERIFY2(Messages::lastText().startsWith("\r\n所选文件不是本系统的数据库备份文件"),
                 qPrintable(Messages::lastText()));
        QCOMPARE(restored, 1);
        QCOMPARE(ModalHook::unscripted(), unscripted);
    }
};

// The class is declared in this source file and not in a header, so its Q_OBJECT code has to be
// included from the .moc file after it.
AGENCY_TEST_ON_ENGINES(TestBackup, Delivered)
#include "tst_backup.moc"
