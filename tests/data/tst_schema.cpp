// The schema and the delivered data on both engines, and the first start
// on an empty program folder.
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "app/startup.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/paths.h"
#include "core/recordset.h"
#include "core/utils.h"
#include "data/schema.h"
#include "testdb.h"
#include <QDialog>

namespace {
// Reads one scalar and converts it to an int, so it serves max(...) queries as well as select
// count(*).
int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

// Asks the engine itself for the columns instead of reading a catalogue, so the same code works on
// both engines. Names are lower-cased because the engines may report them in different case;
// expected lists must therefore be written in lower case too.
QStringList columnsOf(const QString& table)
{
    // The condition 1=0 is never true, so no row is fetched, yet the result still describes its
    // columns. The table name is pasted into the text because SQL cannot bind an identifier as a
    // parameter.
    QSqlQuery q = Database().Select(QStringLiteral("select * from %1 where 1=0").arg(table));
    QStringList out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i).toLower();
    return out;
}
}  // namespace

// The slots share the one Database() connection and Qt Test runs them in declaration order. A slot
// that changes a table counted in deliveredData() must undo the change, or the row counts there no
// longer hold.
class TestSchema : public QObject {
    Q_OBJECT
    bool pg() const { return TestDb::Current() == Engine::PostgreSQL; }

private Q_SLOTS:
    // Qt Test calls this before each test function and each of its data rows, so
    // Messages::lastText() cannot return a text left by an earlier test.
    void init() { Messages::clearShown(); }

    void scriptSplittingKeepsLiterals()
    {
        // The input holds four semicolons, but only two end a statement: one sits in the comment
        // and one inside 'a;b'. The doubled quote in 'it''s' must not end the literal, or the
        // following -- would be taken for a comment and the rest of the line lost.
        const QStringList st = Schema::SplitScript(
            "-- a comment; with semicolon\ninsert into t values ('a;b',\n'x\ny');\n"
            "insert into t values ('it''s -- no comment');");
        QCOMPARE(st.size(), 2);
        QVERIFY(st[0].contains("'a;b'"));
        QVERIFY(st[0].contains("'x\r\ny'"));  // lists keep CR LF between choices
        QVERIFY(st[1].contains("'it''s -- no comment'"));
        QCOMPARE(
            Schema::TranslateDdl("Code TEXT(20), AddTime DATETIME default NOW, N MEMO, B BOOL", Engine::PostgreSQL),
            QStringLiteral("Code varchar(20), AddTime timestamp(0) default localtimestamp(0), N text, B smallint"));
    }

