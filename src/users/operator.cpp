/*
 * Loads an operator, checks the password and answers whether a right is held. Load has to come
 * first, because CheckPassword and the right checks work on the fields it fills.
 * SetCurrentOperator then copies the operator into the global instance and passes the login name
 * and shop to the session.
 */
#include "users/operator.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/recordset.h"
#include "core/session.h"
#include "core/utils.h"
#include "users/passwordhash.h"
#include "users/rights.h"

bool TOperator::Load(const QString& loginId)
{
    TRecordSet& s = ScratchSet();
    s.Open(QStringLiteral("select LoginId,[Password],Name,Contact,[Note],Rights from operator where LoginId=:LoginId"),
           {{QStringLiteral("LoginId"), loginId}});
    TDataSet* ds = s.DataSet();
    if (ds->RecordCount() != 1)
        return false;
    // Fields are taken by position, so their order must match the select list above.
    LoginId = VarToStr(ds->Field(0)->ValueAt(0));
    Password = VarToStr(ds->Field(1)->ValueAt(0));
    Name = VarToStr(ds->Field(2)->ValueAt(0));
    Contact = VarToStr(ds->Field(3)->ValueAt(0));
    Note = VarToStr(ds->Field(4)->ValueAt(0));
    Rights = VarToStr(ds->Field(5)->ValueAt(0));
    return true;
}

bool TOperator::CheckPassword(const QString& password)
{
    if (LoginId.isEmpty())
        return false;
    // With nothing stored, only an empty entry passes, and no hash is written.
    if (Password.isEmpty())
        return password.isEmpty();
    // Hashes must be caught before the comparison below, which takes the column for plain text and
    // would accept the hash string itself as the password.
    if (PasswordHash::IsHash(Password))
        return PasswordHash::VerifyHash(Password, password);
    if (!PasswordHash::EqualsPlain(Password, password))
        return false;
    // Only a matching plain password gets here. The table is updated before the member, so if the
    // update throws the object still holds the old value.
    const QString hash = PasswordHash::Hash(password);
    Database().Execute(QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
                       {{QStringLiteral("Password"), hash}, {QStringLiteral("LoginId"), LoginId}});
    Password = hash;
    return true;
}

bool TOperator::HasRight(Right right) const
{
    // In front of :: only namespaces and types are looked up, so Rights::Grants comes from
    // users/rights.h while this->Rights is the member text.
    return IsSystemUser() || Rights::Grants(this->Rights, int(right));
}

bool TOperator::CheckRight(Right right, bool abort) const
{
    const bool granted = HasRight(right);
    if (!granted) {
        ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(int(right)));
        // With abort false the caller goes on running and has to test the result.
        if (abort)
            throw SilentAbort();
    }
    return granted;
}

bool TOperator::IsSystemUser() const
{
    return LoginId == QLatin1String("sa");
}

void TOperator::RequireSystemUser() const
{
    if (!IsSystemUser()) {
        ShowInfo(QStringLiteral("只有系统用户(sa)才能执行此操作."));
        throw SilentAbort();
    }
}

TOperator& CurrentOperator()
{
    static TOperator current;
    return current;
}

void SetCurrentOperator(const TOperator& op, int shopId)
{
    CurrentOperator() = op;
    Session::Set(op.LoginId, shopId);
}
