#include "core/sqlexpr.h"

QString SqlExpr::DaysBefore(Engine engine, const QString& dateTime, const QString& days)
{
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("(%1 - %2 * interval '1 day')").arg(dateTime, days);
    // SQLite keeps date-times as text; datetime() applies the modifier and
    // returns the stored form. A text in the days column (SQLite accepts one)
    // yields no modifier, hence null, instead of counting as 0 days.
    return QStringLiteral("datetime(%1, case when typeof(%2) in ('integer','real') then (-(%2)) || ' days' end)")
        .arg(dateTime, days);
}
