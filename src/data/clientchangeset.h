/*
 * Declares the clients' change log, with ClientIdFld aliasing the owner field.
 */
#pragma once
#include "data/changeset.h"

class TClientChangeSet : public TChangeSet {
    Q_OBJECT
public:
    explicit TClientChangeSet(QObject* owner = nullptr);
    TField* ClientIdFld;
};
