#pragma once
#include <QDate>
#include <QStringList>

#include "core/recordset.h"

// The counting queries behind the statistics window: per type (0 houses,
// 1 clients) a list of named definitions, each grouping by one column.
class TCountSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TCountSet(QObject* owner = nullptr);
    TField* ItemField;
    TField* CountField;

    // The definitions' table: Id, TypeId, AlName, SqlText (with one "%s"
    // where the extra conditions go).
    TDataSet* Definitions() const { return m_defs->DataSet(); }

    // Clears the list, then lists the names of the type's definitions in order.
    void ListItems(int typeId, QStringList& list) const;
    // Counts by the named definition; an unknown name leaves the previous
    // result. Invalid dates and a shop Id of 0 set no condition. To is
    // midnight at the start of that day.
    void Count(int typeId, const QString& alName, const QDate& from, const QDate& to, int shopId);

private:
    TQxClientDataSet* m_defs;
};
