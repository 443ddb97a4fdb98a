#pragma once
#include "core/recordset.h"

// The change log of one house or client. A save writes who, when and what;
// the remark in Notes is written only by SetNotes.
class TChangeSet : public TRecordSet {
    Q_OBJECT
public:
    TField* IdFld;
    TField* OwnerIdFld;
    TField* ChangerFld;
    TField* ChangeTimeFld;
    TField* ChangeDetailsFld;
    TField* NotesFld;

    // anyStored false: the owner was stored just now, without any; nothing is read.
    int OpenByOwner(int ownerId, bool anyStored = true);
    void Save();
    void DeleteCurrent() override;
    // A new row by the logged-in operator at the server's time.
    void AddChange(int ownerId, const QString& details);
    void SetNotes(const QString& notes);

protected:
    TChangeSet(QObject* owner, const QString& table, const QString& ownerColumn);

private:
    QString m_table;
    QString m_ownerColumn;
};
