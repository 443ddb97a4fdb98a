// Replays the fuzz seeds and a bounded set of deterministic mutations of
// them through every fuzz target, so parser regressions show in every run.
#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

#include "targets.h"

// Feeds stored seed files to the fuzz entry points as an ordinary Qt test. Each data row names a
// corpus folder; replay() looks up the function for that name, passes it the folder's files
// unchanged, then passes 2000 altered copies per file. A return value other than 0 ends the row at
// once, and a crash ends the run.
class TestFuzzCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("ini") << "ini";
        QTest::newRow("connstr") << "connstr";
        QTest::newRow("sql") << "sql";
        QTest::newRow("rule") << "rule";
        QTest::newRow("money") << "money";
        QTest::newRow("photo") << "photo";
        QTest::newRow("gridstyle") << "gridstyle";
        QTest::newRow("docname") << "docname";
        QTest::newRow("imlist") << "imlist";
        QTest::newRow("report") << "report";
        QTest::newRow("upgrade") << "upgrade";
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("csv") << "csv";
    }
    void replay()
    {
        QFETCH(QString, folder);
        using Fn = int (*)(const uint8_t*, size_t);
        // The keys must match the row names in replay_data(). A name without an entry makes
        // value() return a null pointer, which the next check reports before anything is called
        // through it.
        const QHash<QString, Fn> targets{{"ini", FuzzTargets::IniFile},
                                         {"connstr", FuzzTargets::ConnectionString},
                                         {"sql", FuzzTargets::SqlScript},
                                         {"rule", FuzzTargets::NumberingRule},
                                         {"money", FuzzTargets::MoneyText},
                                         {"photo", FuzzTargets::Photo},
                                         {"gridstyle", FuzzTargets::GridStyle},
                                         {"docname", FuzzTargets::DocumentName},
                                         {"imlist", FuzzTargets::InputMethodList},
                                         {"report", FuzzTargets::ReportTemplate},
                                         {"upgrade", FuzzTargets::UpgradeScript},
                                         {"xls", FuzzTargets::XlsWorkbook},
                                         {"xlsx", FuzzTargets::XlsxWorkbook},
                                         {"csv", FuzzTargets::CsvText}};
        const Fn fn = targets.value(folder);
        QVERIFY(fn);
        const QDir dir(QStringLiteral(AGENCY_FUZZ_CORPUS) + "/" + folder);
        const QStringList files = dir.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        // The fixed seed makes a failure repeatable. The generator runs on across the files of a
        // row, so adding a seed file or changing its length alters the mutations of the files
        // after it.
        QRandomGenerator rng(20261230);
        int runs = 0;
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray seed = f.readAll();
            QCOMPARE(fn(reinterpret_cast<const uint8_t*>(seed.constData()), size_t(seed.size())), 0);
            for (int i = 0; i < 2000; ++i) {
                QByteArray m = seed;
                const int edits = 1 + int(rng.bounded(8));
                for (int e = 0; e < edits; ++e) {
                    // An empty buffer has no index to draw, so position 0 is used. Otherwise pos
                    // is below the size, so an insertion lands before an existing byte and is not
                    // appended.
                    const int pos = m.isEmpty() ? 0 : int(rng.bounded(m.size()));
                    switch (rng.bounded(3)) {
                    case 0:
                        if (!m.isEmpty())
                            m[pos] = char(rng.bounded(256));
                        break;
                    case 1:
                        m.insert(pos, char(rng.bounded(256)));
                        break;
                    default:
                        // Removing from an empty array does nothing, so this branch needs no
                        // check, unlike the overwrite, which indexes.
                        m.remove(pos, 1);
                    }
                }
                QCOMPARE(fn(reinterpret_cast<const uint8_t*>(m.constData()), size_t(m.size())), 0);
                ++runs;
            }
        }
        QVERIFY(runs >= 2000);
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
