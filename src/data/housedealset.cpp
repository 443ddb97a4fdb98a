/*
 * Holds the deals of one house from table deals. OpenByOwner loads them, and Save and
 * DeleteCurrent work on the current one. Both pass their database work as a function to
 * JournaledWrite, with the table, the key field and a flag that is true for a delete.
 */
#include "data/housedealset.h"

#include "data/changejournal.h"

THouseDealSet::THouseDealSet(QObject* owner) : TRecordSet(owner)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, false, "Id");
    HouseIdFld = AddField(K::Integer, "HouseId", -1, false, "HouseId");
    DealTypeFld = AddField(K::WideString, "DealType", 10, true, "类别");
    ClientNameFld = AddField(K::WideString, "ClientName", 50, true, "客户名称");
    ClientTelFld = AddField(K::WideString, "ClientTel", 50, true, "联系电话");
    ClientNoteFld = AddField(K::WideString, "ClientNote", 250, true, "客户备注");
    SignDateFld = AddField(K::DateTime, "SignDate", -1, true, "签约日期");
    ContentFld = AddField(K::Memo, "Content", -1, true, "备注");
    HintDateFld = AddField(K::DateTime, "HintDate", -1, true, "提醒日期");
    HintDaysFld = AddField(K::Integer, "HintDays", -1, true, "提醒日数");
    HandmanFld = AddField(K::WideString, "Handman", 20, true, "经办人");
    BillmanFld = AddField(K::WideString, "Billman", 20, true, "录入人");
}

int THouseDealSet::OpenByOwner(int houseId, bool anyStored)
{
    return OpenOrEmpty(QStringLiteral("select * from deals where HouseId=:HouseId"), {{"HouseId", houseId}}, anyStored);
}

void THouseDealSet::Save()
{
    JournaledWrite(QStringLiteral("deals"), IdFld, false, {}, [this] {
        // Only the fields listed here are handed over for writing, so a new column has to be added
        // to this list as well as to the constructor. The key is passed separately.
        SaveRow(QStringLiteral("deals"),
                {HouseIdFld, DealTypeFld, SignDateFld, ClientNameFld, ClientTelFld, ClientNoteFld, ContentFld,
                 HintDateFld, HintDaysFld, HandmanFld, BillmanFld},
                IdFld);
    });
}

void THouseDealSet::DeleteCurrent()
{
    // A closed or empty set has no current deal, so nothing is deleted or journaled.
    if (m_ds->Active() && !m_ds->IsEmpty())
        JournaledWrite(QStringLiteral("deals"), IdFld, true, {}, [this] { DeleteRow(QStringLiteral("deals"), IdFld); });
}
