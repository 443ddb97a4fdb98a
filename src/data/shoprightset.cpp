/*
 * Loads and replaces the list of operators allowed into one shop, stored as rows of shopsright.
 * Saving deletes the shop's rows and inserts one for each local row, so the stored keys change
 * each time.
 */
#include "data/shoprightset.h"

TShopRightSet::TShopRightSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, false, "Id");
    ShopIdFld = AddField(TFieldKind::Integer, "ShopId", -1, true, "ShopId");
    LoginIdFld = AddField(TFieldKind::WideString, "LoginId", 50, true, "登陆名");
}

void TShopRightSet::OpenByShop(int shopId)
{
    Query(QStringLiteral("select * from shopsright where ShopId=:ShopId"), {{QStringLiteral("ShopId"), shopId}});
}

void TShopRightSet::SaveForShop(int shopId)
{
    TTransaction trans;
    Database().Execute(QStringLiteral("delete from shopsright where ShopId=:ShopId"),
                       {{QStringLiteral("ShopId"), shopId}});
    // With a closed set the loop does nothing, yet the delete above still counts, leaving the shop
    // without operators. ShopId comes from the argument, not from the local row.
    for (int r = 0; m_ds->Active() && r < m_ds->RecordCount(); ++r) {
        InsertWithNextKey(QStringLiteral("shopsright"), QStringLiteral("Id"),
                          QStringLiteral("insert into shopsright(Id, ShopId, LoginId)values(:Id, :ShopId, :LoginId)"),
                          {{QStringLiteral("ShopId"), shopId}, {QStringLiteral("LoginId"), LoginIdFld->ValueAt(r)}});
    }
    trans.commit();
}
