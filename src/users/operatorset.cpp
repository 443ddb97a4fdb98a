/*
 * Keeps the rows of m_ds in step with the operator table without querying again: each change goes
 * to the database first as a statement with named parameters, and if that throws, the dataset is
 * not touched. Add and Update share postLocal for the columns both of them always write, while
 * each sets the password itself, because Update may leave it alone.
 */
#include "users/operatorset.h"

#include "core/errors.h"
#include "users/passwordhash.h"

TOperatorSet::TOperatorSet(QObject* owner) : TRecordSet(owner)
{
    LoginIdFld = AddField(TFieldKind::WideString, "LoginId", 50, true, "登陆名");
    PasswordFld = AddField(TFieldKind::WideString, "Password", 255, true, "密码");
    NameFld = AddField(TFieldKind::WideString, "Name", 50, true, "姓名");
    ContactFld = AddField(TFieldKind::WideString, "Contact", 100, true, "联系方式");
    NoteFld = AddField(TFieldKind::WideString, "Note", 250, true, "备注");
    RightsFld = AddField(TFieldKind::Memo, "Rights", -1, true, "权限");
    Query(QStringLiteral("select * from operator where LoginId<>'sa'"));
}

void TOperatorSet::Add(const QString& loginId, const QString& password, const QString& rights, const QString& note,
                       const QString& contact, const QString& name)
{
    if (Database()
            .SelectValue(QStringLiteral("select LoginId from operator where LoginId=:LoginId"),
                         {{QStringLiteral("LoginId"), loginId}})
            .isValid())
        throw AgencyError(QStringLiteral("登陆名 %1 已经存在,请使用其他登陆名.").arg(loginId));
    // Hashed once and kept for both places: every hash gets a fresh salt, so hashing again for the
    // dataset would give it another text than the table holds.
    const QString stored = PasswordHash::ForStorage(password);
    Database().Execute(QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights)"
                                      "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
                       {{QStringLiteral("LoginId"), loginId},
                        {QStringLiteral("Password"), stored},
                        {QStringLiteral("Name"), name},
                        {QStringLiteral("Contact"), contact},
                        {QStringLiteral("Note"), note},
                        {QStringLiteral("Rights"), rights}});
    if (!m_ds->Active())
        m_ds->Open();
    m_ds->Append();
    LoginIdFld->SetValue(loginId);
    PasswordFld->SetValue(stored);
    postLocal(rights, note, contact, name);
}

// Needs the dataset already in append or edit state. Post comes last, so what the caller set
// before, such as the login name or the password, is saved with the same row.
void TOperatorSet::postLocal(const QString& rights, const QString& note, const QString& contact, const QString& name)
{
    NameFld->SetValue(name);
    ContactFld->SetValue(contact);
    NoteFld->SetValue(note);
    RightsFld->SetValue(rights);
    m_ds->Post();
}

void TOperatorSet::Update(const QString& loginId, const QString& password, const QString& rights, const QString& note,
                          const QString& contact, const QString& name)
{
    TDBParameters params{{QStringLiteral("Name"), name},
                         {QStringLiteral("Contact"), contact},
                         {QStringLiteral("Note"), note},
                         {QStringLiteral("Rights"), rights},
                         {QStringLiteral("LoginId"), loginId}};
    QString stored;
    // Without a new password the statement leaves the Password column out altogether; writing an
    // empty text there would mean that no password is set.
    if (password.isEmpty()) {
        Database().Execute(QStringLiteral("update operator set Name=:Name,Contact=:Contact,[Note]=:Note,"
                                          "Rights=:Rights where LoginId=:LoginId"),
                           params);
    } else {
        stored = PasswordHash::Hash(password);
        params.append({QStringLiteral("Password"), stored});
        Database().Execute(QStringLiteral("update operator set [Password]=:Password,Name=:Name,Contact=:Contact,"
                                          "[Note]=:Note,Rights=:Rights where LoginId=:LoginId"),
                           params);
    }
    // The table is already updated at this point. A closed dataset, or one without this row, only
    // means that there is no local copy to change.
    if (!m_ds->Active() || !m_ds->Locate(QStringLiteral("LoginId"), loginId))
        return;
    m_ds->EditRecord();
    if (!password.isEmpty())
        PasswordFld->SetValue(stored);
    postLocal(rights, note, contact, name);
}

void TOperatorSet::Delete(const QString& loginId)
{
    Database().Execute(QStringLiteral("delete from operator where LoginId=:LoginId"),
                       {{QStringLiteral("LoginId"), loginId}});
    // Reached only when the statement did not throw, so a failed delete keeps the local row.
    if (m_ds->Active() && m_ds->Locate(QStringLiteral("LoginId"), loginId))
        m_ds->Delete();
}
