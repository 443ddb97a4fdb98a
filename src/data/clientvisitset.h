#pragma once
#include "data/visitset.h"

// Follow-ups of a client, in table order.
class TClientVisitSet : public TVisitSet {
    Q_OBJECT
public:
    explicit TClientVisitSet(QObject* owner = nullptr);
    TField* ClientIdFld;
};
