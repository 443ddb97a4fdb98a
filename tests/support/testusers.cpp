/*
 * Loads or makes up an operator, then installs it as current; an unknown id is not stored.
 */
#include "testusers.h"

#include "users/operator.h"

bool TestUsers::loginAs(const QString& loginId, const QString& rights, int shopId)
{
    TOperator op;
    const bool stored = op.Load(loginId);
    if (!stored)
        op.LoginId = loginId;
    if (!rights.isNull())
        op.Rights = rights;
    SetCurrentOperator(op, shopId);
    return stored;
}
