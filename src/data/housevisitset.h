#pragma once
#include "data/visitset.h"

// Follow-ups of a house, newest first.
class THouseVisitSet : public TVisitSet {
    Q_OBJECT
public:
    explicit THouseVisitSet(QObject* owner = nullptr);
    TField* HouseIdFld;
};
