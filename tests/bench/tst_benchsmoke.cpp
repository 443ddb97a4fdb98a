// The benchmark at its smoke size on the engines of the test run: it runs,
// every measurement yields a ratio on every engine, and the printed table
// lists them all. Times are never checked.
#include <QRegularExpression>
#include <QtTest>

#include "bench/benchmarks.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "testdb.h"

// Runs the small benchmark once, in initTestCase, and keeps its result for the tests, which read
// it without changing it and so do not depend on each other's order. The engine names in m_engines
// select what to measure and later pick out the rows and plans that belong to an engine. Rows are
// found by their exact item text, whose leading number also marks the group, such as "2 " for
// searches and "8 " for exports.
class TestBenchSmoke : public QObject {
    Q_OBJECT
    AgencyBench::Result m_result;
    // Must be spelled as the benchmark reports them, since they are compared with the engine of
    // rows and plans and looked up in the table heading.
    QStringList m_engines;

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
        // Anything other than SQLite is named postgres, so a third engine would need its own case
        // here.
        for (Engine e : TestDb::Engines())
            m_engines << (e == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres"));
        // With no engines the loops below would have nothing to check and would pass.
        QVERIFY(!m_engines.isEmpty());
        AgencyBench::Config c = AgencyBench::Config::Small();
        c.engines = m_engines;
        // An unset host or port is passed on as an empty string, while the user falls back to
        // postgres.
        c.pgHost = qEnvironmentVariable("AGENCY_TEST_PGHOST");
        c.pgPort = qEnvironmentVariable("AGENCY_TEST_PGPORT");
        c.pgUser = qEnvironmentVariable("AGENCY_TEST_PGUSER", QStringLiteral("postgres"));
        m_result = AgencyBench::RunBenchmarks(c);
    }

    void everyEngineWasMeasured() { QCOMPARE(m_result.errors, QStringList()); }

