// The setup wizard's window driven offscreen: its start values, the client
// alias, the connection, install and uninstall against the throwaway
// PostgreSQL cluster of the test command, and agency starting on what it
// wrote.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/agencyapp.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/localzone.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/scrambler.h"
#include "core/ui/helpviewer.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "testdb.h"
#include "testui.h"
#include "users/operator.h"
#include "wizard/mainfrm.h"
#include "wizard/wizardscript.h"

namespace {
using TestUi::child;
// Only the fixed start of the failure text. The driver's own message follows it, so tests compare
// with startsWith() and check that the whole text is longer.
const QString kConnectFailed = QStringLiteral("连接失败,请检查录入的参数是否正确,网络连接是否有效.原文如下:");

// A missing file and an empty one both give an empty array. startValues() uses this: in its first
// row no cfg.ini exists before or after, and both sides compare as empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces any earlier contents. The folder must exist; if the file cannot be opened the whole run
// is aborted, because a test without its input would mean nothing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Empty when the variable is not set, which REQUIRE_SERVER turns into a failure with a hint. Only
// the user has a default, postgres.
QString pgHost()
{
    return qEnvironmentVariable("AGENCY_TEST_PGHOST");
}
QString pgPort()
{
    return qEnvironmentVariable("AGENCY_TEST_PGPORT");
}
QString pgUser()
{
    return qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres"));
}

bool serverEngineWanted()
{
    return TestDb::Engines().contains(Engine::PostgreSQL);
}

// The array's length is deduced, so NUL bytes in the middle survive, where a constructor taking
// just a pointer would stop at the first one. N counts the closing NUL, hence N - 1: "a\0b" is an
// array of 4 and gives 3 bytes.
template <int N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);  // NUL bytes inside included
}
}  // namespace

// The server tests need the cluster of the test command; leaving out the
// server engine on purpose skips them with a word, a missing cluster fails.
#define REQUIRE_SERVER()                                                                     \
    do {                                                                                     \
        if (!serverEngineWanted())                                                           \
            QSKIP("AGENCY_TEST_ENGINES leaves out postgres");                                \
        if (pgHost().isEmpty())                                                              \
            QFAIL("no PostgreSQL test cluster: run the tests through scripts/run-tests.sh"); \
        if (!m_admin.Connected())                                                            \
            QVERIFY(m_admin.TryConnect(adminConn(), nullptr));                               \
    } while (0)

