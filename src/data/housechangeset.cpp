/*
 * Binds the shared change list to table housechanges by HouseId.
 */
#include "data/housechangeset.h"

THouseChangeSet::THouseChangeSet(QObject* owner)
    : TChangeSet(owner, QStringLiteral("housechanges"), QStringLiteral("HouseId")), HouseIdFld(OwnerIdFld)
{
}
