// The telephone number index on both engines: how a telephone text splits
// into numbers, the saves and deletions that keep it, the lookup, and
// databases that lack it.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <optional>

#include "core/database.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/bulkwrites.h"
#include "data/changejournal.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "data/initialscolumns.h"
#include "data/schema.h"
#include "data/shopset.h"
#include "data/telindex.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
// Checks the index in two ways: the splitting of a telephone text as a pure function, and
// everything else by comparing what the side tables hold after a write. The helpers turn query
// results into joined strings, so that one comparison covers values, order and count. The
// registers are cleared before each case, and records are then made through the register sets, by
// direct index writes or by plain SQL, depending on which path is under test. Lookups pass their
// text through the same splitting as the saves, which is why differently written numbers meet.
const QStringList kTables{"house", "client"};

// The numbers stored for a row, in order.
QString stored(const QString& table, int id)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the id
    // is bound. The sort is by text, so 02887654321 comes before 13800001234 whatever their order
    // in the field. A row without numbers gives an empty string.
    QSqlQuery q = Database().Select(QStringLiteral("select Tel from %1 where %2=:Id order by Tel")
                                        .arg(TelIndex::TableOf(table), TelIndex::OwnerColumnOf(table)),
                                    {{"Id", id}});
    QStringList out;
    while (q.next())
        out << VarToStr(q.value(0));
    return out.join(QLatin1Char(','));
}

// Every row of a query, its values joined.
QStringList rows(const QString& sql, const TDBParameters& params = {})
{
    // One string for each row, its values separated by a bar, as in "7|13912345678". A failed
    // comparison of two such lists can then point at the row that differs.
    QSqlQuery q = Database().Select(sql, params);
    QStringList out;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << VarToStr(q.value(i));
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// Keeps the order in which the matches came, so the tests below also pin down the order of the
// result.
QString ids(const QList<TelIndex::Match>& found)
{
    QStringList out;
    for (const TelIndex::Match& m : found)
        out << QString::number(m.Id);
    return out.join(QLatin1Char(','));
}
}  // namespace

class TestTelIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    // Qt Test calls this before every test and every data row, so a number saved by one case
    // cannot turn up in the lookup of the next.
    void init()
    {
        TestDb::ClearTables(kTables);
        Session::Set(QStringLiteral("zhangwei"), 1);
    }

    // Expected numbers stand in the order of the text, not sorted as in the table. A blank is the
    // hard case: it may lie inside one number or between two, so the rows pair both readings. "138
    // 0000 1234" is one number, "13800001234 13900005678" is two.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("one") << "13800001234"
                             << "13800001234";
        QTest::newRow("dash and blank inside") << "138-0000 1234"
                                               << "13800001234";
        QTest::newRow("blanks inside") << "138 0000 1234"
                                       << "13800001234";
        QTest::newRow("two split by a blank") << "13800001234 13900005678"
                                              << "13800001234,13900005678";
        QTest::newRow("two split by a blank, the second with blanks") << "13800001234 139 0000-5678"
                                                                      << "13800001234,13900005678";
        QTest::newRow("landline split by a blank, then a mobile") << "028 8765 4321 13800001234"
                                                                  << "02887654321,13800001234";
        QTest::newRow("comma, slash, Chinese comma") << "13800001234,13900005678/028-8765 4321、13700000000"
                                                     << "13800001234,13900005678,02887654321,13700000000";
        QTest::newRow("names between") << "张先生13800001234 李太太 139-0000-5678"
                                       << "13800001234,13900005678";
        QTest::newRow("area code in brackets, extension dropped") << "(028) 8765-4321 转 123"
                                                                  << "02887654321";
        QTest::newRow("area code split by blanks") << "0571 8888 6666"
                                                   << "057188886666";
        // Full-width digits come out as plain ones, so either way of typing gives the same entry.
        QTest::newRow("full-width digits") << "１３８００００１２３４"
                                           << "13800001234";
        // The two differ as text and are equal once the dashes are gone, so the repeat is dropped
        // after cleaning.
        QTest::newRow("the same number twice") << "13800001234;138-0000-1234"
                                               << "13800001234";
        QTest::newRow("too short") << "110"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, numbers);
        QCOMPARE(TelIndex::Numbers(text).join(QLatin1Char(',')), numbers);
    }

    // Add, edit, empty, delete.
    void savesAndDeletionsKeepTheNumbers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("client") << "client";
        QTest::newRow("house") << "house";
    }
    void savesAndDeletionsKeepTheNumbers()
    {
        QFETCH(QString, table);
        std::unique_ptr<TRegisterSet> s;
        // The concrete class is chosen once here; the steps up to the deletion work through the
        // base class.
        if (table == QStringLiteral("house"))
            s = std::make_unique<THouseSet>();
        else
            s = std::make_unique<TClientSet>();
        TField* tel = s->DataSet()->FieldByName(QStringLiteral("LinkTel"));
        s->OpenById(0);
        s->DataSet()->Append();
        tel->SetValue(QStringLiteral("138-0000 1234, 028-8765 4321"));
        s->Save();
        // Taken after the save, when the row has its key. The set stays on this record, so the
        // later edits and the deletion act on the same id.
        const int id = s->IdFld->AsInteger();
        QCOMPARE(stored(table, id), QStringLiteral("02887654321,13800001234"));
        s->DataSet()->EditRecord();
        tel->SetValue(QStringLiteral("13900005678"));
        s->Save();
        // A save replaces all numbers of the row: two were stored before, and neither is left
        // beside the new one.
        QCOMPARE(stored(table, id), QStringLiteral("13900005678"));
        s->DataSet()->EditRecord();
        tel->SetValue(QString());
        s->Save();
        QCOMPARE(stored(table, id), QString());
        // Puts a number back, as the row has none at this point. Without it the check after the
        // deletion would hold even if the deletion left the index alone.
        s->DataSet()->EditRecord();
        tel->SetValue(QStringLiteral("13900005678"));
        s->Save();
        // Drop is called on the concrete class. A static_cast is not checked at run time, so this
        // condition must stay the same as the one that created the set.
        if (table == QStringLiteral("house"))
            static_cast<THouseSet*>(s.get())->Drop();
        else
            static_cast<TClientSet*>(s.get())->Drop();
        QCOMPARE(stored(table, id), QString());
    }

    // Any shop, the recycle box too; a house only under the same name.
    void findMatchesAnyNumber()
    {
        // The first client has the common number second in its field, the second client has it
        // with dashes; the third has another number and must stay out of the results.
        const int a = Checks::AddRecord<TClientSet>({{"LinkTel", "13800001234 13900005678"}, {"ShopId", 2}});
        const int b = Checks::AddRecord<TClientSet>({{"LinkTel", "139-0000-5678"}, {"IsRecycle", true}});
        Checks::AddRecord<TClientSet>({{"LinkTel", "13700000000"}});
        // Brackets and blanks in the search text are removed first, so this looks for 13900005678
        // and finds both clients.
        QCOMPARE(ids(TelIndex::Find("client", TelIndex::Numbers("（139）0000 5678"))),
                 QStringLiteral("%1,%2").arg(a).arg(b));
        // One matching number is enough: the first belongs to nobody here, the second finds the
        // client.
        QCOMPARE(ids(TelIndex::Find("client", TelIndex::Numbers("02812345678; 13800001234"))), QString::number(a));
        QCOMPARE(ids(TelIndex::Find("client", TelIndex::Numbers("13600000000"))), QString());
        // A part of a number is no match.
        QCOMPARE(ids(TelIndex::Find("client", TelIndex::Numbers("3800001234"))), QString());

        const int h = Checks::AddRecord<THouseSet>({{"HouseName", "锦华花园"}, {"LinkTel", "13800001234"}});
        Checks::AddRecord<THouseSet>({{"HouseName", "长城小区"}, {"LinkTel", "13800001234"}});
        const QList<TelIndex::Match> found = TelIndex::Find("house", {QStringLiteral("13800001234")}, "锦华花园");
        QCOMPARE(ids(found), QString::number(h));
        // The name is compared as a whole; the beginning of a name finds nothing.
        QCOMPARE(ids(TelIndex::Find("house", {QStringLiteral("13800001234")}, "锦华")), QString());
    }

    // The side writes of an import, gathered and written many rows to a
    // statement, store what the same writes store row by row: across
    // statement boundaries, a row written twice, a row without numbers.
    void batchedSideWritesMatchRowByRow()
    {
        using ChangeJournal::TKind;
        QVERIFY(ChangeJournal::Ensure(Database()));
        // Runs the same writes with or without a batch and returns all they stored. The calls do
        // not mention the batch: its mere existence makes them gather their rows.
        auto write = [](bool batched) {
            const int after = ChangeJournal::LastId(Database());
            TTransaction tx;
            // Created inside the transaction and declared after it, so it is also destroyed before
            // it.
            std::optional<TBulkWrites> batch;
            if (batched)
                batch.emplace(Database());
            // Rows 50, 100, 150 and 200 get no telephone. Row 7 gets "13800000007 / 0755-7", the
            // id being padded to four digits.
            for (int id = 1; id <= 230; ++id) {
                const QString tel = id % 50 == 0
                                        ? QString()
                                        : QStringLiteral("1380000%1 / 0755-%2").arg(id, 4, 10, QChar('0')).arg(id);
                TelIndex::Write(Database(), "house", id, tel);
                ChangeJournal::Record(Database(), "house", id, TKind::Add, QStringLiteral("FY%1").arg(id));
                // Row 7 is written again long after its first write, so the two writes lie many
                // rows apart in the batch.
                if (id == 120) {
                    TelIndex::Write(Database(), "house", 7, "13912345678");
                    ChangeJournal::Record(Database(), "house", 7, TKind::Edit, "FY7");
                }
            }
            // Before the commit, so that rows still gathered are written within the transaction.
            if (batch)
                batch->Flush();
            tx.commit();
            // The journal keeps the entries of the earlier run, so only those after the remembered
            // id are read. Their own ids are not compared, as they differ between the runs.
            const QStringList stored = rows("select HouseId, Tel from housetel order by HouseId, Tel") +
                                       rows(
                                           "select TableName, RowId, Kind, Code, Changer, Tag from changejournal "
                                           "where Id>:After order by Id",
                                           {{"After", after}});
            // Empties the numbers for the next run, since the query above reads the whole table.
            Database().ExecuteDirect("delete from housetel");
            return stored;
        };
        const QStringList byRow = write(false);
        // The second write of a row replaced its numbers.
        QVERIFY(byRow.contains("7|13912345678"));
        QVERIFY(!byRow.contains("7|13800000007"));
        QCOMPARE(write(true), byRow);
    }

    void databaseLackingTheTablesGetsThemFilled()
    {
        const int c = Checks::AddRecord<TClientSet>({{"LinkTel", "13800001234"}});
        const int h = Checks::AddRecord<THouseSet>({{"HouseName", "锦华花园"}, {"LinkTel", "028-8765 4321"}});
        // Only the side tables go; the register rows stay and are what the numbers are filled from
        // again.
        for (const QString& t : kTables)
            Database().ExecuteDirect(QStringLiteral("drop table %1").arg(TelIndex::TableOf(t)));
        // Still a database of this system at connect: opening adds the tables.
        QCOMPARE(Schema::Recognise(Database()), Schema::Kind::Ours);
        QVERIFY(InitialsColumns::Ensure(Database()));
        QCOMPARE(stored("client", c), QStringLiteral("13800001234"));
        QCOMPARE(stored("house", h), QStringLiteral("02887654321"));
        QCOMPARE(ids(TelIndex::Find("client", {QStringLiteral("13800001234")})), QString::number(c));
        // True means something had to be added. A second call finds nothing to do and leaves the
        // numbers as they are.
        QVERIFY(!InitialsColumns::Ensure(Database()));
        QCOMPARE(stored("client", c), QStringLiteral("13800001234"));
    }

    void rowsCopiedInWithoutNumbersAreFilled()
    {
        // As an upgrade copies rows: the register columns only.
        Database().Execute(QStringLiteral("insert into client(Id, IsRecycle, LinkTel) values (9, 0, :T)"),
                           {{"T", QStringLiteral("138 0000 1234")}});
        // Plain SQL passes by the register set's save, so no number has been stored yet.
        QCOMPARE(stored("client", 9), QString());
        InitialsColumns::FillMissing(Database());
        QCOMPARE(stored("client", 9), QStringLiteral("13800001234"));
        // Filling again must not store the number a second time.
        InitialsColumns::FillMissing(Database());
        QCOMPARE(stored("client", 9), QStringLiteral("13800001234"));
    }
};

AGENCY_TEST_ON_ENGINES(TestTelIndex, SchemaOnly)
#include "tst_telindex.moc"
