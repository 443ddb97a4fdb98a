// The start-up connect loop and the database configuration dialog, driven
// offscreen through the modal hook.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "app/startup.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/scrambler.h"
#include "core/ui/modaldialog.h"
#include "testdb.h"
#include "testui.h"

namespace {
using TestUi::child;
void writeIni(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

class TestDbConfig : public QObject {
    Q_OBJECT
    QTemporaryDir* m_home = nullptr;
    QString cfg() const { return Paths::CfgIniPath(); }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    void init()
    {
        m_home = new QTemporaryDir;
        Paths::SetProgramFolderOverride(m_home->path());
        qputenv("PGSERVICEFILE", QFile::encodeName(m_home->filePath("pg_service.conf")));
        Messages::clearShown();
        ModalHook::clear();
        Database().Close();
    }
    void cleanup()
    {
        Database().Close();
        delete m_home;
    }

    void noCfgIniStartsOnTheEmbeddedDatabase()
    {
        const int before = ModalHook::unscripted();
        QVERIFY(Startup::ConnectDatabase());
        QCOMPARE(ModalHook::unscripted(), before);  // no dialog was needed
        QVERIFY(!Database().IsSqlServer());
        QVERIFY(QFile::exists(Paths::DefaultDatabaseFile()));
    }

    void serverDownThenCorrectedToLocal()
    {
        writeIni(cfg(), "[db]\nproviderIdx=0\nmssqlServer=nohost.invalid\nmssqlPort=5439\n");
        bool shown = false;
        ModalHook::push([&](QDialog* d) {
            shown = true;
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentIndex(), 0);
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("PostgreSQL 数据库服务器"));
            QCOMPARE(child<QLineEdit>(d, "mssqlServerEdit1")->text(), QStringLiteral("nohost.invalid"));
            QCOMPARE(child<QLineEdit>(d, "mssqlPortEdit1")->text(), QStringLiteral("5439"));
            QVERIFY(!child<QCheckBox>(d, "CheckBox1")->isChecked());
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
            child<QCheckBox>(d, "jetDefaultCheckBox1")->setChecked(true);
            QVERIFY(!child<QLineEdit>(d, "jetfileEdit1")->isEnabled());
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(Startup::ConnectDatabase());
        QVERIFY(shown);
        QVERIFY(Messages::shown().first().text.startsWith("\r\n连接时失败,提示如下:\r\n"));
        QVERIFY(!Database().IsSqlServer());
        IniFile ini(cfg());
        QCOMPARE(ini.readInteger("db", "providerIdx", -1), 1);
        QVERIFY(ini.readBool("db", "defaultCon", false));
    }

    void cancelAtFirstFailureGivesUp()
    {
        writeIni(cfg(), "[db]\nproviderIdx=1\ndefaultCon=0\n");
        ModalHook::push([](QDialog* d) { QVERIFY(ModalHook::clickButton(d, "CancelBtn1")); });
        QVERIFY(!Startup::ConnectDatabase());
        QCOMPARE(ModalHook::pending(), 0);
        QVERIFY(!Database().Connected());
    }

    void nonNumericPortSavesNothing()
    {
        writeIni(cfg(), "[db]\nproviderIdx=0\nmssqlServer=nohost.invalid\n");
        ModalHook::push([](QDialog* d) {
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
            child<QLineEdit>(d, "mssqlPortEdit1")->setText("54x");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(!Startup::ConnectDatabase());
        bool portMessage = false;
        for (const auto& m : Messages::shown())
            portMessage = portMessage || m.text.contains("'54x' 不是有效的整数值");
        QVERIFY(portMessage);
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
            child<QLineEdit>(d, "mssqlPwEdit1")->setText("any; pw=\"x\"");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(Startup::ConnectDatabase());
        QVERIFY(Database().IsSqlServer());
        IniFile ini(cfg());
        QCOMPARE(ReadScrambled(ini, "db", "mssqlPw"), QStringLiteral("any; pw=\"x\""));
        QVERIFY(!ini.readRaw("db", "mssqlPw").contains("any"));
        Database().Close();
        TestDb::DropDatabases();
    }
};

QTEST_MAIN(TestDbConfig)
#include "tst_dbconfig.moc"
