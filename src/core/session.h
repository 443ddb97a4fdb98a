#pragma once
#include <QString>

// Who is logged in, and to which shop. The login sets it; record sets read
// it (the operation log, announcement visibility, watch lists) without
// depending on the operator classes above them.
namespace Session {
QString LoginId();
int ShopId();
void Set(const QString& loginId, int shopId);
void Clear();
inline bool IsSystemUser()
{
    return LoginId() == QLatin1String("sa");
}
}  // namespace Session
