// The connection on both engines: statement rewriting, parameters, errors,
// transactions, date literals and server time.
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <thread>

#include "core/configer.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/sqldialect.h"
#include "core/utils.h"
#include "testdb.h"

// The same tests serve both engines, and pg() picks the expectations where the engines differ.
// They share the one connection behind Database(), so a test that closes it, changes a setting or
// locks a row has to leave it usable for the next.
class TestDatabase : public QObject {
    Q_OBJECT
    bool pg() const { return TestDb::Current() == Engine::PostgreSQL; }

private Q_SLOTS:
    void initTestCase()
    {
        // The types differ per engine: SQLite keeps times as text and photos as blob, PostgreSQL
        // uses timestamp(0), which holds whole seconds, and bytea. PostgreSQL does not know
        // bracketed names, so [Note] shows that ExecuteDirect rewrites its statement too.
        Database().ExecuteDirect(
            "create table t1 (Id integer not null primary key, Code varchar(20), [Note] varchar(50), "
            "IsRecycle integer default 0, BillTime " +
            QString(pg() ? "timestamp(0)" : "text") + ", Photo " + QString(pg() ? "bytea" : "blob") + ")");
    }
    // Runs before each test function and each data row. The tests insert fixed Ids such as 1 and
    // 2, which would collide with rows left by an earlier one.
    void init()
    {
        Messages::clearShown();
        Database().ExecuteDirect("delete from t1");
    }

