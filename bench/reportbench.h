#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TReportTable;

// The report benchmark: laying out a template over a large list and
// exporting it to PDF, each as a ratio against drawing the same strings
// with QPainter::drawText on the same page grid, in the same run. Links
// the report engine and Qt Gui only.
namespace ReportBench {
struct Config {
    int rounds = 3;  // timed runs of each figure, measurement and yardstick in turns; the best counts
    bool pdf = true;
    std::function<void(const QString&)> log;
};

struct Row {
    QString item;
    QString against;
    double value = 0;
    double yardstick = 0;
    double goal = 0;  // largest ratio that meets it; 0: none
    QString note;
    double ratio() const { return yardstick > 0 ? value / yardstick : 0; }
    bool met() const { return goal <= 0 || ratio() <= goal; }
};

struct Result {
    QList<Row> rows;
    int pages = 0;
    QString error;
};

// d0 is the house list; the template is a stored one (the delivered house list).
Result Run(const TReportTable& houses, const QByteArray& templateBytes, const Config& config);
QString FormatTable(const Result& result, int houses);
}  // namespace ReportBench
