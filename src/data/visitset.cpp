/*
 * Reads and edits the visits stored for one owner row, in a table and owner column the constructor
 * is given. The constructor defines the fields, OpenByOwner loads the rows, and Save and
 * DeleteCurrent act on the current one. Both run their SQL inside JournaledWrite.
 */
#include "data/visitset.h"

#include "data/changejournal.h"

TVisitSet::TVisitSet(QObject* owner, const QString& table, const QString& ownerColumn, bool newestFirst)
    : TRecordSet(owner), m_table(table), m_ownerColumn(ownerColumn), m_newestFirst(newestFirst)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, false, "Id");
    OwnerIdFld = AddField(K::Integer, ownerColumn, -1, false, ownerColumn);
    VizDateFld = AddField(K::DateTime, "VizDate", -1, true, "日期");
    VizTypeFld = AddField(K::WideString, "VizType", 10, true, "跟进方式");
    HandmanFld = AddField(K::WideString, "Handman", 20, true, "跟进人");
    DetailFld = AddField(K::Memo, "Details", -1, false, "详情描述");
    HintDateFld = AddField(K::DateTime, "HintDate", -1, false, "提醒日期");
    HintDaysFld = AddField(K::Integer, "HintDays", -1, false, "提前日数");
    BillmanFld = AddField(K::WideString, "Billman", 20, true, "登记人");
}

int TVisitSet::OpenByOwner(int ownerId, bool anyStored)
{
    // The owner column names the parameter as well: HouseId gives "where HouseId=:HouseId", so the
    // key bound below has to be the same m_ownerColumn.
    QString sql = QStringLiteral("select * from %1 where %2=:%2").arg(m_table, m_ownerColumn);
    if (m_newestFirst)
        sql += QStringLiteral(" order by Id desc");
    return OpenOrEmpty(sql, {{m_ownerColumn, ownerId}}, anyStored);
}

void TVisitSet::Save()
{
    JournaledWrite(m_table, IdFld, false, {}, [this] {
        SaveRow(m_table,
                {OwnerIdFld, VizDateFld, VizTypeFld, HandmanFld, DetailFld, HintDateFld, HintDaysFld, BillmanFld},
                IdFld);
    });
}

void TVisitSet::DeleteCurrent()
{
    // With no open set or no current row there is no Id to delete by, so the call does nothing.
    if (m_ds->Active() && !m_ds->IsEmpty())
        JournaledWrite(m_table, IdFld, true, {}, [this] { DeleteRow(m_table, IdFld); });
}
