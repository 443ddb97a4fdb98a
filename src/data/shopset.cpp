/*
 * Maintains the table of branch shops and supplies shop names and login rights to other code. Name
 * lookup fields made by TShopIdFld::Create read the one shared list, so they depend on that list
 * being loaded. ShopNameOf and HasShopRight query the database instead and work without it.
 */
#include "data/shopset.h"

#include "core/utils.h"

TShopSet::TShopSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, true, "Id");
    ShopNameFld = AddField(TFieldKind::WideString, "ShopName", 30, true, "分店名称");
    ManagerFld = AddField(TFieldKind::WideString, "Manager", 20, true, "负责人");
    TelFld = AddField(TFieldKind::WideString, "Tel", 50, true, "联系电话");
    FaxFld = AddField(TFieldKind::WideString, "Fax", 30, true, "传真号码");
    AddressFld = AddField(TFieldKind::WideString, "Address", 50, true, "地址");
    ZipFld = AddField(TFieldKind::WideString, "Zip", 6, true, "邮编");
    ProfileFld = AddField(TFieldKind::Memo, "Profile", -1, false, "备注");
}

void TShopSet::OpenAll()
{
    Query(QStringLiteral("select * from shops"));
}

void TShopSet::Save()
{
    SaveRow(QStringLiteral("shops"), {IdFld, ShopNameFld, ManagerFld, TelFld, FaxFld, AddressFld, ZipFld, ProfileFld},
            IdFld);
}

void TShopSet::DeleteShop()
{
    DeleteRow(QStringLiteral("shops"), IdFld);
}

TShopSet& SharedShopSet()
{
    // Created on the first call and never destroyed, so the lookup fields that point to its data
    // set cannot outlive it, even while the program shuts down.
    static TShopSet* set = new TShopSet();
    return *set;
}

QString ShopNameOf(int id)
{
    return VarToStr(Database().SelectValue(QStringLiteral("select ShopName from shops where Id=:Id"), {{"Id", id}}));
}

bool HasShopRight(const QString& loginId, int shopId)
{
    // A matching row is the right itself; its column values are not looked at.
    return Database()
        .SelectValue(QStringLiteral("select * from shopsright where LoginId=:LoginId and ShopId=:ShopId"),
                     {{"LoginId", loginId}, {"ShopId", shopId}})
        .isValid();
}

TShopIdFld::TShopIdFld() : TField(TFieldKind::Integer, QStringLiteral("ShopId"), -1, true, QStringLiteral("分店ID"))
{
    keepStoredText();
}

TShopIdFld* TShopIdFld::Create(TDataSet* ds, TLookupField** shopNameFld)
{
    // Added first because the lookup field takes it as its key: a row with ShopId 3 shows the
    // ShopName of the shared row whose Id is 3.
    auto* id = ds->AddFieldT<TShopIdFld>();
    auto* name = ds->AddFieldT<TLookupField>(QStringLiteral("ShopName"), 30, true, QStringLiteral("<分店>"), id,
                                             SharedShopSet().DataSet(), QStringLiteral("Id"),
                                             QStringLiteral("ShopName"));
    // Both read only the row and the shop list, which an export does not
    // change: it may make their texts off the interface thread.
    id->SetThreadSafeText(true);
    name->SetThreadSafeText(true);
    // Callers that do not need the name field may pass null; the field is added either way.
    if (shopNameFld)
        *shopNameFld = name;
    return id;
}
