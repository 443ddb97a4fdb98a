#pragma once
#include <QString>
#include <QStringList>

#include "core/sqldialect.h"

class TDatabase;

// Creates the tables and loads the delivered data. The scripts are written
// once in the program's own neutral form and translated here per engine.
namespace Schema {
// The statements of a script, split at ';' outside literals; newlines inside
// literals become CR LF (lists keep one choice per line in Windows form).
QStringList SplitScript(const QString& script);
// Translates the column type tokens and defaults of the schema script.
QString TranslateDdl(const QString& statement, Engine engine);

QString SchemaScript();
QString DataScript();

// The tables that the schema script creates, in its order.
QStringList TableNames();
// The tables of the schema that the database lacks, those that opening adds
// left out: empty for a database of this system (a restored backup is checked
// with it before it is used).
QStringList MissingTables(TDatabase& db);
// What a connected database is: one of this system, one without any table,
// or anything else (another program's, or one missing some of the tables).
enum class Kind { Ours, Empty, Foreign };
// Tables that opening adds to a database made before them (the telephone
// index): a database lacking only these is still one of ours.
QStringList TablesAddedOnOpen();
Kind Recognise(TDatabase& db);

// The report templates delivered with a new database (resources/reports).
void LoadDeliveredTemplates(TDatabase& db);

// Creates every table and index, then (when asked) the delivered data, in
// one transaction: a failure leaves nothing behind.
void Create(TDatabase& db, bool withDeliveredData);

// A new local database file with everything in it. It is built beside the
// target and moved into place only when complete.
bool CreateLocalDatabase(const QString& file, QString* error);
}  // namespace Schema
