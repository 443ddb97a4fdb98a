#pragma once
#include "core/recordset.h"

// Deals (signed contracts) of a house.
class THouseDealSet : public TRecordSet {
    Q_OBJECT
public:
    explicit THouseDealSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* HouseIdFld;
    TField* DealTypeFld;
    TField* ClientNameFld;
    TField* ClientTelFld;
    TField* ClientNoteFld;
    TField* SignDateFld;
    TField* ContentFld;
    TField* HintDateFld;
    TField* HintDaysFld;
    TField* HandmanFld;
    TField* BillmanFld;

    // anyStored false: the owner was stored just now, without any; nothing is read.
    int OpenByOwner(int houseId, bool anyStored = true);
    void Save();
    // Deletes the current deal in the database, then locally.
    void DeleteCurrent() override;
};
