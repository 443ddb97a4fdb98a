/*
 * Binds the follow-ups to clientvisits by ClientId, aliased as ClientIdFld.
 */
#include "data/clientvisitset.h"

TClientVisitSet::TClientVisitSet(QObject* owner)
    : TVisitSet(owner, QStringLiteral("clientvisits"), QStringLiteral("ClientId"), false), ClientIdFld(OwnerIdFld)
{
}
