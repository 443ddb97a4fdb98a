// Bulk list loads through the engines' C interfaces store what the QtSql
// path stores: every column of the demonstration lists, value and type,
// on both engines.
#include <QApplication>
#include <QtTest>
#include <functional>

#include "core/bulkfetch.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/eventset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/shopset.h"
#include "testdb.h"

namespace {
// Opens a list; returns the set, its statement and values.
using Opener = std::function<TRecordSet*(QObject* owner, TDBParameters* params)>;

template <class S, class F>
Opener opener(F open)
{
    return [open](QObject* owner, TDBParameters* params) -> TRecordSet* {
        auto* s = new S(owner);
        open(*s);
        *params = s->LastParams();
        return s;
    };
}

QString describe(const QVariant& v)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"),
                                        v.isNull() ? QStringLiteral("null") : VarToStr(v));
}
}  // namespace

class TestBulkFetch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    void init()
    {
        BulkFetch::SetEnabled(true);
        Session::Set(QStringLiteral("zhangwei"), 1);
        Messages::clearShown();
    }

    void bothPathsStoreTheSameValues_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("house list") << opener<THouseSet>([](THouseSet& s) { s.Find(THouseCriteria{}); });
        QTest::newRow("house search with values") << opener<THouseSet>([](THouseSet& s) {
            THouseCriteria c;
            c.DealType = QStringLiteral("出售");
            c.AreaFrom = 50;
            c.FundTo = 500;
            c.BillFrom = QDate(2000, 1, 1);
            s.Find(c);
        });
        QTest::newRow("client list") << opener<TClientSet>([](TClientSet& s) { s.Find(TClientCriteria{}); });
        QTest::newRow("operation log") << opener<TEventSet>([](TEventSet& s) { s.Find({}, {}, {}, {}); });
        QTest::newRow("house visits") << opener<THouseVisitSet>(
            [](THouseVisitSet& s) { s.Open(QStringLiteral("select * from housevisits order by Id")); });
        // More rows than the receiving side holds back at once.
        QTest::newRow("long generated list") << opener<TEventSet>([](TEventSet& s) {
            s.Open(QStringLiteral("with recursive n(AutoId) as (select 1 union all select AutoId+1 from n where "
                                  "AutoId<:Last) select AutoId, 'u' || AutoId as LoginId from n order by AutoId"),
                   {{QStringLiteral("Last"), 20000}});
        });
        // Stored kinds fed from other types: counts, sums, texts of numbers.
        QTest::newRow("expressions into declared fields") << opener<TEventSet>([](TEventSet& s) {
            s.Open(QStringLiteral("select count(*) as AutoId, LoginId, max(EventTime) as EventTime, "
                                  "sum(ReferHouseId) * 1.5 as ReferHouseId, min(EventItem) as EventItem "
                                  "from events where LoginId<>:L group by LoginId order by LoginId"),
                   {{QStringLiteral("L"), QStringLiteral("nobody")}});
        });
    }
    void bothPathsStoreTheSameValues()
    {
        QFETCH(Opener, open);
        QObject owner;
        TDBParameters params;
        BulkFetch::SetEnabled(false);
        TRecordSet* viaQt = open(&owner, &params);
        BulkFetch::SetEnabled(true);
        TRecordSet* viaEngine = open(&owner, &params);
        // The statement really went through the engine's own interface.
        QVERIFY(BulkFetch::Load(Database(), viaEngine->SqlText(), params, viaEngine->DataSet()));
        TDataSet* a = viaQt->DataSet();
        TDataSet* b = viaEngine->DataSet();
        QVERIFY(a->RecordCount() > 0);
        QCOMPARE(b->RecordCount(), a->RecordCount());
        int nonNull = 0;
        for (int f = 0; f < a->FieldCount(); ++f) {
            TField* fa = a->Field(f);
            TField* fb = b->Field(f);
            for (int r = 0; r < a->RecordCount(); ++r) {
                const QVariant x = fa->ValueAt(r), y = fb->ValueAt(r);
                nonNull += x.isNull() ? 0 : 1;
                QVERIFY2(x.typeId() == y.typeId() && x.isNull() == y.isNull() && x == y,
                         qPrintable(QStringLiteral("%1 row %2: %3 against %4")
                                        .arg(fa->FieldName())
                                        .arg(r)
                                        .arg(describe(x), describe(y))));
                QCOMPARE(fb->DisplayTextAt(r), fa->DisplayTextAt(r));
            }
        }
        QVERIFY(nonNull > a->RecordCount());
    }

    // Statements the engine's interface cannot take go through QtSql, which
    // also reports a faulty one as before.
    void declinedStatementsFallBack()
    {
        TEventSet set;
        QVERIFY(!BulkFetch::Load(Database(), QStringLiteral("select * from no_such_table"), {}, set.DataSet()));
        QVERIFY(!set.DataSet()->Active());
        QCOMPARE(set.Query(QStringLiteral("select * from no_such_table")), 0);
        QVERIFY(Messages::lastText().contains(QStringLiteral("SQL语句错误")));
        // Two statements, or a missing value: not run this way.
        QVERIFY(!BulkFetch::Load(Database(), QStringLiteral("select * from events; select * from events"), {},
                                 set.DataSet()));
        // (a missing value)
        QVERIFY(
            !BulkFetch::Load(Database(), QStringLiteral("select * from events where LoginId=:L"), {}, set.DataSet()));
        // An error after thousands of rows: nothing is kept, the
        // connection takes the next statement, and QtSql reports the error.
        const QString failing = QStringLiteral(
            "with recursive n(AutoId) as (select 1 union all select AutoId+1 from n where AutoId<20000) "
            "select case when AutoId=15000 then abs(AutoId-15001-9223372036854775807) else AutoId end as AutoId "
            "from n");
        QVERIFY(!BulkFetch::Load(Database(), failing, {}, set.DataSet()));
        QVERIFY(!set.DataSet()->Active());
        Messages::clearShown();
        QCOMPARE(set.Query(failing), 0);
        QVERIFY(Messages::lastText().contains(QStringLiteral("SQL语句错误")));
        const int all = set.Open(QStringLiteral("select * from events"));
        QVERIFY(all > 0);
        QCOMPARE(set.DataSet()->RecordCount(), all);
    }
};

AGENCY_TEST_ON_ENGINES(TestBulkFetch, Delivered)
#include "tst_bulkfetch.moc"
