// cfg.ini, the scrambler, connection strings, the settings object, the
// server alias, the directory-service lookup and the message facade.
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "core/appidentity.h"
#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/dirservice.h"
#include "core/filedialogs.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/paths.h"
#include "core/pgservice.h"
#include "core/scrambler.h"
#include "core/utils.h"

namespace {
// Answers every request with a fixed body, or never answers.
class TinyHttpServer : public QTcpServer {
public:
    // Sent unchanged as the reply body, with Content-Length taken from its byte count, so it has
    // to be set before the client connects.
    QByteArray body;
    // When true, the request is still read and recorded, but nothing is written and the socket
    // stays open, so the client can end its wait only by its own time-out.
    bool silent = false;
    // The raw request bytes as they arrived, headers included. They are appended and not reset
    // between connections, so each test that looks at them creates its own server.
    QByteArray lastRequest;
    TinyHttpServer()
    {
        // One newConnection signal can stand for several waiting sockets, hence the loop. The
        // server lives in the test's own thread, so these handlers run only while the code under
        // test spins an event loop during its wait.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                // The socket is also the context object, so the handler is dropped together with
                // the socket.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    // TCP may deliver a request in pieces. The reply waits for the blank line that
                    // ends the headers, and until then each readyRead just adds to the buffer.
                    if (silent || !lastRequest.contains("\r\n\r\n"))
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // This closes the connection after the pending bytes have been written, so the
                    // reply is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// Replaces the whole file, as WriteOnly truncates it; the bytes reach the disk when f goes out of
// scope. A failed QVERIFY here marks the test as failed but leaves only this helper, so the
// calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

// The tests share one temporary folder, one alias file and the static state of Messages,
// FileDialogs, TextQuestions and DirService. A test that depends on a fresh start therefore
// removes its file or clears that state first.
class TestConfig : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Damaged cfg.ini kinds tried, and those that gave the default settings.
    int m_garbled = 0, m_garbledDefaults = 0;

private Q_SLOTS:
    // Runs once before the tests. PGSERVICEFILE is the variable libpq reads for the location of
    // the service file; both it and the program folder point into the temporary folder, which is
    // deleted with the test object.
    void initTestCase()
    {
        Messages::setScripted(true);
        Paths::SetProgramFolderOverride(m_dir.path());
        qputenv("PGSERVICEFILE", QFile::encodeName(path(QStringLiteral("pg_service.conf"))));
    }
    // Qt Test calls this before each test function and each data row, so the texts and counts read
    // from Messages belong to the current test alone.
    void init() { Messages::clearShown(); }
    // A row is counted as tried at its start and as passed after its last check, because a failing
    // QCOMPARE returns at once. With all eight rows passing the line reads 8 and 8; a failing row
    // lowers the second number only.
    void cleanupTestCase()
    {
        qInfo().noquote()
            << QStringLiteral("%1 damaged cfg.ini: %2 gave the default settings").arg(m_garbled).arg(m_garbledDefaults);
    }

    void iniNamesIgnoreCaseValuesExact()
    {
        IniFile ini;
        // A raw value is everything after the first equals sign up to the line end: here the two
        // leading spaces, the inner equals sign, the quotes and the trailing space all stay, and
        // just the CR LF goes.
        ini.parse("[DB]\r\nConnStr=  a=b; \"q\" \r\n; comment\r\nport=12x\r\nflag=TRUE\r\n");
        QCOMPARE(ini.readRaw("db", "connstr"), QByteArray("  a=b; \"q\" "));
        QCOMPARE(ini.readInteger("Db", "PORT", 7), 7);  // not a number: default
        QVERIFY(ini.readBool("db", "flag", false));
        QCOMPARE(ini.readString("none", "x", "dflt"), QStringLiteral("dflt"));
        // A line break inside a value would start a new line in the file and be read back as
        // something else, so such a write is refused and adds no key.
        QVERIFY(!ini.writeRaw("db", "bad", "two\nlines"));
        ini.writeString("db", "CONNSTR", "new");
        // The three are connstr, port and flag. The refused key "bad" is not among them, and
        // writing CONNSTR replaced the value of ConnStr instead of adding a fourth.
        QCOMPARE(ini.keys("db").count(), 3);  // one key, whatever its spelling
        QVERIFY(ini.toBytes().contains("; comment"));
    }

    void iniGarbledFilesGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");  // a folder stands where the file should be
        QTest::newRow("empty") << QByteArray() << false;
        // The length is given because the data starts with a zero byte; without it the constructor
        // would stop there and the row would repeat the empty one.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x80\x81", 10) << false;
        QTest::newRow("truncated") << QByteArray("[db]\nproviderIdx") << false;
        // A number has to parse as a whole: "80a" must give the default 5432 and not 80.
        QTest::newRow("non-numeric") << QByteArray("[db]\nproviderIdx=zwei\nmssqlPort=80a\n") << false;
        // The value 0 differs from the default 1, so the test would notice if the broken header
        // were accepted as section db.
        QTest::newRow("no section close") << QByteArray("[db\nproviderIdx=0\n") << false;
        // One line of 8 << 20, that is 8,388,608, characters with no line end.
        QTest::newRow("huge, cut off mid-line")
            << QByteArray("[db]\n") + QByteArray("x=").append(QByteArray(8 << 20, 'y')) << false;
        // The same section header 200,000 times over; at 8 bytes a round this makes 1.6 million
        // bytes.
        QTest::newRow("huge, many sections") << QByteArray("[s]\nk=v\n").repeated(200000) << false;
        QTest::newRow("a folder in its place") << QByteArray() << true;
    }
    void iniGarbledFilesGiveDefaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        ++m_garbled;
        // The previous row may have left a file or a folder under this name. Each of the two calls
        // removes one kind and has no effect on the other, so both are needed.
        QFile::remove(path("garbled.ini"));
        QDir(path("garbled.ini")).removeRecursively();
        if (folder)
            QVERIFY(QDir().mkpath(path("garbled.ini")));
        else
            writeFile(path("garbled.ini"), bytes);
        // The file is read in the constructor, so the fields can be checked right away. The
        // damaged input must neither throw nor leave a field half set.
        TConfiger cfg(path("garbled.ini"));
        QCOMPARE(cfg.providerIdx, 1);
        QCOMPARE(cfg.mssqlPort, 5432);
        QVERIFY(cfg.defaultCon);
        QCOMPARE(cfg.GetConnectionString(), TConfiger::DefaultConnectionString());
        ++m_garbledDefaults;
    }