// Each test gets its own temporary home with a bin and a data folder, and m_places points the
// wizard there. Tests that need the server begin with REQUIRE_SERVER() and look at the outcome
// through connections of their own, not through the wizard's.
class TestWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    // Filled anew by init(); cfg() and scriptPath() read it, so they give no useful path before
    // that.
    Wizard::TPlaces m_places;
    QStringList m_databases;  // made by these tests, dropped at the end
    // Connected on first use by REQUIRE_SERVER() and kept open across tests. It sits on the
    // postgres database, because PostgreSQL does not let a session drop the database it is
    // connected to.
    TDatabase m_admin;

    QString cfg() const { return m_places.CfgIniPath(); }
    QString scriptPath() const { return m_places.scriptFiles.first(); }

    // The process id keeps runs on the same cluster apart and the counter keeps databases within a
    // run apart, as in agency_wz4711_2. The name is noted before the database exists, so it is
    // cleaned up even if the test stops halfway.
    QString newDbName()
    {
        static int n = 0;
        const QString name = QStringLiteral("agency_wz%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        m_databases << name;
        return name;
    }
    void writeScript(const QString& db, const QString& sql0 = {}, const QString& dump = {})
    {
        QByteArray text = "[qx]\napp=fakeagency\ndb=" + db.toUtf8() + "\n";
        // A null sql0 means the standard create statement, whereas an empty one is written as an
        // empty entry; failedInstallLeavesNoDatabase() depends on the difference. PostgreSQL
        // accepts an encoding other than the template's only with template0, so that is named
        // explicitly.
        text += "sql0=" +
                (sql0.isNull() ? QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(db) : sql0)
                    .toUtf8() +
                "\n";
        text += "sql1=drop database " + db.toUtf8() + "\n";
        if (!dump.isEmpty())
            text += "dump=" + dump.toUtf8() + "\n";
        writeFile(scriptPath(), text);
    }
    // The fake main program leaves a mark in the folder when it runs.
    void writeFakeApp()
    {
        // The name must equal the app entry that writeScript() puts into the script, as the wizard
        // finds the program through it.
        const QString file = m_places.exeFolder + "/fakeagency";
        // The shell script works out its own folder from $0, so the mark appears beside it
        // whatever the working directory is.
        writeFile(file, "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n");
        // A newly written file has no execute permission, and without it the program could not be
        // started.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Asks the server's catalog over m_admin, so REQUIRE_SERVER() must have run before.
    bool dbExists(const QString& name)
    {
        return m_admin.SelectValue("select count(*) from pg_database where datname = :n", {{"n", name}}).toInt() > 0;
    }
    // A snapshot of the main tables as text, one line for each row with the columns joined by '|',
    // to compare databases before and after. The order by clauses make two snapshots comparable.
    // The last line is only the count of housevisits, and a failed connection gives an empty
    // string.
    QString rowsOf(const QString& db)
    {
        TDatabase d;
        ConnectionString cs(adminConn());
        cs.set("Initial Catalog", db);
        if (!d.TryConnect(cs.toString(), nullptr))
            return {};
        QStringList out;
        for (const char* sql :
             {"select Id, Code, Address from house order by Id", "select Id, LinkMan from client order by Id",
              "select LoginId from operator order by LoginId", "select count(*) from housevisits"}) {
            QSqlQuery q = d.Select(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // Host and port go in as one value, "host,port". Callers that need another database replace
    // Initial Catalog in the result.
    QString adminConn() const
    {
        return TConfiger::ServerConnectionString(pgHost() + "," + pgPort(), "postgres", pgUser(), QString());
    }
    // Server, port and login of the test cluster typed into the window.
    void typeServer(Wizard::TmainFrm& w, bool asServer)
    {
        child<QRadioButton>(&w, asServer ? "RadioButton1" : "RadioButton2")->click();
        child<QLineEdit>(&w, "mssqlServerEdit1")->setText(pgHost());
        child<QLineEdit>(&w, "mssqlPortEdit1")->setText(pgPort());
        child<QLineEdit>(&w, "mssqlUserEdit1")->setText(pgUser());
        // The same login connects with an empty password in adminConn(), so the test cluster does
        // not depend on this value. It matters for saving: the colon and the backslash have to
        // survive being written to cfg.ini and read back.
        child<QLineEdit>(&w, "mssqlPwEdit1")->setText("pw:se\\cret");
        if (!asServer)
            child<QLineEdit>(&w, "edtDatabase1")->setText("agency");
    }
    // Connects in the server role and installs db; the success question is answered with Cancel.
    void installThroughWindow(Wizard::TmainFrm& w)
    {
        // A QVERIFY that fails in here only leaves this helper, so callers look at
        // QTest::currentTestFailed() before they go on. Connecting comes first because the install
        // button is disabled until then.
        typeServer(w, true);
        child<QPushButton>(&w, "BitBtn2")->click();
        QVERIFY2(w.Connected(), qPrintable(Messages::lastText()));
        // Queued before the click, as the success question is asked while the click is being
        // handled. Cancel keeps the wizard open and the main program unstarted.
        Messages::queueAnswer(false);
        child<QPushButton>(&w, "btnSetup1")->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    // Builds the folders, then points the program folder and the service file into them, so tests
    // neither see each other's files nor those of the machine. The script written here has a
    // database name that most tests replace or never use.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QDir(m_home->path()).mkpath("bin");
        QDir(m_home->path()).mkpath("data");
        m_places.exeFolder = m_home->filePath("bin");
        // The order matters: the first existing file is taken, and scriptPath() returns the first
        // entry. The share folder is not created here, so the second candidate is missing unless a
        // test makes it.
        m_places.scriptFiles = {m_home->filePath("bin/sqlwizard.exf"), m_home->filePath("share/sqlwizard.exf")};
        m_places.dataFolder = m_home->filePath("data");
        Paths::SetProgramFolderOverride(m_places.dataFolder);
        // PostgreSQL's client library reads its service entries from this file, so the user's own
        // one is left alone. clientAlias() may point it elsewhere; the next init() sets it back.
        qputenv("PGSERVICEFILE", QFile::encodeName(m_home->filePath("pg_service.conf")));
        writeScript("agency_unused");
        Messages::clearShown();
        ModalHook::clear();
    }
    void cleanup()
    {
        // The install test lets the application open the global connection. Closing it before the
        // folder is removed lets the next test start unconnected.
        Database().Close();
        m_home.reset();
    }
    void cleanupTestCase()
    {
        // Without a connection no server test got far enough to create a database, so there is
        // nothing to drop. "if exists" covers names already uninstalled or never created, and
        // "with (force)" ends sessions that are still open and would make the drop fail.
        if (m_admin.Connected())
            for (const QString& db : std::as_const(m_databases))
                m_admin.ExecuteDirect(QStringLiteral("drop database if exists %1 with (force)").arg(db));
        m_admin.Close();
    }

    void startValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("edits");  // server, port, user, password, database
        QTest::addColumn<bool>("asServer");
        const QString host = QSysInfo::machineHostName();
        QTest::newRow("no cfg.ini") << QByteArray() << QStringList{host, "5432", "postgres", "", ""} << true;
        // An empty server or user entry falls back to the default, just like a missing one. The
        // port differs: missing gives 5432, but an entry left empty stays empty, as the row "empty
        // port stays empty" shows.
        QTest::newRow("empty server and user") << QByteArray("[db]\nmssqlServer=\nmssqlUser=\nmssqlDb=shop\n")
                                               << QStringList{host, "5432", "postgres", "", "shop"} << true;
        // Section and keys are in other letter case on purpose, since they must be found
        // regardless. The password contains ';' and '=', which have a meaning in connection
        // strings and must come through as plain characters.
        QTest::newRow("client, password unscrambled")
            << ("[DB]\nMSSQLSERVER=db1\nmssqlUser=admin\nmssqlPw=" + ScrambleText("s3cret;=") + "\nmssqlAsServer=0\n")
            << QStringList{"db1", "5432", "admin", "s3cret;=", ""} << false;
        QTest::newRow("empty port stays empty")
            << QByteArray("[db]\nmssqlServer=db1\nmssqlPort=\nmssqlAsServer=false\n")
            << QStringList{"db1", "", "postgres", "", ""} << false;
        QTest::newRow("stored port") << QByteArray("[db]\nmssqlPort=6543\n")
                                     << QStringList{host, "6543", "postgres", "", ""} << true;
    }
    void startValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, edits);
        QFETCH(bool, asServer);
        // The first row leaves the file out altogether instead of writing an empty one, so a
        // missing cfg.ini is really what is tested.
        if (!ini.isEmpty())
            writeFile(cfg(), ini);
        Wizard::TmainFrm w(m_places);
        QVERIFY(w.Ready());
        QCOMPARE(w.windowTitle(), QStringLiteral("KELMAR PostgreSQL Wizard 1.3"));
        const QStringList have{
            child<QLineEdit>(&w, "mssqlServerEdit1")->text(), child<QLineEdit>(&w, "mssqlPortEdit1")->text(),
            child<QLineEdit>(&w, "mssqlUserEdit1")->text(), child<QLineEdit>(&w, "mssqlPwEdit1")->text(),
            child<QLineEdit>(&w, "edtDatabase1")->text()};
        QCOMPARE(have, edits);
        QCOMPARE(child<QLineEdit>(&w, "mssqlPwEdit1")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QRadioButton>(&w, "RadioButton1")->isChecked(), asServer);
        QCOMPARE(child<QRadioButton>(&w, "RadioButton2")->isChecked(), !asServer);
        QVERIFY(!child<QCheckBox>(&w, "CheckBox1")->isChecked());
        // Not connected: install and uninstall wait; the database box belongs to the client role.
        QVERIFY(!child<QPushButton>(&w, "btnSetup1")->isEnabled());
        QVERIFY(!child<QPushButton>(&w, "btnDetach1")->isEnabled());
        QLineEdit* database = child<QLineEdit>(&w, "edtDatabase1");
        QCOMPARE(database->isEnabled(), !asServer);
        const QPalette app = QApplication::palette(database);
        // In the server role the box is painted in the window's colour, so that it looks as
        // unavailable as it is; in the client role it has the normal base colour.
        QCOMPARE(database->palette().color(QPalette::Base),
                 asServer ? app.color(QPalette::Window) : app.color(QPalette::Base));
        QCOMPARE(readFile(cfg()), ini);  // opening writes nothing
    }

    // F1 in the wizard opens its page of the manual, not the main window's.
    void f1OpensTheWizardsPage()
    {
        HelpViewer::InstallF1(qobject_cast<QApplication*>(QCoreApplication::instance()));
        Wizard::TmainFrm w(m_places);
        w.show();
        const QUrl page = HelpViewer::TopicUrl(QStringLiteral("sqlwizard"));
        QVERIFY(page.toLocalFile().endsWith(QStringLiteral("/sqlwizard.html")));
        TestUi::UrlCatcher catcher;
        // Catches file links, so the test can read the requested page without a browser being
        // opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        // The key is pressed in an edit inside the window, where the user's focus would be, and
        // must still lead to the page of the window around it.
        QTest::keyClick(child<QLineEdit>(&w, "mssqlServerEdit1"), Qt::Key_F1);
        // Must be undone before the test ends, because catcher is a local object and the handler
        // would otherwise point at a destroyed one.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls, QList<QUrl>{page});
    }

    // Each row makes one thing unusable, either the script or a single value of cfg.ini. Bad
    // values are refused and not replaced by defaults, since starting with defaults could later
    // overwrite the user's file.
    void unusableStartChangesNothing_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        QTest::newRow("no script file") << false << QByteArray("[db]\nmssqlServer=db1\n") << "exf脚本文件不存在";
        QTest::newRow("NUL bytes") << true << bytes("[db]\nmssqlServer=d\0b\n") << "已损坏";
        QTest::newRow("port no number") << true << QByteArray("[db]\nmssqlPort=54x2\n") << "已损坏";
        // The bytes C3 28 are not valid UTF-8: C3 announces a second byte that 28 cannot be. The
        // value is scrambled properly and fails only when its result is to be read as text.
        QTest::newRow("password no text") << true << ("[db]\nmssqlPw=" + ScrambleText("\xC3\x28") + "\n") << "已损坏";
        QTest::newRow("role no boolean") << true << QByteArray("[db]\nmssqlAsServer=ja\n") << "已损坏";
    }
    void unusableStartChangesNothing()
    {
        QFETCH(bool, script);
        QFETCH(QByteArray, ini);
        QFETCH(QString, message);
        if (!script)
            QFile::remove(scriptPath());
        writeFile(cfg(), ini);
        // The checks run in the constructor. Afterwards the window must be not ready and hidden,
        // with a single message shown and cfg.ini unchanged byte for byte.
        Wizard::TmainFrm w(m_places);
        QVERIFY(!w.Ready());
        QVERIFY(!w.isVisible());
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains(message), qPrintable(Messages::lastText()));
        QCOMPARE(readFile(cfg()), ini);
    }

    // With the first candidate removed, the second one is read. Its section and keys use other
    // letter case than writeScript() does and must be found all the same.
    void scriptFromTheShareFolder()
    {
        QFile::remove(scriptPath());
        QDir(m_home->path()).mkpath("share");
        writeFile(m_places.scriptFiles[1], "[QX]\nApp=agency\nDB=shopdb\nsql0=create database shopdb\n");
        Wizard::TmainFrm w(m_places);
        QVERIFY(w.Ready());
        QCOMPARE(w.Script().app, QStringLiteral("agency"));
        QCOMPARE(w.Script().db, QStringLiteral("shopdb"));
        // The second candidate is worked out from the program folder: /opt/kelmar/bin leads to the
        // neighbouring /opt/kelmar/share/agency.
        QCOMPARE(TWizardScript::Candidates("/opt/kelmar/bin", "sqlwizard"),
                 QStringList({"/opt/kelmar/bin/sqlwizard.exf", "/opt/kelmar/share/agency/sqlwizard.exf"}));
    }

    void folderAndProgramOfTheScript_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // Both %s and %S are markers. The folder's closing slash is dropped, so '%s/a' becomes
        // '/srv/agency/a' without a double slash.
        QTest::newRow("every marker, any case") << "x '%s/a' '%S/b'"
                                                << "/srv/agency/"
                                                << "x '/srv/agency/a' '/srv/agency/b'";
        // The marker stands inside an SQL string, so a quote in the folder name has to be doubled
        // or it would end the string early.
        QTest::newRow("quote in the folder") << "'%s'"
                                             << "/srv/o'brien"
                                             << "'/srv/o''brien'";
        QTest::newRow("no marker") << "create database a"
                                   << "/srv"
                                   << "create database a";
    }
    void folderAndProgramOfTheScript()
    {
        QFETCH(QString, sql);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(TWizardScript::ReplaceFolder(sql, folder), expected);
    }

    // The name from the script is joined to the program folder, so only a plain file name is
    // accepted. A name with a path in it, or an empty one, gives an empty result, which means that
    // there is nothing to start.
    void programNameMustBePlain_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "agency"
                               << "/opt/bin/agency";
        QTest::newRow("parent folder") << "../evil"
                                       << "";
        QTest::newRow("path") << "/usr/bin/evil"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void programNameMustBePlain()
    {
        QFETCH(QString, app);
        QFETCH(QString, file);
        TWizardScript s;
        s.app = app;
        QCOMPARE(s.AppFile("/opt/bin"), file);
    }

    // The alias is an entry in the PostgreSQL service file, named after the host. The entry column
    // holds "host|port"; "-" is a marker of this test for a file that cannot be written.
    void clientAlias_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<QString>("entry");  // host|port of the entry, empty when there is none
        QTest::newRow("with port") << "5439" << false << "nohost.invalid|5439";
        QTest::newRow("without port") << "" << false << "nohost.invalid|";
        QTest::newRow("smart connect removes it") << "5439" << true << "";
        QTest::newRow("file cannot be written: silently skipped") << "5439" << false << "-";
    }
    void clientAlias()
    {
        QFETCH(QString, port);
        QFETCH(bool, smart);
        QFETCH(QString, entry);
        const bool writable = entry != "-";
        // For the case that cannot be written, the path leads through a folder named missing that
        // does not exist, so creating the file fails.
        const QString services = m_home->filePath(writable ? "pg_service.conf" : "missing/pg_service.conf");
        qputenv("PGSERVICEFILE", QFile::encodeName(services));
        // The entry exists beforehand only where removing it is the point.
        if (writable)
            writeFile(services, QByteArray(smart ? "[nohost.invalid]\nhost=nohost.invalid\nport=5439\n" : "") +
                                    "[other]\nhost=h2\n");
        Wizard::TmainFrm w(m_places);
        QVERIFY(w.Ready());
        child<QRadioButton>(&w, "RadioButton2")->click();
        // Names under .invalid are reserved and never resolve, so the connection is bound to fail.
        // The alias is checked nevertheless, which shows that it is written before the connection
        // is tried.
        child<QLineEdit>(&w, "mssqlServerEdit1")->setText("nohost.invalid");
        child<QLineEdit>(&w, "mssqlPortEdit1")->setText(port);
        child<QLineEdit>(&w, "edtDatabase1")->setText("shop");
        child<QCheckBox>(&w, "CheckBox1")->setChecked(smart);
        child<QPushButton>(&w, "BitBtn2")->click();

        const IniFile ini(services);
        const QString have = ini.sectionExists("nohost.invalid") ? ini.readString("nohost.invalid", "host") + "|" +
                                                                       ini.readString("nohost.invalid", "port")
                                                                 : QString();
        if (writable) {
            QCOMPARE(have, entry);
            // Entries for other hosts must survive both adding and removing this one.
            QCOMPARE(ini.readString("other", "host"), QStringLiteral("h2"));
        } else {
            QVERIFY(!QFile::exists(services));
        }
        // The host does not exist: the failure text with the driver's message, nothing saved, nothing enabled.
        QVERIFY(!w.Connected());
        // Exactly one message in all rows: the failed connection. An alias that could not be
        // written must not add a second.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Error);
        QVERIFY(Messages::lastText().startsWith(kConnectFailed));
        QVERIFY(Messages::lastText().size() > kConnectFailed.size());
        // The busy cursor must be taken back on the failure path too, or the whole application
        // would keep showing it.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!QFile::exists(cfg()));
        QVERIFY(!child<QPushButton>(&w, "btnSetup1")->isEnabled());
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<bool>("asServer");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("message");
        // Ports end at 65535, so 70000 is a number but still refused. The database box is empty
        // here without a complaint about it, because the server role does not use it.
        QTest::newRow("port out of range") << true << "70000"
                                           << ""
                                           << "监听端口 '70000' 无效";
        QTest::newRow("port no number") << false << "54x"
                                        << "shop"
                                        << "监听端口 '54x' 无效";
        // A single blank counts as no name. The client role needs one, since it is what gets saved
        // for the main program.
        QTest::newRow("workstation without database") << false << "5432"
                                                      << " "
                                                      << "请输入数据库名.";
    }
    void badInputIsRefused()
    {
        QFETCH(bool, asServer);
        QFETCH(QString, port);
        QFETCH(QString, database);
        QFETCH(QString, message);
        Wizard::TmainFrm w(m_places);
        child<QRadioButton>(&w, asServer ? "RadioButton1" : "RadioButton2")->click();
        child<QLineEdit>(&w, "mssqlServerEdit1")->setText("nohost.invalid");
        child<QLineEdit>(&w, "mssqlPortEdit1")->setText(port);
        child<QLineEdit>(&w, "edtDatabase1")->setText(database);
        child<QPushButton>(&w, "BitBtn2")->click();
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains(message), qPrintable(Messages::lastText()));
        // Input is checked before anything is written: neither the alias nor cfg.ini may exist
        // after a refusal.
        QVERIFY(!QFile::exists(m_home->filePath("pg_service.conf")));
        QVERIFY(!QFile::exists(cfg()));
    }

    // In the server role, connecting only unlocks install and uninstall. There is no question and
    // no cfg.ini yet, because the settings are saved by the install, unlike in the client role.
    void serverRoleConnectsAndSavesNothing()
    {
        REQUIRE_SERVER();
        Wizard::TmainFrm w(m_places);
        typeServer(w, true);
        child<QPushButton>(&w, "BitBtn2")->click();
        QVERIFY2(w.Connected(), qPrintable(Messages::lastText()));
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!QFile::exists(cfg()));
        QVERIFY(child<QPushButton>(&w, "btnSetup1")->isEnabled());
        QVERIFY(child<QPushButton>(&w, "btnDetach1")->isEnabled());
        QVERIFY(!child<QLineEdit>(&w, "edtDatabase1")->isEnabled());
        // The role only changes the buttons; the connection stays open.
        child<QRadioButton>(&w, "RadioButton2")->click();
        QVERIFY(w.Connected());
        QVERIFY(!child<QPushButton>(&w, "btnSetup1")->isEnabled());
        QVERIFY(!child<QPushButton>(&w, "btnDetach1")->isEnabled());
        QVERIFY(child<QLineEdit>(&w, "edtDatabase1")->isEnabled());
        child<QRadioButton>(&w, "RadioButton1")->click();
        QVERIFY(child<QPushButton>(&w, "btnSetup1")->isEnabled());

        // An unknown login fails with the server's message and closes the connection.
        child<QLineEdit>(&w, "mssqlUserEdit1")->setText("nosuchrole");
        // Tries to connect again while the earlier connection is open. After the failure that one
        // must not linger, or the install button would stay enabled for a login that was refused.
        child<QPushButton>(&w, "BitBtn2")->click();
        QVERIFY(!w.Connected());
        QVERIFY(Messages::lastText().startsWith(kConnectFailed));
        QVERIFY(Messages::lastText().contains("nosuchrole"));
        QVERIFY(!child<QPushButton>(&w, "btnSetup1")->isEnabled());
        QVERIFY(!QFile::exists(cfg()));
    }

    void clientConnectionSavesTheSettings()
    {
        REQUIRE_SERVER();
        // A section that the wizard does not manage; it must still be there after the settings are
        // saved.
        writeFile(cfg(), "[Login]\nLastLoginId=zhangwei\n");
        Wizard::TmainFrm w(m_places);
        w.show();
        typeServer(w, false);
        // A database that does not exist: the test connection still uses the maintenance database.
        child<QLineEdit>(&w, "edtDatabase1")->setText("nosuchdb");
        Messages::queueAnswer(false);
        child<QPushButton>(&w, "BitBtn2")->click();
        QVERIFY(w.Connected());
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n连接成功! 现在将进入该系统..."));
        QVERIFY(w.isVisible());  // Cancel stays in the wizard

        const IniFile ini(cfg());
        QCOMPARE(ini.readString("db", "mssqlServer"), pgHost());
        QCOMPARE(ini.readString("db", "mssqlPort"), pgPort());
        QCOMPARE(ini.readString("db", "mssqlUser"), pgUser());
        QCOMPARE(ini.readString("db", "mssqlDb"), QStringLiteral("nosuchdb"));
        // The default passed in is the opposite of the expected value, so a missing key fails the
        // test. The -1 in the next line has the same purpose.
        QCOMPARE(ini.readBool("db", "mssqlAsServer", true), false);
        QCOMPARE(ini.readInteger("db", "providerIdx", -1), 0);
        // The raw entry must not show the password in clear, while ReadScrambled() in the next
        // line has to return it in full.
        QVERIFY(!ini.readRaw("db", "mssqlPw").contains("se\\cret"));
        QCOMPARE(ReadScrambled(ini, "db", "mssqlPw"), QStringLiteral("pw:se\\cret"));
        QCOMPARE(ini.readString("Login", "LastLoginId"), QStringLiteral("zhangwei"));
        // The file holds a login, so neither the group nor others may read it. The mask keeps just
        // these two bits, and the empty set means that both are off.
        QCOMPARE(QFile::permissions(cfg()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // What agency opens: the stored string of the server provider, this login, the typed database.
        TConfiger agencyCfg(cfg());
        const ConnectionString cs(agencyCfg.GetConnectionString());
        QCOMPARE(cs.value("Provider"), ConnectionString::ServerProvider);
        QCOMPARE(cs.value("Data Source"), pgHost());
        QCOMPARE(cs.value("Initial Catalog"), QStringLiteral("nosuchdb"));
        QCOMPARE(cs.value("User ID"), pgUser());
        QCOMPARE(cs.value("Password"), QStringLiteral("pw:se\\cret"));
        QCOMPARE(agencyCfg.mssqlPw, QStringLiteral("pw:se\\cret"));
    }

    // The counterpart to the Cancel case: OK closes the wizard and starts the program named in the
    // script.
    void clientConnectionStartsTheMainProgram()
    {
        REQUIRE_SERVER();
        writeFakeApp();
        writeScript("agency_unused");
        Wizard::TmainFrm w(m_places);
        w.show();
        typeServer(w, false);
        Messages::queueAnswer(true);
        child<QPushButton>(&w, "BitBtn2")->click();
        // The program runs as a separate process, so its mark may appear a little later.
        // QTRY_VERIFY keeps checking until it is there or the time is up.
        QTRY_VERIFY(QFile::exists(m_places.exeFolder + "/started.txt"));
        QVERIFY(!w.isVisible());
        QVERIFY(QFile::exists(cfg()));
    }

    void installCreatesTheDatabaseAgencyStartsOn()
    {
        REQUIRE_SERVER();
        const QString db = newDbName();
        writeScript(db);
        Wizard::TmainFrm w(m_places);
        w.show();
        // A decoy: the install must take the database name from the script, and the saved mssqlDb
        // below shows which of the two was used.
        child<QLineEdit>(&w, "edtDatabase1")->setText("typed_name");
        installThroughWindow(w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n安装成功! 现在将进入该系统..."));
        QVERIFY(dbExists(db));
        QVERIFY(w.isVisible());  // Cancel stays in the wizard, with the settings saved
        const QByteArray saved = readFile(cfg());
        const IniFile ini(cfg());
        QCOMPARE(ini.readString("db", "mssqlDb"), db);  // the script's name, not the edit box
        QVERIFY(ini.readBool("db", "mssqlAsServer", false));
        QCOMPARE(ini.readInteger("db", "providerIdx", -1), 0);

        // Installing again: the database exists, so nothing changes.
        const QString rows = rowsOf(db);
        QVERIFY(rows.split('\n').contains("sa"));
        Messages::clearShown();
        // No answer is queued this time, because a refused install does not ask the success
        // question. Rows and cfg.ini are compared with the copies taken before the click.
        child<QPushButton>(&w, "btnSetup1")->click();
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains("已经存在"), qPrintable(Messages::lastText()));
        QCOMPARE(rowsOf(db), rows);
        QCOMPARE(readFile(cfg()), saved);

        // agency starts on what the wizard wrote and logs in as sa.
        w.close();
        TAgencyApp app;
        // A fresh install: the first-start dialog comes before the login.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TDBUpgradeFrm"));
            ModalHook::clickButton(d, "OkBtn1");
        });
        // The scripts are queued in the order in which Start() opens its dialogs, so the login
        // comes second. A freshly installed database lets sa in with an empty password.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TLoginFrm"));
            d->findChild<QComboBox*>("edtLoginId1")->setCurrentText("sa");
            d->findChild<QLineEdit*>("edtPassword1")->setText(QString());
            d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(0);
            ModalHook::clickButton(d, "OkBtn1");
        });
        // Two more scripts dismiss the dialogs that follow the login.
        for (int i = 0; i < 2; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        // True on this PostgreSQL connection as well: the method tells the server engine from the
        // other one.
        QVERIFY(Database().IsSqlServer());
        QCOMPARE(Database().handle().databaseName(), db);
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
        QVERIFY(app.MainWindow()->isVisible());
        app.MainWindow()->close();
    }

    // Goes through the whole circle: install, three attempts to uninstall of which only the last
    // succeeds, and a new install from the dump. The snapshot taken at the beginning is compared
    // with the rows at the end.
    void uninstallKeepsADumpThatRestores()
    {
        REQUIRE_SERVER();
        const QString db = newDbName();
        writeScript(db);
        Wizard::TmainFrm w(m_places);
        installThroughWindow(w);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(dbExists(db));
        const QString rows = rowsOf(db);
        // rowsOf() returns an empty string when it cannot connect, so this makes sure that the
        // snapshot has real contents before it serves as the reference.
        QVERIFY(rows.count('\n') > 30);

        // Another session on the database: the drop fails with the server's message, the database stays.
        {
            // PostgreSQL refuses to drop a database while another session uses it, and its message
            // says so. The block ends the session again, since the later uninstall has to succeed.
            TDatabase other;
            ConnectionString cs(adminConn());
            cs.set("Initial Catalog", db);
            QVERIFY(other.TryConnect(cs.toString(), nullptr));
            Messages::clearShown();
            child<QPushButton>(&w, "btnDetach1")->click();
            QVERIFY(dbExists(db));
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Error);
            QVERIFY2(Messages::lastText().contains("other"), qPrintable(Messages::lastText()));
        }

        // A missing script stops the uninstall before anything happens.
        const QByteArray script = readFile(scriptPath());
        QFile::remove(scriptPath());
        // Taken at this point because the failed attempt above may already have left a dump. Later
        // checks count from this list and not from zero.
        const QStringList dumpsBefore = QDir(m_places.dataFolder).entryList({"*.dump"});
        child<QPushButton>(&w, "btnDetach1")->click();
        QCOMPARE(Messages::lastText(), QStringLiteral("exf脚本文件不存在"));
        QVERIFY(dbExists(db));
        QCOMPARE(QDir(m_places.dataFolder).entryList({"*.dump"}), dumpsBefore);
        writeFile(scriptPath(), script);

        Messages::clearShown();
        child<QPushButton>(&w, "btnDetach1")->click();
        QVERIFY2(!dbExists(db), qPrintable(Messages::lastText()));
        QVERIFY(Messages::lastText().startsWith("\r\n卸载成功! "));
        QStringList dumps = QDir(m_places.dataFolder).entryList({"*.dump"});
        QCOMPARE(dumps.size(), dumpsBefore.size() + 1);
        // Removes the names known before, which leaves the one dump written by this uninstall.
        for (const QString& d : dumpsBefore)
            dumps.removeAll(d);
        const QString dump = dumps.first();
        QVERIFY(dump.startsWith(db + "_" + QDate::currentDate().toString("yyyyMMdd")));
        QVERIFY(Messages::lastText().contains(dump));
        // The dump contains the whole database, so like cfg.ini it must be unreadable for the
        // group and for others.
        QCOMPARE(
            QFile::permissions(m_places.dataFolder + "/" + dump) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions());

        // Install from that dump under a new name: the same rows come back.
        const QString again = newDbName();
        // The empty braces pass a null sql0, so the standard create statement is used with the new
        // name. The dump is given as a bare file name, which is looked up in the data folder.
        writeScript(again, {}, dump);
        Wizard::TmainFrm w2(m_places);
        Messages::clearShown();
        installThroughWindow(w2);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(dbExists(again), qPrintable(Messages::lastText()));
        QCOMPARE(rowsOf(again), rows);
    }

    // The rows fail at successive stages: before any statement, in the statement, after one that
    // created nothing, while restoring and finally while saving. From the restore on, the database
    // already exists and has to be removed again.
    void failedInstallLeavesNoDatabase_data()
    {
        QTest::addColumn<QString>("sql0");     // null: the standard create statement
        QTest::addColumn<QByteArray>("dump");  // contents of a backup named by the script
        QTest::addColumn<bool>("cfgIsFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty sql0") << "" << QByteArray() << false << "sql0";
        QTest::newRow("broken sql0") << "creat databse x" << QByteArray() << false << "creat databse x";
        // The statement itself succeeds, so the install cannot rely on that and has to check
        // whether the expected database is there.
        QTest::newRow("sql0 makes another database") << "select 1" << QByteArray() << false << "没有建立数据库";
        QTest::newRow("backup no archive") << QString() << QByteArray("no archive at all") << false << "恢复备份文件";
        QTest::newRow("cfg.ini cannot be written") << QString() << QByteArray() << true << "cfg.ini";
    }
    void failedInstallLeavesNoDatabase()
    {
        QFETCH(QString, sql0);
        QFETCH(QByteArray, dump);
        QFETCH(bool, cfgIsFolder);
        QFETCH(QString, message);
        REQUIRE_SERVER();
        const QString db = newDbName();
        if (!dump.isEmpty())
            writeFile(m_places.dataFolder + "/old.dump", dump);
        writeScript(db, sql0, dump.isEmpty() ? QString() : "old.dump");
        Wizard::TmainFrm w(m_places);
        typeServer(w, true);
        child<QPushButton>(&w, "BitBtn2")->click();
        QVERIFY(w.Connected());
        // A folder in the place of cfg.ini makes writing the file fail. It is created only after
        // the window has read its start values, so that the start itself is not disturbed.
        if (cfgIsFolder)
            QVERIFY(QDir().mkpath(cfg()));
        Messages::clearShown();
        child<QPushButton>(&w, "btnSetup1")->click();
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains(message), qPrintable(Messages::lastText()));
        QVERIFY(!Messages::lastText().contains("安装成功"));
        QVERIFY(!dbExists(db));
        // Asks for a file and not just for existence, because in the last row a folder has that
        // name.
        QVERIFY(!QFileInfo(cfg()).isFile());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The archive is valid and restores without trouble, so the refusal has to come from looking
    // at the tables. The database created for the restore must be gone afterwards and no settings
    // saved.
    void backupOfAnotherSystemIsRefused()
    {
        REQUIRE_SERVER();
        // A valid archive of a database without this system's tables.
        const QString foreign = newDbName();
        // Its name comes from newDbName() too, so cleanupTestCase() drops this database although
        // the wizard never touches it.
        m_admin.ExecuteDirect(QStringLiteral("create database %1").arg(foreign));
        {
            TDatabase d;
            ConnectionString cs(adminConn());
            cs.set("Initial Catalog", foreign);
            QVERIFY(d.TryConnect(cs.toString(), nullptr));
            d.ExecuteDirect("create table notes (Id integer)");
        }
        // The custom format is the one pg_restore reads. A plain SQL dump would already fail as an
        // archive and never reach the check of its contents.
        QVERIFY(QProcess::execute(
                    "pg_dump", {"--format=custom", "--file=" + m_places.dataFolder + "/foreign.dump",
                                "--host=" + pgHost(), "--port=" + pgPort(), "--username=" + pgUser(), foreign}) == 0);
        const QString db = newDbName();
        writeScript(db, {}, "foreign.dump");
        Wizard::TmainFrm w(m_places);
        installThroughWindow(w);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(Messages::lastText().contains("不是本系统的数据库"), qPrintable(Messages::lastText()));
        QVERIFY(!dbExists(db));
        QVERIFY(!QFile::exists(cfg()));
    }
};

// The QApplication has to exist before the tests create windows. qExec() returns 0 only when no
// test failed, and that becomes the exit code.
int main(int argc, char** argv)
{
    LocalZone::Pin();
    QApplication app(argc, argv);
    TestWizard tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_wizard.moc"
