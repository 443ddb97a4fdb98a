#include "data/housevisitset.h"

THouseVisitSet::THouseVisitSet(QObject* owner)
    : TVisitSet(owner, QStringLiteral("housevisits"), QStringLiteral("HouseId"), true), HouseIdFld(OwnerIdFld)
{
}
