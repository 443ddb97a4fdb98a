#pragma once
#include <QString>

#include "core/sqldialect.h"

// Expressions that the engines spell differently and the rewriter does not
// cover. Arguments are the program's own column expressions, never user text.
namespace SqlExpr {
// The date-time expression moved back by a whole number of days, comparable
// with getdate() and with stored date-times. Null when either side is null
// or the days are not a number.
QString DaysBefore(Engine engine, const QString& dateTime, const QString& days);
}  // namespace SqlExpr
