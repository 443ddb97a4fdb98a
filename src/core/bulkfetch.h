#pragma once
#include <QString>
#include <memory>

#include "core/database.h"

class TDataSet;
class TDataSetLoad;

// Bulk list loads through the engine's own C interface (the sqlite3
// statement API on the driver's handle; libpq in single-row mode), which
// fill the column store without QtSql's per-row and
// per-value overhead.
// The values and their types are the ones the QtSql path stores.
namespace BulkFetch {
// Runs the row-returning statement into a data set with declared fields.
// False when this statement or connection cannot go this way; the data set
// is then closed and the caller loads through QtSql, which also reports
// any error of the statement.
bool Load(TDatabase& db, const QString& sql, const TDBParameters& params, TDataSet* ds);
// The same, but only the first rows are read now and shown; the rest, if
// any, is left in *rest for the data set to read on between events (on
// PostgreSQL through a connection of its own, outside a transaction).
bool Start(TDatabase& db, const QString& sql, const TDBParameters& params, TDataSet* ds, int firstRows,
           std::unique_ptr<TDataSetLoad>* rest);
// On by default; off makes every load go through QtSql.
bool Enabled();
void SetEnabled(bool on);
}  // namespace BulkFetch
