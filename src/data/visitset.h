#pragma once
#include "core/recordset.h"

// Follow-up visits of one house or client; the two tables differ only in
// their owner column.
class TVisitSet : public TRecordSet {
    Q_OBJECT
public:
    TField* IdFld;
    TField* OwnerIdFld;
    TField* VizDateFld;
    TField* VizTypeFld;
    TField* HandmanFld;
    TField* DetailFld;
    TField* HintDateFld;
    TField* HintDaysFld;
    TField* BillmanFld;

    // anyStored false: the owner was stored just now, without any; nothing is read.
    int OpenByOwner(int ownerId, bool anyStored = true);
    void Save();
    // Deletes the current visit in the database, then locally.
    void DeleteCurrent() override;

protected:
    TVisitSet(QObject* owner, const QString& table, const QString& ownerColumn, bool newestFirst);

private:
    QString m_table;
    QString m_ownerColumn;
    bool m_newestFirst;
};