    void scramblerIsItsOwnInverse()
    {
        const QByteArray key = ScrambleKey();
        QCOMPARE(key.size(), 10);
        // Counting characters from 1, character i is XORed with key[i % 10] % 10. A one-character
        // text therefore uses key[1], not key[0].
        const QByteArray one = ScrambleText("A", key);
        // character 1 uses the second key character
        QCOMPARE(static_cast<unsigned char>(one[0]), static_cast<unsigned char>('A' ^ (key[1] % 10)));
        QCOMPARE(ScrambleText(QByteArray()), QByteArray());
        // A known vector with a fixed key: characters 11 to 13 use key characters 1 to 3 again.
        QCOMPARE(ScrambleText("Password#2026", "hausmkqyle"), QByteArray("Wfvzplsl\"6753"));
        const QByteArray text = QStringLiteral("口令 secret 123").toUtf8();
        // XOR with the same digits a second time restores the bytes. It works on UTF-8 bytes, so a
        // Chinese character is changed byte by byte and comes back whole only after the second
        // pass.
        QCOMPARE(ScrambleText(ScrambleText(text)), text);
        QCOMPARE(ScrambleText(text).size(), text.size());
        // The key digits run from 0 to 9 and so fit in four bits. A byte of 0x20 or above thus
        // cannot turn into a CR or LF, which an ini value could not hold.
        for (int i = 0; i < text.size(); ++i)  // only the low four bits change
            QCOMPARE(ScrambleText(text)[i] & 0xF0, text[i] & 0xF0);
    }

