#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;

// A list handed to a report. Its cells print as the list shows them (a
// field's show filter masks a confidential value); mask names further
// columns that print masked in a row.
struct TReportSource {
    using MaskFn = std::function<QStringList(int row)>;
    TReportSource(const TDataSet* set = nullptr, MaskFn masked = {}) : dataSet(set), mask(std::move(masked)) {}
    const TDataSet* dataSet;
    MaskFn mask;
};
using TReportSources = QList<TReportSource>;

// Variables a caller adds to a report job (after the company and operator).
using TReportVariables = QList<QPair<QString, QString>>;

// The groups of stored templates.
namespace ReportGroup {
inline constexpr int None = -1;    // no list is shown: no templates
inline constexpr int Houses = 0;   // d0 houses, d1 pictures, d2 visits, d3 deals, d4 change log
inline constexpr int Clients = 2;  // d0 clients, d1 visits, d2 change log
inline constexpr int Events = 5;   // d0 the operation log; variables EventDate1 and LoginId
}  // namespace ReportGroup
