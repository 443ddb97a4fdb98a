#pragma once
#include <QString>
#include <QVariant>

#include "reports/engine/reporttemplate.h"

// How a printed value becomes text.
namespace ValueFormat {
// Without a format: numbers without trailing zeros, dates as yyyy-MM-dd
// (with the time unless it is midnight), booleans as 是/否, pictures as
// nothing. A number format is a pattern of 0 # , . with optional literal
// text around it (",0.00", "#.00", "0.0万元"); a date format uses yyyy mm dd
// hh nn ss (or Qt's own letters). A value the format does not fit is shown
// as without one.
QString Text(const QVariant& value, TFormatKind kind = TFormatKind::None, const QString& pattern = {});
// A number held by the value (numbers and texts that read as one).
bool ToNumber(const QVariant& value, double* out);
// The Qt pattern of a date format.
QString QtDatePattern(const QString& pattern);
}  // namespace ValueFormat
