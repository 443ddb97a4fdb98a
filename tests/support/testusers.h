#pragma once
#include <QString>

namespace TestUsers {
// Makes loginId the current operator in the shop: the stored operator of
// that id, else one made up with no rights. rights, unless null, replaces
// the operator's rights. Returns whether the operator was a stored one.
bool loginAs(const QString& loginId, const QString& rights = QString(), int shopId = 1);
}  // namespace TestUsers
