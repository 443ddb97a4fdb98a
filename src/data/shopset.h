#pragma once
#include "core/recordset.h"

// Branch shops.
class TShopSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TShopSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* ShopNameFld;
    TField* ManagerFld;
    TField* TelFld;
    TField* FaxFld;
    TField* AddressFld;
    TField* ZipFld;
    TField* ProfileFld;

    void OpenAll();
    void Save();
    void DeleteShop();
};

// The shop set every shop-name lookup and shop picker reads; opened with all
// shops at start.
TShopSet& SharedShopSet();

// ShopName of the shop, empty when absent.
QString ShopNameOf(int id);
// Whether the operator may log in to the shop.
bool HasShopRight(const QString& loginId, int shopId);

// The integer field "ShopId" (label "分店ID") of houses and clients. It adds
// its companion lookup field "ShopName" (label "<分店>") into the shared shop set.
class TShopIdFld : public TField {
public:
    TShopIdFld();
    // Declares both fields on the data set; returns the ShopId field.
    static TShopIdFld* Create(TDataSet* ds, TLookupField** shopNameFld);
};