    // One row per table: the name as it goes into the select, then the columns the table must
    // have. A column added to the schema is covered only once it is added here as well.
    void everyTableAndColumnExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("house")
            << "house"
            << QStringList{"id",         "isrecycle",    "shopid",        "code",          "city",       "district",
                           "place",      "address",      "housename",     "seat",          "floor",      "floorb",
                           "floorcount", "doorno",       "housetype",     "purpose",       "direction",  "decoration",
                           "buildyear",  "buildmonth",   "keys",          "rightprop",     "propno",     "burgage",
                           "cansettle",  "sharearea",    "note",          "room",          "hall",       "bath",
                           "balcony",    "stairs",       "door",          "buildarea",     "areanote",   "otherarea",
                           "mgrfund",    "mgrfundunit",  "dealtype",      "fund",          "price",      "baseprice",
                           "rentfund",   "rentfundunit", "rentbaseprice", "dealnote",      "linkman",    "linktel",
                           "linknote",   "decorations",  "decorateyear",  "decoratemonth", "outwall",    "innerwall",
                           "floorboard", "windoor",      "utilities",     "homewirings",   "furnitures", "canschool",
                           "hospitals",  "markets",      "traffics",      "billman",       "billtime",   "state",
                           "broker",     "addor",        "addtime",       "comefrom",      "imagex"};
        QTest::newRow("client") << "client"
                                << QStringList{
                                       "id",        "isrecycle",  "shopid",     "code",       "linkman",   "linktel",
                                       "sex",       "idcode",     "linknote",   "address",    "industry",  "dealtype",
                                       "room1",     "room2",      "area1",      "area2",      "fund1",     "fund2",
                                       "housename", "place",      "city",       "district",   "housetype", "purpose",
                                       "direction", "decoration", "roomcircum", "livecircum", "note",      "addor",
                                       "addtime",   "state",      "comefrom",   "billman",    "billtime",  "broker"};
        QTest::newRow("housevisits") << "housevisits"
                                     << QStringList{"id",      "houseid",  "vizdate",  "viztype", "handman",
                                                    "details", "hintdate", "hintdays", "billman"};
        QTest::newRow("clientvisits") << "clientvisits"
                                      << QStringList{"id",      "clientid", "vizdate",  "viztype", "handman",
                                                     "details", "hintdate", "hintdays", "billman"};
        QTest::newRow("deals") << "deals" << QStringList{"id",        "houseid",    "dealtype", "clientname",
                                                         "clienttel", "clientnote", "signdate", "content",
                                                         "hintdate",  "hintdays",   "handman",  "billman"};
        QTest::newRow("housechanges") << "housechanges" << QStringList{"id",         "houseid",       "changer",
                                                                       "changetime", "changedetails", "notes"};
        QTest::newRow("clientchanges") << "clientchanges" << QStringList{"id",         "clientid",      "changer",
                                                                         "changetime", "changedetails", "notes"};
        QTest::newRow("houseimages") << "houseimages"
                                     << QStringList{"id", "houseid", "typeid", "ext", "subject", "photo"};
        QTest::newRow("houseattention") << "houseattention" << QStringList{"loginid", "houseid"};
        QTest::newRow("clientattention") << "clientattention" << QStringList{"loginid", "clientid"};
        QTest::newRow("shops") << "shops"
                               << QStringList{"id", "shopname", "manager", "tel", "fax", "address", "zip", "profile"};
        QTest::newRow("shopsright") << "shopsright" << QStringList{"id", "shopid", "loginid"};
        QTest::newRow("placard") << "placard" << QStringList{"id",      "types",     "subject", "receiver",
                                                             "details", "publisher", "pubtime"};
        QTest::newRow("comment") << "comment" << QStringList{"id", "placardid", "content", "addman", "addtime"};
        QTest::newRow("tax") << "tax" << QStringList{"id",         "taxname",      "liverate",    "liveunitid",
                                                     "unliverate", "unliveunitid", "livetaxfund", "unlivetaxfund"};
        QTest::newRow("events") << "events"
                                << QStringList{"autoid",      "loginid",     "eventtime",    "eventitem",
                                               "eventresult", "description", "referhouseid", "referclientid"};
        QTest::newRow("operator") << "operator"
                                  << QStringList{"loginid", "password", "name", "contact", "note", "rights"};
        QTest::newRow("options") << "options" << QStringList{"key", "label", "list"};
        QTest::newRow("keyvalue") << "keyvalue" << QStringList{"keyid", "value", "vstr", "vint", "vfloat", "vbool"};
        // The table is spelled Company here, as in Schema::TableNames(), while its columns stay
        // lower case to match what columnsOf() returns.
        QTest::newRow("company") << "Company" << QStringList{"id",      "companyname", "manager", "tel",    "fax",
                                                             "address", "zip",         "profile", "updated"};
        QTest::newRow("report") << "report" << QStringList{"id", "grpid", "title", "fr3file"};
        QTest::newRow("syscols") << "syscols" << QStringList{"f02", "f06"};
        QTest::newRow("rates") << "rates" << QStringList{"typid", "rates", "years", "months", "returns"};
        QTest::newRow("link") << "link" << QStringList{"id", "groupid", "title", "lpfile", "lpparameters", "note"};
        QTest::newRow("doc") << "doc" << QStringList{"id", "title", "source", "docdata", "note"};
        QTest::newRow("backup") << "backup" << QStringList{"typeid", "backdir"};
    }
    // Checks in one direction only: each listed column must exist, while an extra column in the
    // table passes. A failure prints table.column, for example house.floorb.
    void everyTableAndColumnExists()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        const QStringList have = columnsOf(table);
        for (const QString& c : columns)
            QVERIFY2(have.contains(c), qPrintable(table + "." + c));
    }

    // MissingTables() is tried on three states: the complete database, a fresh one without the
    // tables, and that same one after a single table with a matching name was created.
    void missingTablesTellASystemDatabase()
    {
        const QStringList tables = Schema::TableNames();
        // The total is fixed on purpose: adding or dropping a table in the schema means changing
        // this number.
        QCOMPARE(tables.size(), 28);
        QVERIFY(tables.contains("house") && tables.contains("Company") && tables.contains("backup"));
        QCOMPARE(Schema::MissingTables(Database()), QStringList());

        // A database of something else lacks them; a table it happens to share is not reported.
        QString error;
        // Returns the connection string of a new database; an empty result means failure, with the
        // reason in error.
        const QString other = TestDb::CreateDatabase(TestDb::Current(), &error);
        QVERIFY2(!other.isEmpty(), qPrintable(error));
        // A separate connection object, so that Database() stays on the test database for the
        // slots that follow.
        TDatabase db;
        QVERIFY2(db.TryConnect(other, &error), qPrintable(error));
        // The tables opening adds are not required of it.
        QStringList required = tables;
        // removeAll() returns how many entries it removed. Demanding 1 shows that each table added
        // on opening is listed in TableNames(), and listed only once.
        for (const QString& t : Schema::TablesAddedOnOpen())
            QVERIFY(required.removeAll(t) == 1);
        // Comparing lists also compares order, so MissingTables() has to report names in the order
        // of TableNames().
        QCOMPARE(Schema::MissingTables(db), required);
        // Created as House but expected to cover the entry house, so names are matched without
        // regard to case. The single Id column shows that the name alone counts, not the table's
        // structure.
        db.ExecuteDirect("create table House (Id integer)");
        QStringList rest = required;
        rest.removeAll("house");
        QCOMPARE(Schema::MissingTables(db), rest);
        db.Close();
    }

    // A non-empty refusal has the form column,width, such as Zip,6: the column the error must name
    // and the limit it must state.
    void textWidthsHoldOnBothEngines_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");  // bound to :A, :B, ... in order
        QTest::addColumn<QString>("refusal");      // empty: stored
        const QString zip = "insert into shops(Id, ShopName, Zip) values (99, :A, :B)";
        QTest::newRow("full width") << zip << QVariantList{"新都分店", "610000"} << "";
        QTest::newRow("one too many") << zip << QVariantList{"新都分店", "6100001"} << "Zip,6";
        // Thirty characters that take 90 bytes in UTF-8 must still fit ShopName, so the width has
        // to be measured in characters.
        QTest::newRow("characters, not bytes") << zip << QVariantList{QString(30, QChar(0x5E97)), "610000"} << "";
        // Seat gets 21 characters for a width of 20. Note with 40 and HouseName with 25 are longer
        // but fit their own columns, so picking the longest value would name the wrong one.
        QTest::newRow("the long one among long ones")
            << "insert into house(Id, IsRecycle, [Note], Seat, HouseName) values (99, 0, :A, :B, :C)"
            << QVariantList{QString(40, 'n'), QString(21, 'x'), QString(25, 'h')} << "Seat,20";
        // The statement writes [Note], but the refusal must name the column without brackets. The
        // value is one character over the limit of 250.
        QTest::newRow("update of a bracketed name")
            << "update operator set [Note]=:A where LoginId=:B" << QVariantList{QString(251, 'n'), "sa"} << "Note,250";
        // The parameter is called A and the column Broker, so the column in the message has to be
        // worked out from the statement, not from the parameter name.
        QTest::newRow("parameter named apart from its column")
            << "update house set Broker=:A where Id=:B" << QVariantList{QString(21, 'b'), 1} << "Broker,20";
    }
    // Runs each statement with its bound values and expects either a stored row or a DbError with
    // an exact text. Refused statements must leave the data as it was.
    void textWidthsHoldOnBothEngines()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(QString, refusal);
        TDBParameters params;
        // Index 0 becomes parameter A, index 1 becomes B, and so on, matching the :A, :B
        // placeholders in the statement.
        for (int i = 0; i < values.size(); ++i)
            params.append({QString(QChar('A' + i)), values[i]});
        // The check looks for shop 99, so a data row without a refusal has to insert exactly that
        // shop. It is deleted again because deliveredData() expects two shops.
        if (refusal.isEmpty()) {
            Database().Execute(statement, params);
            QCOMPARE(count("select count(*) from shops where Id=99"), 1);
            Database().Execute("delete from shops where Id=99");
            return;
        }
        // For example Seat,20 gives the column Seat in named[0] and the width 20 in named[1].
        const QStringList named = refusal.split(',');
        // Alone and inside a transaction, where the server's catalogue is
        // out of reach once the statement failed.
        for (bool inTransaction : {false, true}) {
            try {
                // Declared inside the try block so that the exception destroys it while unwinding,
                // before the catch body runs. The open transaction is thereby ended without an
                // explicit rollback.
                std::optional<TTransaction> tx;
                if (inTransaction)
                    tx.emplace();
                Database().Execute(statement, params);
                QFAIL("an over-long value was stored");
            } catch (const DbError& e) {
                // The same text on both engines, naming the column.
                QCOMPARE(e.driverMessage(), TDatabase::TooLongText(named[0], named[1].toInt()));
                // The full message is the driver text, a line break and the statement as passed
                // in, with its placeholders rather than the bound values.
                QCOMPARE(e.message(), e.driverMessage() + "\r\n" + statement);
            }
            // Holds for both passes: in the second one it shows that destroying tx really closed
            // the transaction after the failure.
            QVERIFY(!Database().InTransaction());
        }
        // The seven characters are a literal in the SQL text, so there is no bound value to
        // measure and the refusal must come about without one. Only the exception type is checked
        // here, not the wording.
        QVERIFY_THROWS_EXCEPTION(DbError, Database().Execute("insert into shops(Id, Zip) values (99, '1234567')"));
        QCOMPARE(count("select count(*) from house where Id=99"), 0);
        QCOMPARE(count("select count(*) from shops where Id=99"), 0);
        // The refused update was aimed at sa, so its delivered note must still be there.
        QCOMPARE(VarToStr(Database().SelectValue("select [Note] from operator where LoginId='sa'")),
                 QString("内置系统用户"));
        // On PostgreSQL the declared widths can also be read from the server's catalogue, which
        // shows that the limits are part of the table definition.
        if (pg()) {
            QCOMPARE(count("select character_maximum_length from information_schema.columns "
                           "where table_name='house' and column_name='code'"),
                     20);
            QCOMPARE(count("select character_maximum_length from information_schema.columns "
                           "where table_name='house' and column_name='linktel'"),
                     100);
        }
    }

    // Covers two kinds of key: house gets its Id from TRecordSet::NextKey() before the insert,
    // while events, link and doc leave theirs to the database.
    void databaseFillsEntryTimeAndGeneratedKeys()
    {
        const int id = TRecordSet::NextKey("house");
        // AddTime is left out of the insert, so a value found in it afterwards can only come from
        // the database.
        Database().Execute("insert into house(Id, Code, IsRecycle) values (:Id, 'T1', 0)", {{"Id", id}});
        const QDateTime added = VarToDateTime(
            Database().SelectValue("select AddTime from house where Id=:Id", {{"Id", id}}));
        QVERIFY(added.isValid());
        // Compared with the server's clock rather than the local one, so a clock difference
        // between the two machines does not matter. The two minutes of tolerance apply in both
        // directions.
        QVERIFY(qAbs(added.secsTo(Database().ServerNow())) < 120);
        Database().Execute("delete from house where Id=:Id", {{"Id", id}});

        // Generated keys follow the delivered rows, on both engines.
        const QList<QPair<QString, QString>> generated = {
            {"select max(AutoId) from events", "insert into events(LoginId, EventItem) values ('sa', 'x')"},
            {"select max(Id) from link", "insert into link(GroupId, Title) values (1, 'x')"},
            {"select max(Id) from doc", "insert into doc(Title) values ('x')"}};
        for (const auto& [maxKey, insert] : generated) {
            const int before = count(maxKey);
            Database().Execute(insert);
            // A generator not advanced past the delivered rows would collide with an existing key
            // or leave the maximum unchanged. The new rows stay in the tables, which is harmless
            // to deliveredData() because it counts none of these three.
            QCOMPARE(count(maxKey), before + 1);
        }
    }

    // Pins the content of the delivered data by row counts and a few values. Changing the
    // delivered rows means changing these numbers too.
    void deliveredData()
    {
        QCOMPARE(count("select count(*) from options"), 49);
        QCOMPARE(count("select max([Key]) from options"), 48);
        QCOMPARE(count("select count(*) from operator where LoginId='sa'"), 1);
        QCOMPARE(VarToStr(Database().SelectValue("select [Password] from operator where LoginId='sa'")), QString());
        QCOMPARE(count("select count(*) from backup"), 1);
        QCOMPARE(count("select count(*) from shops"), 2);
        // The demonstration operators have empty passwords: no shop lets them in.
        QCOMPARE(count("select count(*) from operator where LoginId<>'sa' and ([Password] is null or [Password]='')"),
                 4);
        QCOMPARE(count("select count(*) from shopsright"), 0);
        QCOMPARE(VarToStr(Database().SelectValue("select CompanyName from Company")), QString());
        QCOMPARE(count("select count(*) from tax"), 9);
        // Includes the two houses marked as recycled that are counted below. It also relies on the
        // earlier slots having removed their own house rows.
        QCOMPARE(count("select count(*) from house"), 30);
        QCOMPARE(count("select count(*) from client"), 20);
        QCOMPARE(count("select count(*) from housevisits"), 14);
        QCOMPARE(count("select count(*) from clientvisits"), 10);
        QCOMPARE(count("select count(*) from deals"), 3);
        // abs() accepts both 1 and -1 as true, whichever way the flag was stored.
        QCOMPARE(count("select count(*) from house where abs(IsRecycle)=1"), 2);
        // numbering rules: prefix, digits, suffix on three CR LF lines
        const QString rule = VarToStr(Database().SelectValue("select List from options where [Key]=11"));
        // Three lines need exactly two separators; a line break after the last line would make it
        // three and fail.
        QCOMPARE(rule.count("\r\n"), 2);
        QCOMPARE(rule.count(QLatin1Char('\n')), rule.count("\r\n"));  // every LF follows a CR
    }

    // Each row of rates holds parallel lists, one entry per line: entry i of Rates, Months and
    // Returns belong together. Every stored instalment is recalculated from its rate and term.
    void loanTablesAreEqualInstalments()
    {
        QSqlQuery q = Database().Select("select TypId, Rates, Years, Months, Returns from rates order by TypId");
        int tables = 0;
        while (q.next()) {
            ++tables;
            // Empty parts are skipped because a closing line break would otherwise add an empty
            // last entry and upset the comparison of sizes.
            const QStringList rates = q.value(1).toString().split("\r\n", Qt::SkipEmptyParts);
            const QStringList months = q.value(3).toString().split("\r\n", Qt::SkipEmptyParts);
            const QStringList returns = q.value(4).toString().split("\r\n", Qt::SkipEmptyParts);
            QVERIFY(q.value(4).toString().endsWith("\r\n"));
            QVERIFY(!rates.isEmpty());
            QCOMPARE(months.size(), rates.size());
            QCOMPARE(returns.size(), rates.size());
            for (int i = 0; i < rates.size(); ++i) {
                // Turns a yearly percentage into a monthly fraction: 6 becomes 0.06 and then
                // 0.005.
                const double r = rates[i].toDouble() / 100 / 12;
                const int n = months[i].toInt();
                // The monthly instalment for 10000 borrowed. With r = 0.005 and n = 12 the power
                // is about 1.06168, giving 50 * 1.06168 / 0.06168, or about 860.66. A rate of zero
                // would make this 0/0, and the comparison below would then fail.
                const double expected = 10000 * r * std::pow(1 + r, n) / (std::pow(1 + r, n) - 1);
                // Values rounded to two decimals can be off by up to 0.005; the slightly larger
                // limit leaves room for floating-point error.
                QVERIFY2(qAbs(returns[i].toDouble() - expected) < 0.006, qPrintable(returns[i]));
            }
        }
        // Also guards against an empty result, for which the loop would check nothing and pass.
        QCOMPARE(tables, 4);
    }

    // Walks through three starts in one temporary program folder: with no database file, with an
    // unreadable configuration, and with a default file that is not a database. Each step builds
    // on the files left by the one before.
    void firstStartCreatesTheDatabase()
    {
        if (pg())
            QSKIP("the embedded default is a local file");
        QTemporaryDir home;
        // Must come before any path is asked for, so that the default database and cfg.ini are
        // looked up in the temporary folder.
        Paths::SetProgramFolderOverride(home.path());
        const QString file = Paths::DefaultDatabaseFile();
        QVERIFY(!QFile::exists(file));
        QStringList hints;
        TDatabase& db = Database();
        // ConnectDatabase() moves the shared connection to the new file, so the old connection
        // string is kept for the way back.
        const QString previous = db.ConnectionString();
        // The callback collects the progress texts; their number and order are compared below.
        QVERIFY(Startup::ConnectDatabase([&](const QString& h) { hints << h; }));
        QVERIFY(QFile::exists(file));
        QCOMPARE(hints, QStringList({"正在连接数据库,请稍候...", "连接成功,正在创建公共对象..."}));
        // Shows that the shared connection now points at the newly created file and not still at
        // the test database.
        QCOMPARE(ConnectionString(db.ConnectionString()).value("Data Source"), file);
        // The new file must hold delivered houses, not just empty tables.
        QVERIFY(count("select count(*) from house") >= 20);
        QVERIFY(!QFile::exists(file + ".creating"));
        // The file and the journal of a write hold confidential data: owner only.
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // These bits are used only as a mask. QFile::permissions() also reports the rights of the
        // current user as separate flags, so comparing its result directly with ownerOnly would
        // fail.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(file) & (ownerOnly | others), ownerOnly);
        // The journal exists only while a write is pending, so its permissions have to be read
        // inside an open transaction. The rollback then discards the changed note.
        db.BeginTrans();
        db.Execute("update house set [Note]=:N where Id=1", {{"N", "改"}});
        QVERIFY(QFile::exists(file + "-journal"));
        QCOMPARE(QFile::permissions(file + "-journal") & (ownerOnly | others), ownerOnly);
        db.RollbackTrans();

        // A garbled cfg.ini still starts on the defaults.
        QFile cfg(Paths::CfgIniPath());
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        // Control bytes before the section, a provider index that is not a number, and a byte that
        // is not valid UTF-8.
        cfg.write(QByteArray("\x01\x02[db]\nproviderIdx=abc\n\xff\xfe", 24));
        cfg.close();
        QVERIFY(Startup::ConnectDatabase());

        // A default file that is no database: the failure text, the file untouched, nothing recreated.
        db.Close();
        // The connection is closed first because Windows does not delete a file that is still
        // open.
        QFile::remove(file);
        QFile junk(file);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(2048, 'z'));
        junk.close();
        // Has to be queued before the call: the dialog is modal and would otherwise wait for a
        // user who is not there.
        ModalHook::push([](QDialog* d) { d->reject(); });  // the configuration dialog: Cancel
        QVERIFY(!Startup::ConnectDatabase());
        // Zero pending handlers proves that the dialog really appeared and was cancelled, rather
        // than the start failing before it got there.
        QCOMPARE(ModalHook::pending(), 0);
        // Only the beginning is compared, since the text after it depends on the reported error.
        QVERIFY(Messages::lastText().startsWith("\r\n连接时失败,提示如下:\r\n"));
        QFile back(file);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // Byte-for-byte equality shows that a failed start neither overwrites nor repairs a file
        // it cannot read.
        QCOMPARE(back.readAll(), QByteArray(2048, 'z'));

        // Returns the shared connection to the test database before home goes out of scope and
        // deletes its folder.
        QVERIFY(db.TryConnect(previous, nullptr));
        Paths::SetProgramFolderOverride(QString());
    }
};

AGENCY_TEST_ON_ENGINES(TestSchema, Delivered)
#include "tst_schema.moc"
