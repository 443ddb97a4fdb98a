#pragma once
#include "core/recordset.h"

// Which operators may log in to a shop.
class TShopRightSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TShopRightSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* ShopIdFld;
    TField* LoginIdFld;

    void OpenByShop(int shopId);
    // Replaces the shop's rights by the local rows' operators, all or nothing.
    void SaveForShop(int shopId);
};