    // A renamed measurement has to be renamed here too. A new one goes unnoticed by this test
    // until it gets a row of its own.
    void everyMeasurementHasARatio_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("hasGoal");
        QTest::newRow("house list") << "1 house list open" << true;
        QTest::newRow("client list") << "1 client list open" << true;
        QTest::newRow("broad search") << "1 broad house search, whole list loaded" << true;
        QTest::newRow("house quick") << "2 house quick search" << true;
        QTest::newRow("house code") << "2 house quick search by code" << true;
        QTest::newRow("house advanced") << "2 house advanced search" << true;
        QTest::newRow("houses for client") << "2 houses matching a client" << true;
        QTest::newRow("client quick") << "2 client quick search" << true;
        QTest::newRow("clients for house") << "2 clients matching a house" << true;
        QTest::newRow("house visit hints") << "2 house visit reminders" << true;
        QTest::newRow("deal hints") << "2 deal reminders" << true;
        QTest::newRow("client visit hints") << "2 client visit reminders" << true;
        QTest::newRow("sort text") << "3 sort by text (Code)" << true;
        QTest::newRow("sort number") << "3 sort by number (BuildArea)" << true;
        QTest::newRow("sort date") << "3 sort by date (BillTime)" << true;
        QTest::newRow("scroll") << "4 scroll house grid, model calls per page" << false;
        QTest::newRow("save new") << "5 save a new house" << true;
        QTest::newRow("save edit") << "5 edit a house" << true;
        QTest::newRow("memory") << "6 memory per loaded house row" << true;
        // The plain CSV and HTML exports have no goal. Their synced variants further down carry
        // it.
        QTest::newRow("export csv") << "8 house list to CSV" << false;
        QTest::newRow("export html") << "8 house list to HTML" << false;
        QTest::newRow("export csv, synced") << "8 house list to CSV, file synced" << true;
        QTest::newRow("export html, synced") << "8 house list to HTML, file synced" << true;
        QTest::newRow("export xlsx") << "8 house list to .xlsx" << true;
        QTest::newRow("start") << "7 start to the login dialog" << true;
        QTest::newRow("import") << "9 import houses from .xlsx" << true;
        QTest::newRow("import against the C library") << "9 import houses, against the C library" << false;
        QTest::newRow("count houses") << "10 count 房源 . 区域" << true;
        QTest::newRow("count clients") << "10 count 客户 . 类型" << true;
        QTest::newRow("log delete") << "11 log delete of all rows" << true;
        QTest::newRow("login first screen") << "12 login to the house list's first screen" << true;
        QTest::newRow("search first screen") << "12 broad search to the first screen" << true;
    }
    void everyMeasurementHasARatio()
    {
        QFETCH(QString, item);
        QFETCH(bool, hasGoal);
        for (const QString& engine : m_engines) {
            // Counted instead of stopping at the first hit, so a doubled row fails as well as a
            // missing one.
            int found = 0;
            for (const AgencyBench::Row& r : m_result.rows)
                if (r.item == item && r.engine == engine) {
                    ++found;
                    // The yardstick is what the measurement is set against, so it must be
                    // positive. The finite test also throws out NaN and infinity.
                    QVERIFY2(r.yardstick > 0 && std::isfinite(r.ratio()) && r.ratio() > 0,
                             qPrintable(engine + ": " + item));
                    QCOMPARE(r.goal > 0, hasGoal);
                }
            QVERIFY2(found == 1, qPrintable(QStringLiteral("%1: %2 rows of %3").arg(engine).arg(found).arg(item)));
        }
    }

    void exportsReportTheirPeakMemory()
    {
        int exports = 0;
        for (const AgencyBench::Row& r : m_result.rows)
            if (r.item.startsWith(QLatin1String("8 "))) {
                ++exports;
                // Wants an explicit plus sign and digits: "peak memory +12 MB" passes, "peak
                // memory 12 MB" does not.
                QVERIFY2(QRegularExpression(QStringLiteral("peak memory \\+\\d+ MB")).match(r.note).hasMatch(),
                         qPrintable(r.note));
            }
        // Five exports per engine: CSV and HTML, both again synced, and .xlsx. Two engines give
        // 10. The count also fails when no item has the prefix.
        QCOMPARE(exports, 5 * int(m_engines.size()));
    }

    void tableListsEveryRowWithItsRatios()
    {
        const QString table = AgencyBench::FormatTable(m_result);
        QStringList items;
        // An item has a row for each engine but one line in the table, so repeats are dropped.
        for (const AgencyBench::Row& r : m_result.rows)
            if (!items.contains(r.item))
                items << r.item;
        for (const QString& e : m_engines)
            QVERIFY(table.section(QLatin1Char('\n'), 0, 0).contains(e));
        for (const QString& item : items) {
            QStringList lines;
            // The first 44 characters are the name column, so this width must agree with
            // FormatTable. Comparing the whole column keeps "8 house list to CSV" from also
            // matching its "file synced" line.
            for (const QString& line : table.split(QLatin1Char('\n')))
                if (line.left(44).trimmed() == item)
                    lines << line;
            QCOMPARE(lines.size(), 1);
            // one ratio per engine, nothing in milliseconds
            auto it = QRegularExpression(QStringLiteral(" \\d+\\.\\d\\d[ !]")).globalMatch(lines[0] + ' ');
            // The blank added to the line lets a ratio at its very end match. A match uses up the
            // blank behind it, so neighbouring ratios need more than a single blank between them
            // to be counted separately.
            int n = 0;
            while (it.hasNext()) {
                it.next();
                ++n;
            }
            QCOMPARE(n, m_engines.size());
            // Looks at the whole line, so an item name containing these two letters would fail
            // too.
            QVERIFY(!lines[0].contains(QStringLiteral("ms")));
        }
    }

    void everySearchShowsItsPlan()
    {
        for (const QString& engine : m_engines) {
            QStringList planned;
            // The empty test comes first because lines[0] needs at least one line.
            for (const AgencyBench::Plan& p : m_result.plans)
                if (p.engine == engine && !p.lines.isEmpty() && !p.lines[0].startsWith(QStringLiteral("(no plan")))
                    planned << p.item;
            // The blank after the digit matters: "12 broad search to the first screen" is not in
            // this group.
            for (const AgencyBench::Row& r : m_result.rows)
                if (r.engine == engine && r.item.startsWith(QStringLiteral("2 ")))
                    QVERIFY2(planned.contains(r.item), qPrintable(engine + ": " + r.item));
        }
    }
};

// A plain main is enough here, as the class goes through the engines itself within one run.
QTEST_MAIN(TestBenchSmoke)
#include "tst_benchsmoke.moc"