    // Each row uses characters that mean something to the ini format or to the connection string:
    // outer spaces, equals signs, semicolons, quotes and brackets, plus text outside ASCII.
    void scrambledPasswordsRoundTripThroughTheFile_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("outer spaces") << QStringLiteral("  pw  ");
        QTest::newRow("equals and semicolons") << QStringLiteral("a=b;c=d;");
        QTest::newRow("quotes") << QStringLiteral("\"'quoted'\"");
        QTest::newRow("chinese") << QStringLiteral("中文密码");
        QTest::newRow("brackets") << QStringLiteral("[pw]");
    }
    void scrambledPasswordsRoundTripThroughTheFile()
    {
        QFETCH(QString, password);
        const QString file = path("rt.ini");
        QFile::remove(file);
        TConfiger cfg(file);
        cfg.providerIdx = 0;
        cfg.mssqlServer = QStringLiteral("db1");
        cfg.mssqlDb = QStringLiteral("agency");
        cfg.mssqlUser = QStringLiteral("u");
        cfg.mssqlPw = password;
        cfg.jetPw = password;
        QVERIFY(cfg.Save());
        // A second object reads the file from disk, so the comparison cannot be met by values
        // still held in cfg.
        TConfiger back(file);
        QCOMPARE(back.mssqlPw, password);
        QCOMPARE(back.jetPw, password);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().contains(password.toUtf8()));  // never stored in the clear
        // With provider 0 the password also passes through the quoting of the connection string.
        // Parsing it again shows that both layers, scrambling and quoting, give the exact text
        // back.
        const ConnectionString cs(back.GetConnectionString());
        QCOMPARE(cs.value("Password"), password);
        QCOMPARE(cs.value("Initial Catalog"), QStringLiteral("agency"));
        QCOMPARE(cs.value("Provider"), ConnectionString::ServerProvider);
        // The file holds passwords, even if scrambled, so Save has to leave it without read
        // permission for the group and for others.
        QCOMPARE(QFile(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void configerProvidersAndAlias()
    {
        const QString file = path("prov.ini");
        QFile::remove(file);
        // An alias left by an earlier test would let the first Resolve succeed without Save having
        // written anything.
        QFile::remove(PgService::FilePath());
        TConfiger cfg(file);
        cfg.providerIdx = 0;
        cfg.mssqlServer = QStringLiteral("db1");
        cfg.mssqlPort = 1433;
        QVERIFY(cfg.Save());
        QString host;
        int port = 0;
        QVERIFY(PgService::Resolve("db1", &host, &port));
        QCOMPARE(host, QStringLiteral("db1"));
        QCOMPARE(port, 1433);

        cfg.smartConnection = true;  // removes the alias instead
        QVERIFY(cfg.Save());
        QVERIFY(!PgService::Resolve("db1", &host, &port));

        // Provider 1 is the local database file. With defaultCon off the path in jetfile is used;
        // each check builds a new TConfiger from the file, so it covers saving and loading
        // together.
        cfg.providerIdx = 1;
        cfg.defaultCon = false;
        cfg.jetfile = path("mine.db");
        QVERIFY(cfg.Save());
        QCOMPARE(ConnectionString(TConfiger(file).GetConnectionString()).value("Data Source"), path("mine.db"));

        cfg.defaultCon = true;  // the default file wins whatever the file edit holds
        QVERIFY(cfg.Save());
        QCOMPARE(ConnectionString(TConfiger(file).GetConnectionString()).value("Data Source"),
                 Paths::DefaultDatabaseFile());

        // Provider 2 asks the directory service for its connection string when it is needed, so
        // Save must not leave the string of the former provider in the file.
        cfg.providerIdx = 2;
        QVERIFY(cfg.Save());
        IniFile ini(file);
        QCOMPARE(ReadScrambled(ini, "db", "connStr"), QString());
    }

    void aliasWithoutPort()
    {
        // An empty port writes no port key at all, rather than a key with an empty value, so libpq
        // falls back to its default port.
        PgService::SetServerAlias("db2", QString(), false);
        IniFile ini(PgService::FilePath());
        QCOMPARE(ini.readString("db2", "host"), QStringLiteral("db2"));
        QVERIFY(!ini.keyExists("db2", "port"));
    }

    void aliasKeepsTheUsersOtherKeys_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("db1");  // key=value of the entry, in order; empty: no entry
        QTest::addColumn<bool>("otherKept");
        // The existing host and port are changed in place, so the order of the keys stays; dbname
        // and sslmode belong to the user and are not touched.
        QTest::newRow("new port") << "db1"
                                  << "5433" << false
                                  << QStringList{"host=db1", "port=5433", "dbname=agency", "sslmode=require"} << true;
        // The old port=1 has to go. If it stayed, the alias would point to the new host on the old
        // port.
        QTest::newRow("no port") << "db1"
                                 << "" << false << QStringList{"host=db1", "dbname=agency", "sslmode=require"} << true;
        // Removing an alias takes out just host and port; the section remains because the user's
        // own two keys are still in it.
        QTest::newRow("removed") << "db1"
                                 << "" << true << QStringList{"dbname=agency", "sslmode=require"} << true;
        // The section other holds nothing but host, so it is empty after the removal and is
        // dropped. The entry db1 must come through with its old values, port=1 included.
        QTest::newRow("an entry of host alone goes")
            << "other"
            << "" << true << QStringList{"host=old", "port=1", "dbname=agency", "sslmode=require"} << false;
    }
    void aliasKeepsTheUsersOtherKeys()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(bool, remove);
        QFETCH(QStringList, db1);
        QFETCH(bool, otherKept);
        const QString file = PgService::FilePath();
        writeFile(file, "# my services\n[db1]\nhost=old\nport=1\ndbname=agency\nsslmode=require\n\n[other]\nhost=x\n");
        // It may hold passwords: a private file stays private.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        PgService::SetServerAlias(server, port, remove);
        IniFile ini(file);
        QStringList entry;
        for (const QString& key : ini.keys("db1"))
            entry << key + "=" + ini.readString("db1", key);
        QCOMPARE(entry, db1);
        QCOMPARE(ini.sectionExists("other"), otherKept);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("# my services\n"));
        // Replacing a file by a newly created one would give it the default permissions, so the
        // private mode has to be carried over when the aliases are written.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void connectionStringQuoting()
    {
        ConnectionString cs;
        cs.set("Provider", "PostgreSQL");
        // Unquoted, the semicolon would end the value and the outer spaces would be trimmed on
        // reading; the inner quotes need escaping on top of that.
        cs.set("Password", " p;w=\"x\" ");
        cs.set("Data Source", "host");
        const ConnectionString back(cs.toString());
        QCOMPARE(back.value("password"), QStringLiteral(" p;w=\"x\" "));
        QCOMPARE(back.value("DATA SOURCE"), QStringLiteral("host"));
        // For unquoted parts the spaces around the name and before the value are dropped: "Mode =
        // ReadWrite" is found as mode and gives "ReadWrite".
        QCOMPARE(ConnectionString("Provider=SQLite;Mode = ReadWrite;Data Source=/a b/c.db").value("mode"),
                 QStringLiteral("ReadWrite"));
    }

    void directoryService_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("connects");
        // The lines are server, port, user, password and database, in that order. CR LF and bare
        // LF are both accepted, and the final line end does not count as a sixth line.
        QTest::newRow("5 lines") << QByteArray("srv1\r\n5433\r\nlogin\r\nsecret\r\nagencydb\r\n") << true;
        // The count must be exactly five. A shorter or longer answer, perhaps an error page, gives
        // an empty connection string instead of a partly filled one.
        QTest::newRow("4 lines") << QByteArray("srv1\n5433\nlogin\nsecret\n") << false;
        QTest::newRow("6 lines") << QByteArray("srv1\n5433\nlogin\nsecret\nagencydb\nextra\n") << false;
    }
    void directoryService()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, connects);
        TinyHttpServer server;
        server.body = body;
        // With no port given the system picks a free one, which serverPort() reports below, so no
        // fixed port has to be available.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        TConfiger cfg(path("dip.ini"));
        cfg.providerIdx = 2;
        cfg.dipUrl = QStringLiteral("http://127.0.0.1:%1/dip").arg(server.serverPort());
        // The name holds a space, a Chinese character and an ampersand; sent as it is, the
        // ampersand would start another query parameter.
        cfg.dipUser = QStringLiteral("张 三&x");
        const QString conn = cfg.GetConnectionString();
        QVERIFY(server.lastRequest.startsWith("GET /dip?user="));
        QVERIFY(!server.lastRequest.contains("张"));  // the user is sent encoded
        if (!connects) {
            QCOMPARE(conn, QString());
            return;
        }
        const ConnectionString cs(conn);
        QCOMPARE(cs.value("Data Source"), QStringLiteral("srv1"));
        QCOMPARE(cs.value("User ID"), QStringLiteral("login"));
        QCOMPARE(cs.value("Password"), QStringLiteral("secret"));
        QCOMPARE(cs.value("Initial Catalog"), QStringLiteral("agencydb"));
        // The port is not looked for in the connection string. It is found through the alias
        // written for srv1, so the lookup must have stored host and port there before returning.
        QString host;
        int port = 0;
        QVERIFY(PgService::Resolve("srv1", &host, &port));
        QCOMPARE(port, 5433);
    }

    void directoryServiceNoAnswer()
    {
        TinyHttpServer server;
        server.silent = true;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The time-out applies to the whole process. It is cut to 300 ms to keep the test short
        // and put back to 10000 at the end for later lookups.
        DirService::SetTimeout(300);
        TConfiger cfg(path("dip2.ini"));
        cfg.providerIdx = 2;
        cfg.dipUrl = QStringLiteral("http://127.0.0.1:%1/dip").arg(server.serverPort());
        // No answer gives the same empty string as a malformed answer; here the user is also told
        // through a message.
        QCOMPARE(cfg.GetConnectionString(), QString());
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n无法获得DIP连接信息,请检查网络是否畅通.\t"));
        DirService::SetTimeout(10000);
    }

    void identityBuildText()
    {
        AppIdentity id;
        IniFile ini;
        // With no publish section there is no build text, and the version line is the edition text
        // alone, without an empty pair of brackets.
        id.loadFrom(ini, false);
        QCOMPARE(id.buildText, QString());
        QCOMPARE(id.versionLine(), AppIdentity::EditionText);
        // The value of b is placed behind the fixed digits inside the brackets: X gives
        // (Build101120X).
        ini.parse("[publish]\nb=X\n");
        id.loadFrom(ini, true);
        QCOMPARE(id.buildText, QStringLiteral("(Build101120X)"));
    }

    void messageFacadeTexts()
    {
        ShowInfo(QStringLiteral("完成"));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n完成\t"));
        // One queued answer serves one question. The first ConfirmDelete uses it up, so the second
        // has none and falls back to its default.
        Messages::queueAnswer(true);
        QVERIFY(ConfirmDelete());
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 当前记录 吗?\t\t"));
        QVERIFY(!ConfirmDelete(QStringLiteral("房源")));  // default answer: Cancel
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 房源 吗?\t\t"));
        Messages::queueAnswer(true);
        QVERIFY(ConfirmAction(QStringLiteral("继续?")));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r继续?"));
        // One information text and three questions. The count is exact because init() emptied the
        // list before this test.
        QCOMPARE(Messages::shown().size(), 4);
    }

    // File and text questions take the answers set in advance; in strict
    // mode one nobody answered is refused and counted like an unscripted dialog.
    void scriptedQuestions()
    {
        FileDialogs::clear();
        FileDialogs::setNextFileName(QStringLiteral("/tmp/模板"));
        FileDialogs::setNextFileName(QStringLiteral("/tmp/a"));
        FileDialogs::setNextFileName(QString());
        // Names are handed out in the order they were set. A Save question adds the default suffix
        // to a name without one, giving .arpt here, while the Open question below returns /tmp/a
        // unchanged, as it names an existing file.
        QCOMPARE(FileDialogs::ask({FileKind::Save, QStringLiteral("另存为"), QStringLiteral("/tmp"),
                                   QStringLiteral("报表(*.arpt)"), QStringLiteral("arpt")}),
                 QStringLiteral("/tmp/模板.arpt"));
        QCOMPARE(FileDialogs::ask({FileKind::Open, {}, {}, {}, QStringLiteral("arpt")}), QStringLiteral("/tmp/a"));
        QCOMPARE(FileDialogs::ask({FileKind::Save, {}, {}, {}, QStringLiteral("arpt")}), QString());  // cancelled
        QCOMPARE(FileDialogs::pending(), 0);
        QCOMPARE(FileDialogs::asked().size(), 3);
        QCOMPARE(FileDialogs::asked().first().caption, QStringLiteral("另存为"));
        QCOMPARE(FileDialogs::asked().first().folder, QStringLiteral("/tmp"));

        TextQuestions::clear();
        TextQuestions::queueAnswer(QStringLiteral("客厅"));
        // nullopt stands for a cancelled question: ask returns false and leaves the caller's text
        // as it was.
        TextQuestions::queueAnswer(std::nullopt);
        QString text = QStringLiteral("图1");
        QVERIFY(TextQuestions::ask(QStringLiteral("提示"), QStringLiteral("请输入图片名称"), &text));
        QCOMPARE(text, QStringLiteral("客厅"));
        QVERIFY(!TextQuestions::ask(QStringLiteral("提示"), QStringLiteral("请输入图片名称"), &text));
        QCOMPARE(text, QStringLiteral("客厅"));
        // Each prefill is the text passed in when the question was asked, so the second is the
        // answer to the first question.
        QCOMPARE(TextQuestions::prefills(), (QStringList{"图1", "客厅"}));

        ModalHook::setStrict(true);
        // The counter runs on through the process, so the test compares with its value beforehand.
        // The file question and the text question below add one each.
        const int before = ModalHook::unscripted();
        QCOMPARE(FileDialogs::ask({FileKind::Open}), QString());
        QVERIFY(!TextQuestions::ask(QStringLiteral("提示"), QString(), &text));
        QCOMPARE(ModalHook::unscripted(), before + 2);
        ModalHook::setStrict(false);
        FileDialogs::clear();
        TextQuestions::clear();
    }

    void helpers()
    {
        QCOMPARE(RepeatChar(QLatin1Char('-'), 3), QStringLiteral("---"));
        // Zero and negative counts give an empty string, so callers may pass a computed width
        // without checking it.
        QCOMPARE(RepeatChar(QLatin1Char('-'), 0), QString());
        QCOMPARE(RepeatChar(QLatin1Char('-'), -2), QString());
        QVERIFY(TempPath().endsWith(QLatin1Char('/')));
        QVERIFY(TempPath().size() <= 255);
        QCOMPARE(VarToStr(QVariant()), QString());
        QCOMPARE(VarToInt(QVariant("abc")), 0);
        QCOMPARE(VarToDateTime(QStringLiteral("2012-11-23 08:09:10")), QDateTime(QDate(2012, 11, 23), QTime(8, 9, 10)));
        // A date without a time is read as midnight of that day, while an impossible date such as
        // month 13 gives an invalid value rather than a shifted one.
        QCOMPARE(VarToDateTime(QStringLiteral("2012-11-23")), QDateTime(QDate(2012, 11, 23), QTime(0, 0)));
        QVERIFY(!VarToDateTime(QStringLiteral("2012-13-40")).isValid());
    }
};

// The macro supplies main() and runs the private slots. The moc file is included after it because
// a class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestConfig)
#include "tst_config.moc"
