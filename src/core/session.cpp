/*
 * Holds the current login in two file-level variables; Clear puts back the logged-out state, an
 * empty id and shop 0.
 */
#include "core/session.h"

namespace {
QString g_loginId;
int g_shopId = 0;
}  // namespace

QString Session::LoginId()
{
    return g_loginId;
}

int Session::ShopId()
{
    return g_shopId;
}

void Session::Set(const QString& loginId, int shopId)
{
    g_loginId = loginId;
    g_shopId = shopId;
}

void Session::Clear()
{
    g_loginId.clear();
    g_shopId = 0;
}
