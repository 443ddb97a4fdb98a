/*
 * Lets an operator replace their own password. The dialog itself only compares the two new
 * entries; ChangePassword then checks the current password, hashes the new one, writes it to the
 * table and finally updates the operator objects in memory. Failures that the user can correct or
 * retry lead back to the dialog, while a vanished operator row ends the loop.
 */
#include "users/passwordchangerfrm.h"

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "ui_passwordchangerfrm.h"
#include "users/operator.h"
#include "users/passwordhash.h"

TPasswordChangerFrm::TPasswordChangerFrm(const QString& loginId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPasswordChangerFrm>())
{
    ui->setupUi(this);
    ui->edtUserId1->setText(loginId);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TPasswordChangerFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TPasswordChangerFrm::~TPasswordChangerFrm() = default;

QString TPasswordChangerFrm::CurrentPassword() const
{
    return ui->edtPassword1->text();
}

QString TPasswordChangerFrm::NewPassword() const
{
    return ui->edtNewPassword1->text();
}

void TPasswordChangerFrm::OkBtnClick()
{
    // Two empty entries agree as well; ForStorage then yields an empty text, which stands for no
    // password.
    if (ui->edtNewPassword1->text() != ui->edtNewPassword2->text()) {
        ShowMessage(QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
        ui->edtNewPassword1->clear();
        ui->edtNewPassword2->clear();
        ui->edtNewPassword1->setFocus();
        return;
    }
    accept();
}

void ChangePassword(TOperator& op, QWidget* parent)
{
    // Created outside the loop, so one dialog serves every attempt and the new passwords need not
    // be typed again after a wrong current one.
    TPasswordChangerFrm dlg(op.LoginId, parent);
    while (ExecModal(&dlg) == QDialog::Accepted) {
        try {
            if (!op.CheckPassword(dlg.CurrentPassword())) {
                ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
                continue;
            }
            const QString stored = PasswordHash::ForStorage(dlg.NewPassword());
            const int rows = Database().ExecSQL(
                QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
                {{QStringLiteral("Password"), stored}, {QStringLiteral("LoginId"), op.LoginId}});
            if (rows == 0) {
                // The row went away since the login (deleted at another
                // workstation): nothing was stored, so success must not be claimed.
                ShowInfo(QStringLiteral("操作员 %1 已经不存在,密码没有更改.").arg(op.LoginId));
                return;
            }
            // The objects in memory change only after the row was really updated, otherwise they
            // would hold a hash that the table does not.
            op.Password = stored;
            // The caller may pass a separate object for the operator who is logged in. Both then
            // need the new hash; if they are the same object, the assignment above was enough.
            TOperator& current = CurrentOperator();
            if (&current != &op && current.LoginId == op.LoginId)
                current.Password = stored;
            ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
            return;
        } catch (const AgencyError& e) {
            ShowInfo(e.message());
        }
    }
}
