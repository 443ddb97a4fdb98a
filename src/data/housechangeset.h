/*
 * A change list whose owner field is also named HouseIdFld.
 */
#pragma once
#include "data/changeset.h"

class THouseChangeSet : public TChangeSet {
    Q_OBJECT
public:
    explicit THouseChangeSet(QObject* owner = nullptr);
    TField* HouseIdFld;
};
