// The workstation simulator at its smoke size on the run's PostgreSQL
// cluster: every workstation connects, works through the clerk's whole mix
// without an error, and the table reports every action of every round.
// Times are never checked.
#include <QtTest>

#include "bench/workstations.h"
#include "testdb.h"

class TestWorkstations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percentileByNearestRank_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("expected");
        const QList<double> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
        QTest::newRow("empty") << QList<double>{} << 0.95 << 0.0;
        QTest::newRow("one") << QList<double>{4} << 0.99 << 4.0;
        QTest::newRow("median of ten") << ten << 0.5 << 5.0;
        QTest::newRow("p95 of ten") << ten << 0.95 << 10.0;
        QTest::newRow("p91 of ten") << ten << 0.91 << 10.0;
        QTest::newRow("p90 of ten") << ten << 0.90 << 9.0;
        QTest::newRow("lowest") << ten << 0.0 << 1.0;
    }
    void percentileByNearestRank()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, q);
        QFETCH(double, expected);
        QCOMPARE(Workstations::Percentile(values, q), expected);
    }

    void smokeRunHasNoErrors()
    {
        if (!TestDb::Engines().contains(Engine::PostgreSQL) || qEnvironmentVariableIsEmpty("AGENCY_TEST_PGHOST"))
            QSKIP("no PostgreSQL server in this run");
        Workstations::Config c = Workstations::Small();
        c.pgHost = qEnvironmentVariable("AGENCY_TEST_PGHOST");
        c.pgPort = qEnvironmentVariable("AGENCY_TEST_PGPORT");
        c.pgUser = qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres"));
        c.childProgram = QStringLiteral(BENCH_WORKSTATIONS);
        const Workstations::Result r = Workstations::Run(c);
        QCOMPARE(r.errors, QStringList());
        QCOMPARE(r.rounds.size(), c.rounds.size());
        int seen[Workstations::kActionCount] = {};
        for (int i = 0; i < r.rounds.size(); ++i) {
            const Workstations::Round& round = r.rounds[i];
            QCOMPARE(round.workstations, c.rounds[i]);
            QCOMPARE(round.errorTexts, QStringList());
            QVERIFY(round.seconds > 0);
            for (int a = 0; a < Workstations::kActionCount; ++a) {
                QCOMPARE(round.actions[a].errors, 0);
                seen[a] += round.actions[a].count;
            }
        }
        // The single workstation's yardstick does the rare registering as
        // often as the search (the clerk's mix would do it an eighth as often).
        const Workstations::Round& single = r.rounds.constFirst();
        QVERIFY2(3 * single.actions[int(Workstations::Action::Register)].count >=
                     single.actions[int(Workstations::Action::Search)].count,
                 qPrintable(QStringLiteral("%1 registrations, %2 searches")
                                .arg(single.actions[int(Workstations::Action::Register)].count)
                                .arg(single.actions[int(Workstations::Action::Search)].count)));
        // One workstation at the clerk's pace does every kind of action,
        // registering too, without an error.
        QCOMPARE(r.paced.size(), 1);
        const Workstations::Round& paced = r.paced.constFirst();
        QCOMPARE(paced.workstations, 1);
        QCOMPARE(paced.errorTexts, QStringList());
        for (const Workstations::ActionFigures& f : paced.actions) {
            QCOMPARE(f.errors, 0);
            QVERIFY(f.count > 0);
        }
        // Several workstations hear each other's writes.
        QVERIFY(r.rounds.constLast().liveChanges > 0);
        const QString table = Workstations::FormatTable(r, c);
        for (int a = 0; a < Workstations::kActionCount; ++a) {
            const QString name = Workstations::ActionName(Workstations::Action(a));
            QVERIFY2(seen[a] > 0, qPrintable(name));
            QCOMPARE(table.count(name), c.rounds.size() + 1);
        }
        QVERIFY(table.contains(QStringLiteral("  1* register a house or client")));
        qInfo().noquote() << table;
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "tst_workstations.moc"
