/*
 * Keeps a change log for one owner row, in the table and under the owner column that a derived
 * class passes in. OpenByOwner loads one owner's entries, highest Id first; AddChange appends an
 * entry and stores it through Save. Remarks take a separate path: SetNotes updates that one column
 * in the stored row.
 */
#include "data/changeset.h"

#include "core/session.h"

TChangeSet::TChangeSet(QObject* owner, const QString& table, const QString& ownerColumn)
    : TRecordSet(owner), m_table(table), m_ownerColumn(ownerColumn)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, false, "Id");
    OwnerIdFld = AddField(K::Integer, ownerColumn, -1, false, ownerColumn);
    ChangerFld = AddField(K::WideString, "Changer", 30, true, "修改人");
    ChangeTimeFld = AddField(K::DateTime, "ChangeTime", -1, true, "修改时间");
    ChangeDetailsFld = AddField(K::Memo, "ChangeDetails", -1, true, "修改内容");
    NotesFld = AddField(K::Memo, "Notes", -1, true, "备注");
}

int TChangeSet::OpenByOwner(int ownerId, bool anyStored)
{
    // The owner column fills both places of %2, so the parameter bears its name: for ClientId the
    // text reads "where ClientId=:ClientId".
    return OpenOrEmpty(QStringLiteral("select * from %1 where %2=:%2 order by Id desc").arg(m_table, m_ownerColumn),
                       {{m_ownerColumn, ownerId}}, anyStored);
}

void TChangeSet::Save()
{
    SaveRow(m_table, {OwnerIdFld, ChangerFld, ChangeTimeFld, ChangeDetailsFld}, IdFld);
}

void TChangeSet::DeleteCurrent()
{
    DeleteRow(m_table, IdFld);
}

void TChangeSet::AddChange(int ownerId, const QString& details)
{
    // Fetched before Append, so that a failure here leaves no half-filled row in the set.
    const QDateTime now = Database().ServerNow();
    if (!m_ds->Active())
        m_ds->Open();
    m_ds->Append();
    OwnerIdFld->SetValue(ownerId);
    ChangerFld->SetValue(Session::LoginId());
    ChangeTimeFld->SetValue(now);
    ChangeDetailsFld->SetValue(details);
    Save();
}

void TChangeSet::SetNotes(const QString& notes)
{
    UpdateCurrent(NotesFld, notes, QStringLiteral("update %1 set Notes=:Notes where Id=:Id").arg(m_table),
                  {{"Notes", notes}, {"Id", IdFld->AsInteger()}});
}
