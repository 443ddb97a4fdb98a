// The report benchmark at a smoke size: every figure is measured against its
// yardstick and the table lists them. Times are never checked.
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

#include "bench/reportbench.h"
#include "core/localzone.h"
#include "reports/engine/reportdata.h"
#include "reports/engine/reportformat.h"
#include "reports/engine/reportlayout.h"

// Runs the benchmark once over a made-up table of 300 houses and the house list template, then
// lays out the same table and template bytes itself. Both paths get identical input, so their page
// counts must agree. Garbage template bytes must end in an error text.
class TestReportBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFigureIsMeasured()
    {
        TReportTable houses({"Code", "District", "HouseName", "Address", "Room", "Hall", "Bath", "BuildArea", "Floor",
                             "FloorCount", "DealType", "Fund", "RentFund", "State", "Broker", "BillTime"});
        // Codes are padded to five digits, so they run from FY00000 to FY00299; all other cells
        // are the same in every row.
        for (int i = 0; i < 300; ++i)
            houses.AddRow({QStringLiteral("FY%1").arg(i, 5, 10, QLatin1Char('0')), "锦江区", "锦华苑", "锦华路一段66号",
                           3, 2, 1, 108.5, 8, 18, "出售", 158.0, 0.0, "正常", "zhangwei",
                           QDateTime(QDate(2026, 1, 8), QTime())});
        QFile tpl(QStringLiteral(AGENCY_SOURCE_DIR "/resources/reports/houselist.arpt"));
        QVERIFY(tpl.open(QIODevice::ReadOnly));
        const QByteArray bytes = tpl.readAll();
        ReportBench::Config c;
        c.rounds = 1;
        const ReportBench::Result r = ReportBench::Run(houses, bytes, c);
        QCOMPARE(r.error, QString());
        TReportTemplate t;
        QVERIFY(ReportFormat::Read(bytes, &t));
        TReportLayout layout(t, {{"d0", &houses}});
        layout.Run();
        QCOMPARE(r.pages, layout.Document().PageCount());
        // The number of figures is fixed here, so a figure added to the benchmark has to be
        // counted here too.
        QCOMPARE(r.rows.size(), 4);
        for (const ReportBench::Row& row : r.rows) {
            QVERIFY2(row.value > 0 && row.yardstick > 0, qPrintable(row.item));
            QVERIFY(ReportBench::FormatTable(r, 300).contains(row.item));
        }
        QVERIFY(!ReportBench::Run(houses, QByteArray("garbage"), c).error.isEmpty());
    }
};

// Written out because QTEST_MAIN leaves no place for Pin before the application object exists.
int main(int argc, char** argv)
{
    LocalZone::Pin();
    QGuiApplication app(argc, argv);
    TestReportBench t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_reportbench.moc"
