// The start-up connect loop and the database configuration dialog, driven
// offscreen through the modal hook.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "app/startup.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/scrambler.h"
#include "core/ui/modaldialog.h"
#include "data/schema.h"
#include "testdb.h"
#include "testui.h"

namespace {
using TestUi::child;
// The QFile destructor closes the file on return, so the text is on disk before the caller goes on
// to connect. A failed QVERIFY in here marks the test as failed but returns from this helper, not
// from the test.
void writeIni(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

// A test writes its settings, pushes a handler for the dialog it expects, and then calls
// Startup::ConnectDatabase(). The handler runs inside that call, so handlers and answers must be
// queued before it and their effects checked after it.
class TestDbConfig : public QObject {
    Q_OBJECT
    QTemporaryDir* m_home = nullptr;
    // Asked afresh at each call, because init() moves the program folder to another temporary
    // directory.
    QString cfg() const { return Paths::CfgIniPath(); }
    // Damaged, empty and foreign databases tried, and those that gave their
    // clear message (a refusal, or the question before the tables are made).
    int m_damaged = 0, m_damagedClear = 0;
    // The "clear" counters go up after the message checks of a row, so a row that fails earlier
    // leaves them behind the totals that cleanupTestCase() prints.
    int m_kinds = 0, m_kindsClear = 0;

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    void cleanupTestCase()
    {
        // noquote() drops the quotation marks that qInfo() would put around a QString.
        qInfo().noquote()
            << QStringLiteral("%1 damaged database files: %2 clear messages").arg(m_damaged).arg(m_damagedClear);
        qInfo().noquote()
            << QStringLiteral("%1 empty or foreign databases: %2 clear messages").arg(m_kinds).arg(m_kindsClear);
    }
    void init()
    {
        // Qt Test runs init() before each test function and each data row, so every row starts in
        // an empty home with no settings left by the one before.
        m_home = new QTemporaryDir;
        Paths::SetProgramFolderOverride(m_home->path());
        // libpq takes its connection service definitions from the file named by PGSERVICEFILE.
        // Pointing it into the temporary home keeps the service file of the person running the
        // tests out of play.
        qputenv("PGSERVICEFILE", QFile::encodeName(m_home->filePath("pg_service.conf")));
        // The shown messages and the pushed handlers are shared by the whole process. Left in
        // place, they would be taken for those of the next test.
        Messages::clearShown();
        ModalHook::clear();
        Database().Close();
    }
    void cleanup()
    {
        // The connection has to go before the folder: QTemporaryDir removes its tree when deleted,
        // and Windows does not delete a file that is still open.
        Database().Close();
        delete m_home;
    }

    void noCfgIniStartsOnTheEmbeddedDatabase()
    {
        // The count is compared with its value at the start and not with zero, so dialogs counted
        // in earlier tests do not matter.
        const int before = ModalHook::unscripted();
        QVERIFY(Startup::ConnectDatabase());
        QCOMPARE(ModalHook::unscripted(), before);  // no dialog was needed
        QVERIFY(!Database().IsSqlServer());
        QVERIFY(QFile::exists(Paths::DefaultDatabaseFile()));
    }

    void serverDownThenCorrectedToLocal()
    {
        // Names under .invalid are reserved and do not resolve, so the first attempt fails without
        // reaching any machine. Provider index 0 is the server, 1 the local file.
        writeIni(cfg(), "[db]\nproviderIdx=0\nmssqlServer=nohost.invalid\nmssqlPort=5439\n");
        bool shown = false;
        // Capturing by reference holds because the handler runs while this function is still
        // inside ConnectDatabase(). A failed check leaves the handler alone and skips the click on
        // OK; the flag shows afterwards that the dialog did come up.
        ModalHook::push([&](QDialog* d) {
            shown = true;
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentIndex(), 0);
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("PostgreSQL 数据库服务器"));
            QCOMPARE(child<QLineEdit>(d, "mssqlServerEdit1")->text(), QStringLiteral("nohost.invalid"));
            QCOMPARE(child<QLineEdit>(d, "mssqlPortEdit1")->text(), QStringLiteral("5439"));
            QVERIFY(!child<QCheckBox>(d, "CheckBox1")->isChecked());
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
            // With the default database ticked the file name is not the user's to choose, so its
            // edit must be disabled.
            child<QCheckBox>(d, "jetDefaultCheckBox1")->setChecked(true);
            QVERIFY(!child<QLineEdit>(d, "jetfileEdit1")->isEnabled());
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(Startup::ConnectDatabase());
        QVERIFY(shown);
        QVERIFY(Messages::shown().first().text.startsWith("\r\n连接时失败,提示如下:\r\n"));
        QVERIFY(!Database().IsSqlServer());
        IniFile ini(cfg());
        // The fallbacks differ from the expected values (-1 against 1, false against true), so a
        // key that was not saved fails the check instead of passing by its default.
        QCOMPARE(ini.readInteger("db", "providerIdx", -1), 1);
        QVERIFY(ini.readBool("db", "defaultCon", false));
    }

    void cancelAtFirstFailureGivesUp()
    {
        // The local provider without the default database, and with no file named, gives the first
        // attempt nothing to open.
        writeIni(cfg(), "[db]\nproviderIdx=1\ndefaultCon=0\n");
        ModalHook::push([](QDialog* d) { QVERIFY(ModalHook::clickButton(d, "CancelBtn1")); });
        QVERIFY(!Startup::ConnectDatabase());
        // A false result alone would not show that the dialog appeared. No handler left pending
        // does.
        QCOMPARE(ModalHook::pending(), 0);
        QVERIFY(!Database().Connected());
    }

    void nonNumericPortSavesNothing()
    {
        writeIni(cfg(), "[db]\nproviderIdx=0\nmssqlServer=nohost.invalid\n");
        // The first handler switches to the local provider and also enters a bad port, although
        // the port belongs to the server settings. The refusal must still stop the save, and the
        // second handler then gives up.
        ModalHook::push([](QDialog* d) {
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
            child<QLineEdit>(d, "mssqlPortEdit1")->setText("54x");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(!Startup::ConnectDatabase());
        bool portMessage = false;
        // All messages are searched, because the failed connection has its own message besides the
        // one about the port.
        for (const auto& m : Messages::shown())
            portMessage = portMessage || m.text.contains("'54x' 不是有效的整数值");
        QVERIFY(portMessage);
        // The file still holds 0, although index 1 was selected in the dialog when OK was clicked.
        QCOMPARE(IniFile(cfg()).readInteger("db", "providerIdx", -1), 0);  // unchanged
    }

    void correctedToTheServer()
    {
        QString error;
        const QString conn = TestDb::CreateDatabase(Engine::PostgreSQL, &error);
        QVERIFY2(!conn.isEmpty(), qPrintable(error));
        const ConnectionString cs(conn);
        writeIni(cfg(), "[db]\nproviderIdx=1\ndefaultCon=0\n");  // a missing local file
        ModalHook::push([&](QDialog* d) {
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(0);
            child<QLineEdit>(d, "mssqlServerEdit1")->setText(qEnvironmentVariable("AGENCY_TEST_PGHOST"));
            child<QLineEdit>(d, "mssqlPortEdit1")->setText(qEnvironmentVariable("AGENCY_TEST_PGPORT"));
            child<QLineEdit>(d, "mssqlDbEdit1")->setText(cs.value("Initial Catalog"));
            child<QLineEdit>(d, "mssqlUserEdit1")->setText(cs.value("User ID"));
            // The semicolon and the double quotes are delimiters in a connection string, so this
            // password shows that the value is quoted properly on its way through the dialog and
            // the settings file.
            child<QLineEdit>(d, "mssqlPwEdit1")->setText("any; pw=\"x\"");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        Messages::queueAnswer(true);  // the new database is empty: create the tables
        QVERIFY(Startup::ConnectDatabase());
        QVERIFY(Database().IsSqlServer());
        QCOMPARE(Schema::MissingTables(Database()), QStringList());
        IniFile ini(cfg());
        // The saved password must unscramble to what was typed, while the raw text in the file
        // must not contain it.
        QCOMPARE(ReadScrambled(ini, "db", "mssqlPw"), QStringLiteral("any; pw=\"x\""));
        QVERIFY(!ini.readRaw("db", "mssqlPw").contains("any"));
        // PostgreSQL refuses to drop a database with open connections, so the program's own is
        // closed first.
        Database().Close();
        TestDb::DropDatabases();
    }

    // At connect the database must be one of this system: an empty one (a
    // zero-byte file, a new server database) is offered the tables, another
    // program's is refused with the configuration dialog, on both engines.
    void databaseKindIsCheckedAtConnect_data()
    {
        // The engine travels as an int and is cast back in the test, which spares registering the
        // enum with the meta-type system.
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("foreignTable");  // empty: the database is empty
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("connected");
        for (const Engine e : TestDb::Engines()) {
            const QByteArray name = TestDb::EngineName(e).toLatin1();
            QTest::newRow(name + " empty, tables created") << int(e) << QString() << true << true;
            QTest::newRow(name + " empty, declined") << int(e) << QString() << false << false;
            // The answer is true in the refusal rows, so a question wrongly asked there would be
            // agreed to and the created tables would show up in the final check.
            QTest::newRow(name + " another program's") << int(e) << QStringLiteral("invoice") << true << false;
            QTest::newRow(name + " one of our tables only") << int(e) << QStringLiteral("house") << true << false;
        }
    }
    void databaseKindIsCheckedAtConnect()
    {
        QFETCH(int, engine);
        QFETCH(QString, foreignTable);
        QFETCH(bool, answer);
        QFETCH(bool, connected);
        const Engine e = Engine(engine);
        ++m_kinds;
        QString conn;
        TConfiger config;
        if (e == Engine::SQLite) {
            // SQLite opens a zero-byte file as a valid empty database, so this row gets past
            // opening and reaches the check of the tables.
            const QString file = m_home->filePath("other.db");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));  // zero bytes
            f.close();
            conn = TConfiger::LocalConnectionString(file, QString());
            config.providerIdx = 1;
            config.defaultCon = false;
            config.jetfile = file;
        } else {
            QString error;
            conn = TestDb::CreateDatabase(Engine::PostgreSQL, &error);
            QVERIFY2(!conn.isEmpty(), qPrintable(error));
            const ConnectionString cs(conn);
            config.providerIdx = 0;
            // Data Source joins host and port with a comma: "localhost,5432" gives section 0
            // "localhost" and section 1 "5432".
            config.mssqlServer = cs.value("Data Source").section(',', 0, 0);
            config.mssqlPort = cs.value("Data Source").section(',', 1, 1).toInt();
            config.mssqlDb = cs.value("Initial Catalog");
            config.mssqlUser = cs.value("User ID");
        }
        // The object is not handed to ConnectDatabase(); the settings reach it through what Save()
        // writes.
        QVERIFY(config.Save());
        if (!foreignTable.isEmpty()) {
            // A connection of its own makes the table, so the shared Database() is still closed
            // when the start-up begins. It ends with this block.
            TDatabase other;
            QVERIFY(other.TryConnect(conn, nullptr));
            other.ExecuteDirect("create table " + foreignTable + " (Id integer)");
        }
        Messages::queueAnswer(answer);
        bool dialog = false;
        // A handler is pushed just where the dialog is due. With the pending count of 0 below,
        // this checks both that the dialog came and that it came once.
        if (!connected)
            ModalHook::push([&](QDialog* d) {
                dialog = true;
                QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
            });
        QCOMPARE(Startup::ConnectDatabase(), connected);
        QCOMPARE(dialog, !connected);
        QCOMPARE(ModalHook::pending(), 0);
        QStringList texts;
        for (const auto& m : Messages::shown())
            texts << m.text;
        const QString question = QStringLiteral("该数据库是空的,是否创建本系统的数据表?");
        const bool asked = std::any_of(texts.begin(), texts.end(),
                                       [&](const QString& t) { return t.contains(question); });
        // The question belongs to empty databases and the refusal to foreign ones. Comparing both
        // ways also fails a row that shows the two messages together.
        QCOMPARE(asked, foreignTable.isEmpty());
        const bool refused = std::any_of(texts.begin(), texts.end(), [](const QString& t) {
            return t.contains(QStringLiteral("该数据库不是本系统的数据库."));
        });
        QCOMPARE(refused, !foreignTable.isEmpty());
        ++m_kindsClear;
        QCOMPARE(Database().Connected(), connected);
        // Database() is closed in the declined and refused rows, so a second connection looks at
        // what is really in the database.
        TDatabase check;
        QVERIFY(check.TryConnect(conn, nullptr));
        // Declined or refused: nothing was created in it.
        QCOMPARE(Schema::MissingTables(check).isEmpty(), connected);
        check.Close();
        Database().Close();
        if (e == Engine::PostgreSQL)
            TestDb::DropDatabases();
    }

    // A local database file that is no database (junk bytes, a text file, a
    // folder in its place) fails at connect with the reason and the dialog,
    // and is left as it was.
    void damagedDatabaseFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::newRow("junk") << QByteArray(8192, '\xa5') << false;
        QTest::newRow("text") << QByteArray("[db]\nproviderIdx=1\n") << false;
        // The length 16 is given because the signature ends in a NUL byte. With 84 zeros it makes
        // 100 bytes, the size of an SQLite header: the signature is right, but the page size and
        // all other fields are zero.
        QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0') << false;
        QTest::newRow("a folder") << QByteArray() << true;
    }
    void damagedDatabaseFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        ++m_damaged;
        const QString file = m_home->filePath("damaged.db");
        if (folder) {
            QVERIFY(QDir().mkpath(file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        TConfiger config;
        config.providerIdx = 1;
        config.defaultCon = false;
        config.jetfile = file;
        QVERIFY(config.Save());
        bool dialog = false;
        ModalHook::push([&](QDialog* d) {
            dialog = true;
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(!Startup::ConnectDatabase());
        QVERIFY(dialog);
        QVERIFY(!Database().Connected());
        QVERIFY2(!Messages::shown().isEmpty(), "no reason was given");
        const QString text = Messages::shown().first().text;
        // Either wording will do, as the file may fail to open or may open and then be turned
        // down.
        QVERIFY2(text.contains(QStringLiteral("连接时失败")) || text.contains(QStringLiteral("不是本系统的数据库")),
                 qPrintable(text));
        ++m_damagedClear;
        // The bytes are compared to show that the attempt wrote nothing into the file; a folder
        // has none to compare.
        if (!folder) {
            QFile back(file);
            QVERIFY(back.open(QIODevice::ReadOnly));
            QCOMPARE(back.readAll(), bytes);
        }
    }
};

// The dialogs are widgets, so the test needs the QApplication that QTEST_MAIN creates when widgets
// are in use.
QTEST_MAIN(TestDbConfig)
#include "tst_dbconfig.moc"