    void providerAndDialect()
    {
        // IsSqlServer means the server engine as opposed to the local file, so it is true for
        // PostgreSQL.
        QCOMPARE(Database().IsSqlServer(), pg());
        QCOMPARE(Database().Provider(), pg() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        QVERIFY(!Database().DataSource().isEmpty());
        // The literal carries the time part even for a bare date. SQLite compares such values as
        // text, so both sides need the same form.
        QCOMPARE(Database().DateLiteral(QDate(2012, 11, 23)), QStringLiteral("'2012-11-23 00:00:00'"));
        const QDateTime now = Database().ServerNow();
        QVERIFY(now.isValid());
        // The difference may be up to two minutes either way. A server time in another time zone
        // would be off by far more and fail here.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
    }

    void execSqlCountsRowsAndBindsByName()
    {
        // The placeholder :Code stands twice in the statement but is given once, so a value bound
        // by name must fill each place where its name occurs.
        for (int i = 1; i <= 3; ++i)
            Database().Execute("insert into t1(Id, Code, [Note]) values (:Id, :Code, :Code)",
                               {{"Id", i}, {"Code", QStringLiteral("C%1").arg(i)}});
        // Ids 2 and 3 are above 1, so two rows change. The next call matches nothing and returns
        // 0, which is a valid result and not an error.
        QCOMPARE(Database().ExecSQL("update t1 set [Note]=:N where Id>:Id", {{"N", "x"}, {"Id", 1}}), 2);
        QCOMPARE(Database().ExecSQL("update t1 set [Note]='y' where Id=99"), 0);
        QCOMPARE(VarToStr(Database().SelectValue("select [Note] from t1 where Id=1")), QStringLiteral("C1"));
    }

    // The one rewriting of the program's statements, text for text per engine.
    void rewritingPerEngine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        // The number behind top moves to the end as limit. PostgreSQL folds unquoted names to
        // lower case when a table is created but takes quoted ones literally, so [HouseName] must
        // become "housename" to find the column.
        QTest::newRow("top N, bracketed names")
            << "select top 10 [Id], [HouseName] from [house] order by [Id] desc"
            << "select [Id], [HouseName] from [house] order by [Id] desc limit 10"
            << "select \"id\", \"housename\" from \"house\" order by \"id\" desc limit 10";
        QTest::newRow("distinct top") << "select distinct top 3 City from house"
                                      << "select distinct City from house limit 3"
                                      << "select distinct City from house limit 3";
        // A statement can have just one limit. The first number wins and the second top is removed
        // with its number, while a single distinct stays.
        QTest::newRow("repeated top and distinct: the first limit") << "select top 1 distinct top 2 Id from t"
                                                                    << "select distinct Id from t limit 1"
                                                                    << "select distinct Id from t limit 1";
        // "1c" is not a number, so top is no row limit here and the statement passes through
        // unchanged on both engines.
        QTest::newRow("top before a word that starts with a digit is a name") << "select top 1c from t"
                                                                              << "select top 1c from t"
                                                                              << "select top 1c from t";
        // A double quote inside a quoted name is written twice. The word Like within the brackets
        // is part of the name and must not become ilike.
        QTest::newRow("quote in a bracketed name") << "select [a\"Like] from t"
                                                   << "select [a\"Like] from t"
                                                   << "select \"a\"\"like\" from t";
        // The semicolon is dropped, since a limit placed behind it would stand outside the
        // statement.
        QTest::newRow("trailing semicolon") << "select top 2 Id from t1 where [Note] is null order by Id desc;"
                                            << "select Id from t1 where [Note] is null order by Id desc limit 2"
                                            << "select Id from t1 where \"note\" is null order by Id desc limit 2";
        // The limit goes in front of the comment; appended to the very end it would become part of
        // the comment and the query would return all rows.
        QTest::newRow("trailing comment keeps the limit") << "select top 4 Id from t1 -- newest first"
                                                          << "select Id from t1 limit 4 -- newest first"
                                                          << "select Id from t1 limit 4 -- newest first";
        // SQLite's like ignores the case of ASCII letters and PostgreSQL's does not, so PostgreSQL
        // gets ilike to find the same rows. The word inside the literal, the block comment and the
        // line comment stays as written.
        QTest::newRow("like outside quotes and comments only")
            << "select * from house where HouseName like 'like%' and /* like */ [Note] like :N -- like"
            << "select * from house where HouseName like 'like%' and /* like */ [Note] like :N -- like"
            << "select * from house where HouseName ilike 'like%' and /* like */ \"note\" ilike :N -- like";
        // The limit belongs behind the closing bracket of the subselect. The like inside the
        // subselect is still rewritten, so nesting matters for top but not for like.
        QTest::newRow("nested select: the outer top only")
            << "select top 5 Id from house where Id in (select HouseId from housevisits where [Details] like :D)"
            << "select Id from house where Id in (select HouseId from housevisits where [Details] like :D) limit 5"
            << "select Id from house where Id in (select HouseId from housevisits where \"details\" ilike :D) limit 5";
        // The doubled quote in 'it''s like' does not end the literal. A scanner that took it for
        // the end would treat the following like as code.
        QTest::newRow("quoted text is left alone") << "select 'select top 3 [x] like' as x from t where N='it''s like'"
                                                   << "select 'select top 3 [x] like' as x from t where N='it''s like'"
                                                   << "select 'select top 3 [x] like' as x from t where N='it''s like'";
        // Keywords are matched as whole words, so topic does not count as top, nor likes as like.
        QTest::newRow("words that only start like keywords") << "select topic, likes from t"
                                                             << "select topic, likes from t"
                                                             << "select topic, likes from t";
        // Both replacements give local time in whole seconds: datetime() returns text without
        // fractions, and localtimestamp(0) rounds them away.
        QTest::newRow("current time") << "update t set AddTime=getdate() where Id=1"
                                      << "update t set AddTime=datetime('now','localtime') where Id=1"
                                      << "update t set AddTime=localtimestamp(0) where Id=1";
    }
    void rewritingPerEngine()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(SqlDialect::Rewrite(sql, Engine::SQLite), sqlite);
        QCOMPARE(SqlDialect::Rewrite(sql, Engine::PostgreSQL), postgres);
        // Rewriting what is already rewritten changes nothing.
        QCOMPARE(SqlDialect::Rewrite(sqlite, Engine::SQLite), sqlite);
        // This also shows that ilike is not matched as like a second time and that names already
        // in double quotes are left alone.
        QCOMPARE(SqlDialect::Rewrite(postgres, Engine::PostgreSQL), postgres);
    }

    // A write statement is prepared once and run again with each call's
    // values, after a failure, a change of the table and a reconnect too.
    void reusedStatementsTakeEachCallsValues()
    {
        const QString insert = "insert into t1(Id, Code, [Note]) values (:Id, :Code, :Note)";
        // The values are listed in another order than the placeholders, so they must be matched by
        // name. Odd Ids get a null note and even ones a text, so a value left over from the call
        // before would show up.
        for (int i = 1; i <= 20; ++i)
            Database().Execute(
                insert, {{"Note", i % 2 ? QVariant() : QVariant("偶")}, {"Id", i}, {"Code", QString("C%1").arg(i)}});
        // The duplicate key makes the reused statement fail. The very next call with the same text
        // has to work, so the statement must be reset after an error.
        QVERIFY_THROWS_EXCEPTION(DbError, Database().Execute(insert, {{"Id", 5}, {"Code", "dup"}, {"Note", "x"}}));
        Database().Execute(insert, {{"Id", 21}, {"Code", "C21"}, {"Note", "x"}});
        // A change of the table's indexes can make an already prepared statement out of date; the
        // inserts after this and after the drop below must still run.
        Database().ExecuteDirect("create index ix_t1_code on t1(Code)");
        // Prepared statements belong to their connection and are gone once it closes. The next
        // insert opens the connection again and has to prepare the same text anew.
        Database().SetConnected(false);
        Database().Execute(insert, {{"Id", 22}, {"Code", "C22"}, {"Note", "y"}});
        Database().ExecuteDirect("drop index ix_t1_code");
        Database().Execute(insert, {{"Id", 23}, {"Code", "C23"}, {"Note", "z"}});
        QSqlQuery q = Database().Select("select Id, Code, [Note] from t1 order by Id");
        QStringList rows;
        while (q.next())
            rows << QString("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString(), VarToStr(q.value(2)));
        QCOMPARE(rows.size(), 23);
        // Indexes 3 and 4 are Ids 4 and 5. Row 5 ends in a space because its note is null and
        // reads as empty, which also shows that the failed duplicate did not change it.
        QCOMPARE(rows.mid(3, 2), (QStringList{"4 C4 偶", "5 C5 "}));
        QCOMPARE(rows.mid(20), (QStringList{"21 C21 x", "22 C22 y", "23 C23 z"}));
        // The same single-value text with other values.
        for (int i : {3, 4, 23})
            QCOMPARE(VarToStr(Database().SelectValue("select Code from t1 where Id=:Id", {{"Id", i}})),
                     QString("C%1").arg(i));
        // Ids 1 and 2 are below 3, so two rows change; the next call reaches Ids 1 to 3. Had it
        // kept the old bound of 3, it would report 2 again.
        QCOMPARE(Database().ExecSQL("update t1 set Code=:C where Id<:Id", {{"C", "u"}, {"Id", 3}}), 2);
        QCOMPARE(Database().ExecSQL("update t1 set Code=:C where Id<:Id", {{"C", "v"}, {"Id", 4}}), 3);
    }

    void rewrittenStatementsRunOnBothEngines()
    {
        Database().Execute("insert into t1(Id, Code, IsRecycle) values (1, 'abc', 1)");
        Database().Execute("insert into t1(Id, Code, IsRecycle) values (2, 'XYZ', 0)");
        Database().Execute("insert into t1(Id, Code, IsRecycle) values (3, 'abd', 1)");
        QCOMPARE(VarToInt(Database().SelectValue("select top 1 Id from t1 order by Id desc")), 3);
        // Row 2 is the one row with IsRecycle 0, so the where clause has to take effect before the
        // limit.
        QCOMPARE(VarToInt(Database().SelectValue("select top 1 Id from t1 where IsRecycle=0 order by Code desc")), 2);
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where abs(IsRecycle)=1")), 2);
        // The patterns differ from the data in case: %xy% must find XYZ, and AB% must find both
        // abc and abd, on either engine.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where Code like :p", {{"p", "%xy%"}})), 1);
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where Code like :p", {{"p", "AB%"}})), 2);
        // SelectValue returns the first column of the first row, so of the two rows allowed by top
        // 2 the newest, Id 3, is the result.
        QCOMPARE(VarToInt(Database().SelectValue("select top 2 Id from t1 where [Note] is null order by Id desc;")), 3);
        QVERIFY(VarToDateTime(Database().SelectValue("select getdate()")).isValid());
    }

    void likeWildcardsAreLiteralWhenEscaped()
    {
        Database().Execute("insert into t1(Id, Code) values (1, '50%_off')");
        Database().Execute("insert into t1(Id, Code) values (2, '50 off')");
        Database().Execute("insert into t1(Id, Code) values (3, 'a\\b')");
        // ContainsPattern puts a backslash before the wildcard characters in the text, and the
        // escape clause tells the engine to read it that way. The pattern and the clause belong
        // together: without the clause SQLite would take the backslash as an ordinary character.
        auto count = [](const QString& text) {
            return VarToInt(Database().SelectValue("select count(*) from t1 where Code like :p escape '\\'",
                                                   {{"p", SqlDialect::ContainsPattern(text)}}));
        };
        // Only the first row holds a percent sign. Without escaping, the percent sign would act as
        // a wildcard and match all three rows.
        QCOMPARE(count("%"), 1);
        QCOMPARE(count("_"), 1);
        QCOMPARE(count("\\"), 1);
        // The text is bound as a value, so its quote and comment signs are just characters to look
        // for, and no row contains them.
        QCOMPARE(count("' or 1=1 --"), 0);
        QCOMPARE(count("50"), 2);
    }

    void dateTimesUseOneTextFormAndTheMidnightRule()
    {
        // The three rows lie at midnight of the 23rd, later that day, and on the 22nd, given as a
        // date without a time.
        Database().Execute("insert into t1(Id, BillTime) values (1, :T)",
                           {{"T", QDateTime(QDate(2012, 11, 23), QTime(0, 0))}});
        Database().Execute("insert into t1(Id, BillTime) values (2, :T)",
                           {{"T", QDateTime(QDate(2012, 11, 23), QTime(9, 30))}});
        Database().Execute("insert into t1(Id, BillTime) values (3, :T)", {{"T", QDate(2012, 11, 22)}});
        const QString lit = Database().DateLiteral(QDate(2012, 11, 23));
        // The literal is midnight of the 23rd: rows 1 and 3 are at or before it, rows 1 and 2 at
        // or after it. Row 1 counts on both sides only if its text on SQLite equals the literal;
        // stored as "2012-11-23" alone it would sort before it and the second count would be 1.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where BillTime<=" + lit)), 2);
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where BillTime>=" + lit)), 2);
        QCOMPARE(VarToDateTime(Database().SelectValue("select BillTime from t1 where Id=2")),
                 QDateTime(QDate(2012, 11, 23), QTime(9, 30)));
        if (!pg()) {
            // Qt's "T" form must never reach the file.
            QCOMPARE(VarToStr(Database().SelectValue("select BillTime from t1 where Id=2")),
                     QStringLiteral("2012-11-23 09:30:00"));
        }
    }

    void blobsAndNulls()
    {
        // All 256 byte values, starting with zero, so that a path which treats the photo as text
        // or stops at a zero byte would change it.
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        // Blobs go in the third argument, apart from the named values, though both fill
        // placeholders by name. The empty QVariant stores NULL.
        Database().Execute("insert into t1(Id, Photo, Code) values (1, :P, :C)", {{"C", QVariant()}}, {{"P", bytes}});
        QCOMPARE(Database().SelectValue("select Photo from t1 where Id=1").toByteArray(), bytes);
        // A NULL in an existing row and a missing row are told apart: the first is null by
        // VarIsNull, the second is an invalid variant.
        QVERIFY(VarIsNull(Database().SelectValue("select Code from t1 where Id=1")));
        QVERIFY(!Database().SelectValue("select Code from t1 where Id=2").isValid());  // no row
    }

    // The bulk writes store each value as a QtSql write stores it: the same
    // value in the same storage class.
    void bulkWritesStoreAsQtSql_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << "I" << QVariant(7);
        QTest::newRow("flag") << "I" << QVariant(true);
        QTest::newRow("unsigned") << "I" << QVariant(5u);
        // 1 << 40 is 1,099,511,627,776, which does not fit in 32 bits and would be cut off if
        // bound as a plain int.
        QTest::newRow("long long") << "I" << QVariant(qint64(1) << 40);
        // The value is text while the column is a number. SQLite's column affinity turns it into
        // the integer 12, and the bulk path must end in the same class.
        QTest::newRow("digits into a number column") << "I" << QVariant(QStringLiteral("12"));
        QTest::newRow("double") << "F" << QVariant(2.5);
        QTest::newRow("int into a float column") << "F" << QVariant(3);
        QTest::newRow("Chinese beyond the basic plane") << "T" << QVariant(QStringLiteral("房源 😀 '\"%"));
        // Half of a surrogate pair has no valid UTF-8 form. The expected result is not spelled
        // out; both ways of writing just have to agree on it.
        QTest::newRow("unpaired surrogate") << "T" << QVariant(QString(QChar(0xd83d)) + QStringLiteral("x"));
        // An empty string that is not null. The next row is a null string; the pair checks that
        // the bulk path treats the two as the single write does.
        QTest::newRow("empty text") << "T" << QVariant(QString(""));
        QTest::newRow("null text") << "T" << QVariant(QString());
        QTest::newRow("no value") << "T" << QVariant();
        QTest::newRow("date-time") << "D" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
        QTest::newRow("date") << "D" << QVariant(QDate(2024, 3, 1));
        QTest::newRow("bytes") << "B" << QVariant(QByteArray("\0\1\xff", 3));
        QTest::newRow("null bytes") << "B" << QVariant(QByteArray());
    }
    void bulkWritesStoreAsQtSql()
    {
        QFETCH(QString, column);
        // The table stays from row to row because of "if not exists", so its contents are deleted
        // before each pair of writes.
        QFETCH(QVariant, value);
        // On SQLite also a column of no type, which stores what is bound as it is bound.
        Database().ExecuteDirect(
            QStringLiteral("create table if not exists tv (Id integer not null primary key, I bigint, F float, "
                           "T varchar(40), D %1, B %2, N%3)")
                .arg(pg() ? "timestamp(0)" : "text", pg() ? "bytea" : "blob", pg() ? " text" : ""));
        // Column N has no type on SQLite, so no affinity converts the value and a difference in
        // binding becomes visible. PostgreSQL needs a type for each column, so there the extra
        // pass is left out.
        const QStringList columns = pg() ? QStringList{column} : QStringList{column, "N"};
        for (const QString& c : columns) {
            Database().ExecuteDirect("delete from tv");
            const QString insert = QStringLiteral("insert into tv(Id, %1) values (:Id, :V)").arg(c);
            // Row 1 is written by the single-statement path and serves as the reference; row 2
            // gets the same value from the bulk path.
            Database().Execute(insert, {{"Id", 1}, {"V", value}});
            // ExecuteInOrder receives a pointer and a count, not a copy, so the list has to stay
            // alive during the call. It holds one row of two values in the order of the names.
            const QVariantList values{2, value};
            Database().ExecuteInOrder(insert, {"Id", "V"}, {values.constData(), 2});
            // The first column is the name of the type: the storage class of the value on SQLite,
            // the column's type on PostgreSQL. Ordering by Id puts the reference row first.
            QSqlQuery q = Database().Select(QStringLiteral("select %1(%2)%3, %2 from tv order by Id")
                                                .arg(pg() ? "pg_typeof" : "typeof", c, pg() ? "::text" : ""));
            QVERIFY(q.next());
            const QString type = q.value(0).toString();
            const QVariant stored = q.value(1);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), type);
            QCOMPARE(q.value(1), stored);
            // Compared separately because Qt treats a null and an empty string as equal, so the
            // check above could miss a NULL stored as empty text.
            QCOMPARE(q.value(1).isNull(), stored.isNull());
            QVERIFY(!q.next());
        }
    }

    // Each row of a bulk write runs the statement once; a refused value
    // writes nothing, a failing row stops there with its own error.
    void bulkWritesRunEachRowAndStopAtTheFailingOne()
    {
        const QString insert = "insert into t1(Id, Code) values (:Id, :Code)";
        const QStringList names{"Id", "Code"};
        // The values form one flat list; with two names, four values make two rows. The first row
        // is valid and the second holds a control character.
        const QVariantList refused{1, "a", 2, QStringLiteral("b\x01")};
        QVERIFY_THROWS_EXCEPTION(InputError, Database().ExecuteInOrder(insert, names, {refused.constData(), 4}));
        // Even the valid first row is absent, so the values have to be checked before the first
        // row is run.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 0);
        // Four rows, of which the third repeats Id 1. The fourth would be valid, so its absence
        // later shows that the run ended at the failure.
        const QVariantList rows{1, "a", 2, "b", 1, "again", 3, "c"};
        // Takes the driver's text for the same duplicate from the single-row path, to compare with
        // the bulk error. The table is emptied afterwards so that the bulk run starts without Id
        // 1.
        QString single;
        try {
            Database().Execute(insert, {{"Id", 1}, {"Code", "x"}});
            Database().Execute(insert, {{"Id", 1}, {"Code", "again"}});
        } catch (const DbError& e) {
            single = e.driverMessage();
        }
        Database().ExecuteDirect("delete from t1");
        try {
            Database().ExecuteInOrder(insert, names, {rows.constData(), size_t(rows.size())});
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.fault(), DbFault::UniqueKey);
            if (!pg())
                QCOMPARE(e.driverMessage(), single);
        }
        QSqlQuery q = Database().Select("select Id, Code from t1 order by Id");
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + q.value(1).toString();
        // The rows before the failing one stay, as no transaction surrounds the call. A caller
        // that needs all or nothing has to open one itself.
        QCOMPARE(stored, (QStringList{"1a", "2b"}));
    }

    void errorsCarryDriverTextAndStatement()
    {
        const QString bad = "select nosuchcolumn from t1";
        try {
            // The query fails on both engines. The error must keep the driver's own text and end
            // with the statement as the caller wrote it.
            Database().SelectValue(bad);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(!e.driverMessage().isEmpty());
            QVERIFY(e.message().endsWith("\r\n" + bad));
        }
        // A value for a name that the statement lacks is an error, and so is a placeholder without
        // a value in the next line; neither is quietly bound as NULL.
        QVERIFY_THROWS_EXCEPTION(DbError, Database().Execute("select 1 from t1 where Id=:Id", {{"Nope", 1}}));
        QVERIFY_THROWS_EXCEPTION(DbError, Database().Execute("select 1 from t1 where Id=:Id"));
    }

    void failedStatementNeverLeavesTransactionOpen()
    {
        Database().Execute("insert into t1(Id) values (1)");
        try {
            // The exception skips commit(), and the destructor of tx rolls back while the block is
            // left, before the handler runs. PostgreSQL refuses further statements in a failed
            // transaction until that rollback.
            TTransaction tx;
            Database().Execute("insert into t1(Id) values (2)");
            Database().Execute("insert into t1(Id) values (1)");  // duplicate key
            tx.commit();
            QFAIL("no error");
        } catch (const DbError&) {
        }
        QVERIFY(!Database().InTransaction());
        // Row 2 was inserted without an error but belongs to the same transaction, so it is gone
        // and just row 1 from before remains.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 1);
        Database().Execute("insert into t1(Id) values (3)");  // the connection is usable
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 2);
    }

    // What waits for a commit runs after it, and sees what it committed; a
    // rollback drops it.
    void stepsAfterCommit()
    {
        QStringList ran;
        // Builds a callback that adds its name and the current row count to ran, such as "first1".
        // The name is captured by value because the callback runs after step() has returned.
        auto step = [&ran](const QString& name) {
            return [&ran, name] {
                QVERIFY(!Database().InTransaction());
                ran << name + QString::number(VarToInt(Database().SelectValue("select count(*) from t1")));
            };
        };
        {
            // The block ends without commit(), so row 1 is rolled back and the waiting step is
            // dropped.
            TTransaction tx;
            Database().Execute("insert into t1(Id) values (1)");
            Database().AfterCommit(step("dropped"));
        }
        // With no transaction open there is nothing to wait for, so the step runs at once; it sees
        // 0 rows, since the insert above was undone.
        Database().AfterCommit(step("now"));
        {
            TTransaction tx;
            Database().Execute("insert into t1(Id) values (2)");
            Database().AfterCommit(step("first"));
            Database().AfterCommit(step("second"));
            // Neither step has run yet, although the insert is done, because the commit is still
            // to come.
            QCOMPARE(ran, QStringList({"now0"}));
            tx.commit();
        }
        // Both steps run in the order they were added and see the committed row, hence the 1 in
        // each.
        QCOMPARE(ran, QStringList({"now0", "first1", "second1"}));
        // A transaction that fails runs nothing, nor does the next one.
        try {
            TTransaction tx;
            Database().AfterCommit(step("failed"));
            // Id 2 was committed above, so this insert fails and commit() is not reached.
            Database().Execute("insert into t1(Id) values (2)");
            tx.commit();
        } catch (const DbError&) {
        }
        // An empty transaction that does commit. A step left over from the failed one would run
        // now and raise the count above 3.
        TTransaction tx;
        tx.commit();
        QCOMPARE(ran.size(), 3);
    }

    void execSqlOnClosedConnectionOpensIt()
    {
        // Closes the connection on purpose. The insert has to open it by itself and still report
        // its one row.
        Database().SetConnected(false);
        QVERIFY(!Database().Connected());
        QCOMPARE(Database().ExecSQL("insert into t1(Id) values (7)"), 1);
        QVERIFY(Database().Connected());
    }

    void failedConnectionsReportTheReason()
    {
        // A connection of its own, so the failed attempts do not disturb the shared one that the
        // other tests use.
        TDatabase other;
        QString conn;
        if (pg()) {
            ConnectionString cs(TestDb::CurrentConnectionString());
            cs.set("Initial Catalog", "no_such_db_here");
            conn = cs.toString();
        } else {
            QTemporaryDir dir;
            const QString file = dir.filePath("junk.db");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes that are not a SQLite header. The file is closed before the attempt, so
            // the bytes are on disk when Connect reads them.
            f.write(QByteArray(4096, 'x'));
            f.close();
            QVERIFY(!other.Connect(TConfiger::LocalConnectionString(file, "pw")));
            QVERIFY(Messages::lastText().startsWith("\r\n连接时失败,提示如下:\r\n"));
            // The fixed opening is 15 characters long, so more than 20 means that a reason of some
            // length follows it.
            QVERIFY(Messages::lastText().size() > 20);
            QFile back(file);
            QVERIFY(back.open(QIODevice::ReadOnly));
            QCOMPARE(back.readAll(), QByteArray(4096, 'x'));  // nothing written
            // SQLite normally creates a missing file when it opens one. Here a wrong path must
            // fail and leave nothing behind, or the user would get an empty database.
            conn = TConfiger::LocalConnectionString(dir.filePath("missing.db"), "pw");
            QVERIFY(!other.Connect(conn));
            QVERIFY(!QFile::exists(dir.filePath("missing.db")));
            return;
        }
        QVERIFY(!other.Connect(conn));
        // The server's reason names the database, so this shows that its text reaches the user.
        QVERIFY(Messages::lastText().contains("no_such_db_here"));
        QVERIFY(!other.Connected());
    }

    void lostServerConnectionComesBack()
    {
        if (!pg())
            QSKIP("a local file cannot go away like a server connection");
        Database().Execute("insert into t1(Id) values (1)");
        // The server ends the session (a restart): the next statement, or the
        // next transaction, fails with the lost-connection sentence; the one
        // after works again.
        const QList<std::function<void()>> commands = {[] { Database().SelectValue("select count(*) from t1"); },
                                                       [] {
                                                           TTransaction tx;
                                                           Database().Execute("update t1 set Code='x' where Id=1");
                                                           tx.commit();
                                                       }};
        for (const auto& command : commands) {
            {
                // The session is ended from a second connection, which leaves out its own process
                // by pg_backend_pid(). It closes at the end of the block, before the command under
                // test runs.
                TDatabase admin;
                QVERIFY(admin.TryConnect(TestDb::CurrentConnectionString(), nullptr));
                admin.SelectValue(
                    "select count(pg_terminate_backend(pid)) from pg_stat_activity "
                    "where datname=current_database() and pid<>pg_backend_pid()");
            }
            try {
                command();
                QFAIL("the ended session went unnoticed");
            } catch (const DbError& e) {
                QVERIFY2(e.fault() == DbFault::LostConnection, qPrintable(e.message()));
                QVERIFY(e.message().startsWith(DbFaultText(DbFault::LostConnection) + "\r\n\r\n"));
            }
            // The second command loses its connection inside a transaction. The object must not go
            // on believing that this transaction is open.
            QVERIFY(!Database().InTransaction());
            // The first statement after the failure has to open a new session by itself and find
            // the committed row.
            QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 1);
        }
        // Still empty: the update that hit the lost connection failed as a whole and was not
        // repeated on the new session.
        QCOMPARE(VarToStr(Database().SelectValue("select Code from t1 where Id=1")), QString());
    }

    void reopenFailureIsTheReconnectSignal()
    {
        TDatabase other;
        // The folder does not exist, so the file cannot be opened. The object keeps the connection
        // string, and the next statement tries it again.
        QVERIFY(!other.TryConnect(TConfiger::LocalConnectionString("/nonexistent/none.db", "pw"), nullptr));
        try {
            // The statement finds the connection closed, and opening it fails. That must raise an
            // AgencyError that is not a DbError, so the first handler fails the test.
            other.SelectValue("select 1");
            QFAIL("no error");
        } catch (const DbError&) {
            QFAIL("not the reconnect signal");
        } catch (const AgencyError& e) {
            QCOMPARE(e.message(), QStringLiteral("连接失败"));
            // The exception carries just the short sentence; the details, with the path, are read
            // from LastOpenError().
            QVERIFY(other.LastOpenError().contains("/nonexistent/none.db"));
        }
    }

    void twoWritersOnOneFileWait()
    {
        if (pg())
            QSKIP("only the embedded engine shares a file");
        // A second connection holds a write lock for a moment; ours waits for it.
        const QString conn = TestDb::CurrentConnectionString();
        // Set by the holder once its insert has taken the write lock. Without this signal the main
        // thread could write first, and no waiting would be tested.
        std::atomic<bool> locked{false};
        // The connection is created, used and closed inside the thread, because a QtSql connection
        // may be used only by the thread that created it.
        std::thread holder([&] {
            TDatabase other;
            QString err;
            if (!other.TryConnect(conn, &err))
                return;
            other.BeginTrans();
            other.Execute("insert into t1(Id) values (100)");
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            other.CommitTrans();
            other.Close();
        });
        while (!locked)
            std::this_thread::yield();
        // Starts while the lock is held and has to wait until the commit, about 600 ms later,
        // instead of failing as locked.
        Database().Execute("insert into t1(Id) values (101)");
        // Joined before the count, and also because destroying a std::thread that is still
        // joinable ends the program.
        holder.join();
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1 where Id>=100")), 2);
    }

    // The common failures name their class in Chinese first, the driver's
    // text and the statement below it; each case leaves the data as it was.
    void failuresAreNamedInChinese()
    {
        Database().Execute("insert into t1(Id, Code) values (1, 'a')");
        // One failure: before() creates the condition, sql runs into it, after() takes the
        // condition away again. An empty function means that there is nothing to do.
        struct Case {
            const char* name;
            std::function<void()> before, after;
            QString sql;
            DbFault fault;
        };
        const QString conn = TestDb::CurrentConnectionString();
        const QString file = ConnectionString(conn).value("Data Source");
        // Declared outside the cases because before() of the lock case opens a transaction on it
        // and after() rolls that back.
        TDatabase holder;
        // Several conditions reach a connection only when it is opened, such as PostgreSQL's
        // database-wide defaults and the file's permissions on SQLite, so the cases close and
        // reopen it.
        auto reconnect = [&] {
            Database().Close();
            QVERIFY(Database().TryConnect(conn, nullptr));
        };
        const QString update = "update t1 set Code='b' where Id=1";
        QList<Case> cases = {
            {"unique key", {}, {}, "insert into t1(Id) values (1)", DbFault::UniqueKey},
            {"missing table", {}, {}, "select count(*) from nosuchtable", DbFault::MissingTable},
            {"missing column", {}, {}, "update t1 set NoSuchColumn=1", DbFault::MissingTable},
            {"lock held past the time-out",
             [&] {
                 // The shorter time-out is set before reconnecting, so that the new connection
                 // uses it and the case does not wait the full 10 seconds.
                 TDatabase::SetBusyTimeout(300);
                 reconnect();
                 QVERIFY(holder.TryConnect(conn, nullptr));
                 // The update stays uncommitted, so the lock is held until after(): on the row in
                 // PostgreSQL, on the whole file in SQLite.
                 holder.BeginTrans();
                 holder.Execute(update);
             },
             [&] {
                 // The lock goes first, then the normal time-out comes back and a new connection
                 // picks it up.
                 holder.RollbackTrans();
                 holder.Close();
                 TDatabase::SetBusyTimeout(10000);
                 reconnect();
             },
             update, DbFault::Locked},
            {"read-only database",
             [&] {
                 if (pg()) {
                     // This default applies to sessions started later, so it has no effect until
                     // the reconnect below.
                     Database().ExecuteDirect("alter database " + ConnectionString(conn).value("Initial Catalog") +
                                              " set default_transaction_read_only = on");
                 } else {
                     Database().Close();
                     QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
                 }
                 reconnect();
                 // A read-only file is recognised on opening. The server's setting is not, and
                 // there the failing write is what reports it.
                 QCOMPARE(Database().ReadOnly(), !pg());
                 QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 1);  // reads go on
             },
             [&] {
                 if (pg()) {
                     // The current session is itself read-only and could not run the alter
                     // statement, so the setting is switched off for the session first and for the
                     // database after that.
                     Database().ExecuteDirect("set default_transaction_read_only = off");
                     Database().ExecuteDirect("alter database " + ConnectionString(conn).value("Initial Catalog") +
                                              " reset default_transaction_read_only");
                 } else {
                     Database().Close();
                     QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
                 }
                 reconnect();
             },
             update, DbFault::ReadOnly},
        };
        // Just for SQLite, where the size can be limited from the connection. With max_page_count
        // set to the present page count the file cannot grow, and a blob of 200,000 bytes needs
        // new pages. The limit belongs to the connection, so a reconnect lifts it.
        if (!pg())
            cases.append({"disk full",
                          [&] {
                              const int pages = VarToInt(Database().SelectValue("pragma page_count"));
                              Database().SelectValue(QStringLiteral("pragma max_page_count=%1").arg(pages));
                          },
                          [&] { reconnect(); }, "insert into t1(Id, Photo) values (2, :P)", DbFault::DiskFull});
        for (const Case& c : cases) {
            if (c.before)
                c.before();
            QString message;
            // Stays None if the single write does not fail at all, and the comparison further down
            // then reports the case by name.
            DbFault fault = DbFault::None;
            const QByteArray blob(200000, 'x');
            try {
                // The placeholder :P marks the one case that needs a blob; the other statements
                // run without values.
                if (c.sql.contains(":P"))
                    Database().Execute(c.sql, {}, {{"P", blob}});
                else
                    Database().Execute(c.sql);
            } catch (const DbError& e) {
                message = e.message();
                fault = e.fault();
                // The layout is the sentence for the class, an empty line, the driver's text and
                // then the statement on a new line.
                QVERIFY2(message.startsWith(DbFaultText(c.fault) + "\r\n\r\n" + e.driverMessage() + "\r\n"),
                         qPrintable(QStringLiteral("%1: %2").arg(c.name, message)));
                QVERIFY2(!e.driverMessage().isEmpty(), c.name);
            }
            // The bulk writes fail with the same text and class.
            const QVariantList values = c.sql.contains(":P") ? QVariantList{blob} : QVariantList{};
            // The condition is still in force, so the same statement must fail a second time
            // through the bulk path. Its text is compared with the first one on SQLite only, its
            // class on both engines.
            try {
                Database().ExecuteInOrder(c.sql, c.sql.contains(":P") ? QStringList{"P"} : QStringList{},
                                          {values.constData(), size_t(values.size())});
                QFAIL(c.name);
            } catch (const DbError& e) {
                // The server's text names each preparation apart.
                if (!pg())
                    QCOMPARE(e.message(), message);
                QCOMPARE(e.fault(), fault);
            }
            // The condition is undone before the class is checked, so a wrong class does not leave
            // the database locked or read-only for the tests that follow.
            if (c.after)
                c.after();
            QVERIFY2(fault == c.fault, qPrintable(QStringLiteral("%1: %2").arg(c.name, message)));
            // Code is still 'a' and there is one row, so neither of the two failed writes left
            // anything behind. The next case relies on this state.
            QCOMPARE(VarToStr(Database().SelectValue("select Code from t1 where Id=1")), QStringLiteral("a"));
            QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 1);
        }
        QCOMPARE(DbFaultText(DbFault::ReadOnly), QStringLiteral("数据库为只读,无法保存."));
    }

    // Control characters other than tab, CR and LF are refused alike on both
    // engines, in writes and in searches; the three are stored exactly.
    void controlCharactersAreRefusedAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // The zero character is added as a QChar, in the middle of the text, so code that stops at
        // a terminator would see just "a".
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << true;
        QTest::newRow("bell") << QStringLiteral("x\ay") << true;
        QTest::newRow("escape") << QStringLiteral("\x1b[31m") << true;
        QTest::newRow("delete") << QStringLiteral("a\x7f") << true;
        // The C1 controls run from 0x80 to 0x9f. The rows with 0x9f and 0xa0 stand on either side
        // of the upper limit: the first is refused, the second accepted.
        QTest::newRow("C1 control") << QStringLiteral("a") + QChar(0x85) << true;
        QTest::newRow("last C1 control") << QStringLiteral("a") + QChar(0x9f) << true;
        QTest::newRow("no-break space after them") << QStringLiteral("a") + QChar(0xa0) << false;
        QTest::newRow("tab, CR, LF") << QStringLiteral("一\t二\r\n三\n") << false;
        // The text holds a placeholder name, a numbered parameter, wildcards, a comment sign and a
        // bracketed name. As a bound value none of it may be rewritten or read as part of the
        // statement.
        QTest::newRow("emoji and quotes") << QStringLiteral("🏠' %_\\;--[x]:Id $1") << false;
    }
    void controlCharactersAreRefusedAlike()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const QString insert = "insert into t1(Id, [Note]) values (1, :Note)";
        const QString find = "select count(*) from t1 where [Note]=:Note";
        if (!refused) {
            Database().Execute(insert, {{"Note", text}});
            QCOMPARE(VarToStr(Database().SelectValue("select [Note] from t1 where Id=1")), text);
            // The search uses the same text as a parameter, so it must be passed to the engine in
            // the form in which it was stored.
            QCOMPARE(VarToInt(Database().SelectValue(find, {{"Note", text}})), 1);
            return;
        }
        // The same value is refused in a write and in a search, as an InputError and not a
        // DbError, with a text that names the parameter.
        for (const QString& sql : {insert, find}) {
            try {
                Database().Execute(sql, {{"Note", text}});
                QFAIL("not refused");
            } catch (const InputError& e) {
                QCOMPARE(e.message(), TDatabase::ControlCharacterText("Note"));
            }
        }
        // A single variant serves as a list of one value: the call takes its address and the count
        // 1.
        const QVariant value(text);
        try {
            Database().ExecuteInOrder(insert, {"Note"}, {&value, 1});
            QFAIL("not refused in order");
        } catch (const InputError& e) {
            QCOMPARE(e.message(), TDatabase::ControlCharacterText("Note"));
        }
        // None of the refused calls, single or in order, wrote a row.
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from t1")), 0);
    }
};

// Takes the place of QTEST_MAIN for a class that runs against the database engines; the generated
// moc code has to follow the class in this same file.
AGENCY_TEST_ON_ENGINES(TestDatabase, Empty)
#include "tst_database.moc"
