#pragma once
#include <QByteArray>
#include <QString>

#include "reports/engine/reporttemplate.h"

// The stored form of a report template (the report.Fr3File blob and .arpt
// files): a first line "agency-report-template <version>" and then one UTF-8
// JSON object. resources/reports/FORMAT.md describes every key. Version 1 is
// the only one so far.
//
// This is the one reader of the format: the database, the designer's file
// hooks, the delivered templates and the fuzz target all go through it.
namespace ReportFormat {
inline constexpr int Version = 1;
inline const QByteArray Magic = QByteArrayLiteral("agency-report-template");
inline const QString DamagedMessage = QStringLiteral("报表模板已损坏,无法读取.");

// Empty bytes give an empty template and true. Anything that is not a whole,
// valid template of a known version gives an empty template, false and
// DamagedMessage; nothing in the input can make it fail otherwise.
bool Read(const QByteArray& bytes, TReportTemplate* report, QString* error = nullptr);
// Writes every value that differs from its default; Read gives it back equal.
QByteArray Write(const TReportTemplate& report);
}  // namespace ReportFormat
