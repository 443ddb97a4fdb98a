#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/perdatabase.h"

// The new rows of many saves in one transaction (a workbook import) whose
// keys come from a locked key block, so that no insert can clash on its
// key: while a batch lives, TRecordSet::SaveRow gathers them and they go a
// hundred rows to a statement (on SQLite each row's own insert, prepared
// once). Flush before anything reads the rows back
// (a code counted on from the stored ones, an update of a row just
// inserted) and before the commit; what a batch destroyed unflushed holds
// is dropped with its transaction.
class TInsertBatch : public TPerDatabase<TInsertBatch> {
public:
    explicit TInsertBatch(TDatabase& db) : TPerDatabase(db) {}

    // One row of table: columns as the statement names them (the key
    // first), single the insert of this row alone with its parameters named
    // as the columns, values in the columns' order. Another table or column
    // list writes what was gathered first.
    void Add(const QString& table, const QStringList& columns, const QString& single, QVariantList&& values);
    // Writes everything gathered. A statement that fails is undone and its
    // rows are inserted one by one, so the error is that of the first row
    // that fails, as a save of that row alone gives it.
    void Flush();

private:
    QString m_table;
    QStringList m_columns;
    QString m_single;
    // The rows' values one after the other, as the statements take them.
    QVariantList m_values;
    size_t m_rows = 0;
};
