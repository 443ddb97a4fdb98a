// A list that shows its first rows and reads the rest between events: a new
// search replaces the load in progress, whole-list operations see every
// row, closing stops the reading, and a failing read reaches the user.
#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

#include "core/bulkfetch.h"
#include "core/datasetmodel.h"
#include "core/messages.h"
#include "core/session.h"
#include "data/houseset.h"
#include "data/shopset.h"
#include "testdb.h"

namespace {
constexpr int kFirst = 7;

QList<int> idsOf(THouseSet& set)
{
    QList<int> ids;
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        ids << set.IdFld->ValueAt(r).toInt();
    return ids;
}

// Waits, a bounded number of rounds, until the set has read every row.
bool waitLoaded(TDataSet* ds)
{
    for (int i = 0; i < 2000 && ds->Loading(); ++i)
        QTest::qWait(1);
    return !ds->Loading();
}

THouseCriteria rentals()
{
    THouseCriteria c;
    c.DealType = QStringLiteral("出租");
    return c;
}

// Connections the server counts for this database.
int serverConnections()
{
    return Database()
        .SelectValue(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database()"))
        .toInt();
}
}  // namespace

class TestSliceLoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Four copies of the delivered houses under new keys and codes.
        QStringList columns;
        const QSqlRecord rec = Database().Select(QStringLiteral("select * from house where Id<0")).record();
        for (int i = 0; i < rec.count(); ++i)
            columns << TRecordSet::SqlName(rec.fieldName(i));
        QStringList picked = columns;
        const qsizetype id = columns.indexOf(
            QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption));
        QVERIFY(id >= 0);
        picked[id] = QStringLiteral("Id+:Shift");
        for (int copy = 1; copy <= 3; ++copy)
            Database().Execute(QStringLiteral("insert into house(%1) select %2 from house where Id<1000")
                                   .arg(columns.join(QLatin1Char(',')), picked.join(QLatin1Char(','))),
                               {{QStringLiteral("Shift"), copy * 1000}});
        SharedShopSet().OpenAll();
    }
    void init()
    {
        BulkFetch::SetEnabled(true);
        Session::Set(QStringLiteral("zhangwei"), 1);
        Messages::clearShown();
    }

    // The first rows show at once; the rest arrive as appended rows, the
    // current row stays, and the set ends as a plain load would.
    void firstRowsThenTheRest()
    {
        THouseSet whole;
        whole.Find(THouseCriteria{});
        QVERIFY(whole.DataSet()->RecordCount() > 4 * kFirst);

        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        TDataSetModel model(set.DataSet());
        QSignalSpy loading(set.DataSet(), &TDataSet::loadingChanged);
        QCOMPARE(set.Find(THouseCriteria{}), kFirst);
        QVERIFY(set.DataSet()->Loading());
        QCOMPARE(model.rowCount(), kFirst);
        set.DataSet()->SetRecNo(3);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QVERIFY(waitLoaded(set.DataSet()));
        QCOMPARE(resets.count(), 0);
        QVERIFY(inserts.count() > 0);
        QCOMPARE(inserts.last().at(2).toInt(), whole.DataSet()->RecordCount() - 1);
        QCOMPARE(model.rowCount(), whole.DataSet()->RecordCount());
        QCOMPARE(set.DataSet()->RecNo(), 3);
        QCOMPARE(idsOf(set), idsOf(whole));
        QCOMPARE(loading.count(), 2);
        QCOMPARE(loading.last().at(0).toBool(), false);
    }

    // A search started during a load replaces it: only its rows end up.
    void newSearchReplacesTheLoad()
    {
        THouseSet expected;
        expected.Find(rentals());
        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        set.Find(THouseCriteria{});
        QVERIFY(set.DataSet()->Loading());
        set.Find(rentals());
        QVERIFY(waitLoaded(set.DataSet()));
        QVERIFY(!expected.DataSet()->IsEmpty());
        QCOMPARE(idsOf(set), idsOf(expected));
        // Nothing of the first load arrives later.
        QTest::qWait(20);
        QCOMPARE(idsOf(set), idsOf(expected));
    }

    // Whole-list operations during the load give what they give on the
    // complete list.
    void wholeListOperationsDuringTheLoad_data()
    {
        QTest::addColumn<std::function<QString(THouseSet&)>>("op");
        QTest::newRow("sort by a number") << std::function<QString(THouseSet&)>([](THouseSet& s) {
            s.DataSet()->SetSort(QStringLiteral("BuildArea DESC"));
            return QString();
        });
        QTest::newRow("sort by text") << std::function<QString(THouseSet&)>([](THouseSet& s) {
            s.DataSet()->SetSort(QStringLiteral("HouseName, Id"));
            return QString();
        });
        QTest::newRow("locate the oldest house") << std::function<QString(THouseSet&)>([](THouseSet& s) {
            const bool found = s.DataSet()->Locate(QStringLiteral("Id"), 1);
            return QStringLiteral("%1 %2").arg(found).arg(s.DataSet()->RecNo());
        });
        QTest::newRow("join a column") << std::function<QString(THouseSet&)>(
            [](THouseSet& s) { return s.JoinValues(s.CodeFld, QStringLiteral(",")); });
    }
    void wholeListOperationsDuringTheLoad()
    {
        QFETCH(std::function<QString(THouseSet&)>, op);
        THouseSet whole;
        whole.Find(THouseCriteria{});
        const QString wholeResult = op(whole);
        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        set.Find(THouseCriteria{});
        QVERIFY(set.DataSet()->Loading());
        QCOMPARE(op(set), wholeResult);
        QVERIFY(!set.DataSet()->Loading());
        QCOMPARE(idsOf(set), idsOf(whole));
    }

    // Closing stops the reading: no row arrives later, and on the server
    // the load's own connection is gone.
    void closeStopsTheLoad()
    {
        const bool server = TestDb::Current() == Engine::PostgreSQL;
        const int before = server ? serverConnections() : 0;
        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        set.Find(THouseCriteria{});
        QVERIFY(set.DataSet()->Loading());
        if (server)
            QCOMPARE(serverConnections(), before + 1);
        QSignalSpy appended(set.DataSet(), &TDataSet::appended);
        set.DataSet()->Close();
        QVERIFY(!set.DataSet()->Loading());
        QTest::qWait(20);
        QCOMPARE(appended.count(), 0);
        QVERIFY(!set.DataSet()->Active());
        if (server)
            QTRY_COMPARE(serverConnections(), before);
        // The connection closes and opens again with nothing left reading on it.
        Database().SetConnected(false);
        Database().SetConnected(true);
        QVERIFY(set.Find(rentals()) > 0);
        QVERIFY(waitLoaded(set.DataSet()));
    }

    // A read that fails after the first rows closes the list and reports
    // through the command runner.
    void failingReadIsReported()
    {
        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        // The statement fails once the scan reaches a copied house, well
        // after the first rows.
        QCOMPARE(set.Open(QStringLiteral("select * from house where "
                                         "abs(case when Id=2005 then -9223372036854775807-1 else 1 end)>0")),
                 kFirst);
        QVERIFY(set.DataSet()->Loading());
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(waitLoaded(set.DataSet()));
        QVERIFY(!set.DataSet()->Active());
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Error);
    }

    // The program's connection closes during a load (a reconnect): on the
    // embedded file the statement ends with it and the list says so; the
    // server's list reads on through its own connection.
    void connectionClosesDuringTheLoad()
    {
        THouseSet whole;
        whole.Find(THouseCriteria{});
        THouseSet set;
        set.SetLoadsInSlices(true, kFirst);
        set.Find(THouseCriteria{});
        QVERIFY(set.DataSet()->Loading());
        Database().SetConnected(false);
        QVERIFY(waitLoaded(set.DataSet()));
        Database().SetConnected(true);
        if (TestDb::Current() == Engine::SQLite) {
            QVERIFY(!set.DataSet()->Active());
            QCOMPARE(Messages::shown().size(), 1);
        } else {
            QVERIFY(Messages::shown().isEmpty());
            QCOMPARE(idsOf(set), idsOf(whole));
        }
    }
};

AGENCY_TEST_ON_ENGINES(TestSliceLoad, Delivered)
#include "tst_sliceload.moc"
