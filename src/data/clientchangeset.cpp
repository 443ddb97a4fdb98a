/*
 * Binds the change log to the clientchanges table by ClientId.
 */
#include "data/clientchangeset.h"

TClientChangeSet::TClientChangeSet(QObject* owner)
    : TChangeSet(owner, QStringLiteral("clientchanges"), QStringLiteral("ClientId")), ClientIdFld(OwnerIdFld)
{
}
