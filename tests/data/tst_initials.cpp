// Pinyin initials on both engines: the find criteria that take Latin letters
// as initials, the saves that write them, and databases that lack them.
#include <QApplication>
#include <QtTest>

#include "core/database.h"
#include "core/pinyin.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "data/initialscolumns.h"
#include "data/shopset.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
// Emptied before each test, so that the rows init adds get the Ids 1, 2, 3 that the expected texts
// name.
const QStringList kTables{"house", "client"};

// Joins the Ids of the rows found into one text, such as "1,3" for two houses and an empty text
// for none, so one comparison checks both which rows came and how many.
QString ids(TRecordSet& s)
{
    return Checks::Column(s, QStringLiteral("Id"), true);
}

// Reads the value from the database and not from a record set's field, so it shows what was really
// written. Table and column are pasted into the text because a bound parameter can stand only for
// a value; the Id is bound.
QString stored(const QString& table, int id, const QString& column)
{
    return VarToStr(
        Database().SelectValue(QStringLiteral("select %1 from %2 where Id=:Id").arg(column, table), {{"Id", id}}));
}

}  // namespace

// Qt Test calls initTestCase once and init before each test and each data row, so every search row
// starts from the same three houses and two clients, and a test may rename rows or drop columns
// without upsetting the next.
class TestInitials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    void init()
    {
        // The tables must be emptied before anything is added: the rows below take their Ids from
        // the order in which they are saved.
        TestDb::ClearTables(kTables);
        Session::Set(QStringLiteral("zhangwei"), 1);
        // Ids 1, 2, 3 in this order.
        Checks::AddRecord<THouseSet>({{"HouseName", "锦华花园"}, {"Address", "锦华路一段66号"}, {"Broker", "张伟"}});
        // 长 reads zhang or chang and 区 reads qu or ou, so this name has two times two spellings.
        // The broker here is a login id in Latin letters, which must not be found by the initials
        // "zw" of 张伟.
        Checks::AddRecord<THouseSet>({{"HouseName", "长城小区"}, {"Address", "成都大道8号"}, {"Broker", "zhangwei"}});
        // Shares "hy" with house 1 (hyxj against jhhy) and has the polyphonic 长 in its address,
        // spelled zsj or csj.
        Checks::AddRecord<THouseSet>({{"HouseName", "华阳新居"}, {"Address", "长顺街"}, {"Broker", "陈静"}});
        // The clients repeat the two broker cases, a Chinese name and a login id, and the second
        // name starts with a polyphonic character.
        Checks::AddRecord<TClientSet>({{"Linkman", "周先生"}, {"Broker", "张伟"}});
        Checks::AddRecord<TClientSet>({{"Linkman", "长孙女士"}, {"Broker", "lina"}});
    }

    // Each row names a criterion, the text typed into it and the Ids expected. Names and addresses
    // match anywhere inside a spelling, while a broker has to match a whole one.
    void houseCriteriaMatchInitials_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("name: whole") << "HouseName"
                                     << "jhhy"
                                     << "1";
        QTest::newRow("name: upper case") << "HouseName"
                                          << "JHHY"
                                          << "1";
        QTest::newRow("name: inside, two houses") << "HouseName"
                                                  << "hy"
                                                  << "1,3";
        // House 2 stores "zcxq zcxo ccxq ccxo"; "cc" is found in the last two, and the next row
        // finds the same house through the first.
        QTest::newRow("name: polyphonic, one reading") << "HouseName"
                                                       << "cc"
                                                       << "2";
        QTest::newRow("name: polyphonic, the other") << "HouseName"
                                                     << "zcxq"
                                                     << "2";
        // The stored spellings "ccxq ccxo" would contain "qc" if they were run together. The space
        // between them keeps the end of one spelling from joining the start of the next.
        QTest::newRow("name: never across two spellings") << "HouseName"
                                                          << "qc"
                                                          << "";
        QTest::newRow("name: Chinese as before") << "HouseName"
                                                 << "长城"
                                                 << "2";
        // The digits 66 stand only in the address of house 1, so a search by name must come back
        // empty; the address row further down finds them.
        QTest::newRow("name: digits as before") << "HouseName"
                                                << "66"
                                                << "";
        QTest::newRow("name: no such initials") << "HouseName"
                                                << "xyz"
                                                << "";
        QTest::newRow("address") << "Address"
                                 << "jhl"
                                 << "1";
        QTest::newRow("address: 成都") << "Address"
                                       << "cd"
                                       << "2";
        QTest::newRow("address: polyphonic") << "Address"
                                             << "csj"
                                             << "3";
        QTest::newRow("address: digits as before") << "Address"
                                                   << "66"
                                                   << "1";
        // Finds 张伟, stored as "zw". House 2 has the broker "zhangwei", whose Latin letters are not
        // shortened to initials, so it stays out.
        QTest::newRow("broker: initials") << "Broker"
                                          << "zw"
                                          << "1";
        QTest::newRow("broker: login id as before") << "Broker"
                                                    << "zhangwei"
                                                    << "2";
        // "z" begins both "zw" and "zhangwei", yet finds neither, because part of a broker's
        // spelling is not enough.
        QTest::newRow("broker: a whole spelling only") << "Broker"
                                                       << "z"
                                                       << "";
        QTest::newRow("broker: Chinese as before") << "Broker"
                                                   << "陈静"
                                                   << "3";
    }
    void houseCriteriaMatchInitials()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // The conditional below yields a reference to one of the three members, so the typed text
        // lands in a single criterion and the others stay empty. Any criterion name other than
        // HouseName and Address falls through to Broker.
        THouseCriteria c;
        (criterion == "HouseName" ? c.HouseName : criterion == "Address" ? c.Address : c.Broker) = typed;
        THouseSet s;
        s.Find(c);
        QCOMPARE(ids(s), found);
    }

    // The flag chooses between the broker and the client's name. 周先生 is stored as "zxs"; 长孙女士 has
    // a z spelling and a c spelling, so both "cs" and "zsns" have to find client 2.
    void clientCriteriaMatchInitials_data()
    {
        QTest::addColumn<bool>("broker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("name") << false << "zxs"
                              << "1";
        QTest::newRow("name: polyphonic surname") << false << "cs"
                                                  << "2";
        QTest::newRow("name: polyphonic, other reading") << false << "zsns"
                                                         << "2";
        QTest::newRow("name: Chinese as before") << false << "周"
                                                 << "1";
        QTest::newRow("broker: initials") << true << "zw"
                                          << "1";
        QTest::newRow("broker: login id") << true << "lina"
                                          << "2";
    }
    void clientCriteriaMatchInitials()
    {
        QFETCH(bool, broker);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // As with the houses, the conditional picks the member to fill by reference, leaving the
        // other criterion empty.
        TClientCriteria c;
        (broker ? c.Broker : c.Linkman) = typed;
        TClientSet s;
        s.Find(c);
        QCOMPARE(ids(s), found);
    }

    // Covers two ways of writing: an edit saved through Save, and ChangeBroker, which stores the
    // broker without a Save call here. Both have to renew the initials along with the text they
    // belong to.
    void everySaveWritesTheInitials()
    {
        THouseSet s;
        s.OpenById(1);
        s.DataSet()->EditRecord();
        s.HouseNameFld->SetValue(QStringLiteral("望江名居"));
        s.Save();
        // One letter for each character of 望江名居: w, j, m, j. The old "jhhy" must be gone from the
        // table.
        QCOMPARE(stored("house", 1, "HouseNamePy"), QStringLiteral("wjmj"));
        s.ChangeBroker(QStringLiteral("李娜"));
        // The open record set has to show the new initials too, not just the table, since the set
        // is not reloaded between the change and this check.
        QCOMPARE(s.BrokerPyFld->AsString(), QStringLiteral("ln"));
        QCOMPARE(stored("house", 1, "BrokerPy"), QStringLiteral("ln"));
        THouseCriteria c;
        c.Broker = QStringLiteral("ln");
        // Find returns the number of rows found and leaves the set on the first, so the next line
        // can read its Id. The search proves that the new initials are usable as well as stored.
        QCOMPARE(s.Find(c), 1);
        QCOMPARE(s.IdFld->AsInteger(), 1);
    }

    // Drops every column that InitialsColumns::All lists, then expects Ensure to add them again
    // and fill them from the texts still in the rows. Ensure returns true when it had something to
    // do.
    void databaseLackingTheColumnsGetsThemFilled()
    {
        for (const InitialsColumns::Column& c : InitialsColumns::All())
            Database().ExecuteDirect(QStringLiteral("alter table %1 drop column %2").arg(c.table, c.initials));
        QVERIFY(InitialsColumns::Ensure(Database()));
        // All combinations are stored, separated by spaces: 长 as z or c, 城 as c, 小 as x, 区 as q or
        // o. The order is part of the comparison, with the last character varying fastest.
        QCOMPARE(stored("house", 2, "HouseNamePy"), QStringLiteral("zcxq zcxo ccxq ccxo"));
        QCOMPARE(stored("house", 3, "AddressPy"), QStringLiteral("zsj csj"));
        QCOMPARE(stored("house", 1, "BrokerPy"), QStringLiteral("zw"));
        QCOMPARE(stored("client", 1, "LinkmanPy"), QStringLiteral("zxs"));
        // Latin text is kept whole in the initials column and not cut to its first letter, which
        // is why a login id can still be searched for.
        QCOMPARE(stored("client", 2, "BrokerPy"), QStringLiteral("lina"));
        // The search uses them at once; a second opening changes nothing.
        THouseSet s;
        THouseCriteria c;
        c.HouseName = QStringLiteral("cc");
        QCOMPARE(s.Find(c), 1);
        // False means that the columns were already there and nothing was missing, so opening a
        // database again costs no rewriting.
        QVERIFY(!InitialsColumns::Ensure(Database()));
    }

    // The plain insert goes past the record set, whose Save would have written the initials, and
    // so leaves HouseNamePy null. FillMissing has to find such rows by that null.
    void rowsCopiedInWithoutInitialsAreFilled()
    {
        // As an upgrade copies rows: the name columns only.
        Database().Execute(QStringLiteral("insert into house(Id, IsRecycle, HouseName, Address) values (9, 0, :N, :A)"),
                           {{"N", QStringLiteral("成都花园")}, {"A", QString()}});
        QCOMPARE(Checks::Count(QStringLiteral("select count(*) from house where HouseNamePy is null")), 1);
        // Only the copied row is counted: the three houses and two clients of init got their
        // initials when they were saved.
        QCOMPARE(InitialsColumns::FillMissing(Database()), 1);
        QCOMPARE(stored("house", 9, "HouseNamePy"), QStringLiteral("cdhy"));
        // House 9 has no address to spell, but its AddressPy must still become something other
        // than null. Otherwise the row would look unfilled for ever, and the second FillMissing
        // below could not return 0.
        QCOMPARE(Checks::Count(QStringLiteral("select count(*) from house where AddressPy is null")), 0);
        QCOMPARE(InitialsColumns::FillMissing(Database()), 0);
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a source file gets
// its meta-object code from there.
AGENCY_TEST_ON_ENGINES(TestInitials, SchemaOnly)
#include "tst_initials.moc"
