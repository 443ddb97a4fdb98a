#pragma once
#include "core/recordset.h"

// Every row of table link, in Id order.
class TLinkSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TLinkSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* GroupIdFld;
    TField* TitleFld;
    TField* lpFileFld;
    TField* lpParametersFld;
    TField* NoteFld;

    void OpenAll();
};
