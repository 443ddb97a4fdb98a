/*
 * Keeps a small in-memory table of named counting queries and runs one on request. The constructor
 * writes a row for each definition, with SQL that still holds a %s for further conditions.
 * ListItems reads the names of one type from that table; Count finds its row by type and name,
 * fills in the conditions and loads the groups into ItemField and CountField.
 */
#include "data/countset.h"

#include "core/utils.h"

TCountSet::TCountSet(QObject* owner) : TRecordSet(owner), m_defs(new TQxClientDataSet(this))
{
    ItemField = AddField(TFieldKind::WideString, "Itm", 50, true, "项目");
    CountField = AddField(TFieldKind::Integer, "Cnt", -1, true, "数量");

    TDataSet* d = m_defs->DataSet();
    d->Close();
    TField* id = d->AddField(TFieldKind::Integer, "Id");
    TField* type = d->AddField(TFieldKind::Integer, "TypeId");
    TField* name = d->AddField(TFieldKind::WideString, "AlName", 20);
    TField* sql = d->AddField(TFieldKind::Memo, "SqlText");
    d->Open();
    struct Def {
        int type;
        const char* name;
        const char* table;
        const char* column;
    };
    // The order here sets the Ids and the order of ListItems. A name may occur under both types,
    // as 来源 does, so a definition is found only by type and name together; within one type each
    // name must stay unique.
    static const Def defs[] = {
        {0, "租售", "house", "DealType"},  {0, "状态", "house", "State"},    {0, "区域", "house", "District"},
        {0, "来源", "house", "ComeFrom"},  {0, "用途", "house", "Purpose"},  {0, "物业类别", "house", "HouseType"},
        {0, "登记人", "house", "Addor"},   {0, "经纪人", "house", "Broker"}, {1, "来源", "client", "ComeFrom"},
        {1, "状态", "client", "State"},    {1, "登记人", "client", "Addor"}, {1, "经纪人", "client", "Broker"},
        {1, "类型", "client", "DealType"},
    };
    int n = 0;
    for (const Def& def : defs) {
        d->Append();
        id->SetValue(++n);
        type->SetValue(def.type);
        name->SetValue(QString::fromUtf8(def.name));
        // Null and empty text are one group: one slice with an empty label.
        sql->SetValue(QStringLiteral("SELECT coalesce(%1,'') AS Itm, Count(*) AS Cnt FROM %2 where abs(IsRecycle)=0 %s "
                                     "GROUP BY coalesce(%1,'')")
                          .arg(QLatin1String(def.column), QLatin1String(def.table)));
        d->Post();
    }
    d->First();
}

void TCountSet::ListItems(int typeId, QStringList& list) const
{
    list.clear();
    TDataSet* d = Definitions();
    TField* type = d->FieldByName(QStringLiteral("TypeId"));
    TField* name = d->FieldByName(QStringLiteral("AlName"));
    for (int r = 0; r < d->RecordCount(); ++r)
        if (VarToInt(type->ValueAt(r)) == typeId)
            list << VarToStr(name->ValueAt(r));
}

void TCountSet::Count(int typeId, const QString& alName, const QDate& from, const QDate& to, int shopId)
{
    // Only an integer and date literals enter the statement, never user text.
    QString cond;
    // Each condition begins with "and" and ends with a space, so any selection of them can follow
    // the fixed where clause and one another.
    if (shopId > 0)
        cond += QStringLiteral("and ShopId=") + QString::number(shopId) + QLatin1Char(' ');
    if (from.isValid())
        cond += QStringLiteral("and AddTime>=") + Database().DateLiteral(from) + QLatin1Char(' ');
    if (to.isValid())
        cond += QStringLiteral("and AddTime<=") + Database().DateLiteral(to) + QLatin1Char(' ');

    TDataSet* d = Definitions();
    TField* type = d->FieldByName(QStringLiteral("TypeId"));
    TField* name = d->FieldByName(QStringLiteral("AlName"));
    TField* sql = d->FieldByName(QStringLiteral("SqlText"));
    for (int r = 0; r < d->RecordCount(); ++r) {
        if (VarToInt(type->ValueAt(r)) != typeId || VarToStr(name->ValueAt(r)) != alName)
            continue;
        ItemField->SetDisplayLabel(alName);
        // The %s is still in the text because arg() replaces only numbered places. Shop 3 alone
        // turns it into "and ShopId=3 "; with no condition it vanishes and every row outside the
        // recycle box is counted.
        Query(VarToStr(sql->ValueAt(r)).replace(QStringLiteral("%s"), cond));
        return;
    }
}
