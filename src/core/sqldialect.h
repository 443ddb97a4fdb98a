#pragma once
#include <QString>
#include <QStringList>

enum class Engine { SQLite, PostgreSQL };

// The one place where statements written in the program's form (bracketed
// names, "select top N", like, getdate()) become the active engine's SQL.
namespace SqlDialect {
QString Rewrite(const QString& sql, Engine engine);

// Turns ":Name" placeholders (outside literals) into '?' and lists the
// names in order of appearance; a name may appear more than once.
QString Positional(const QString& sql, QStringList* names);

// Escapes %, _ and the escape character itself for "like ... escape '\'".
QString EscapeLike(const QString& text);
// "%text%" with the wildcards of the text escaped.
QString ContainsPattern(const QString& text);
}  // namespace SqlDialect
