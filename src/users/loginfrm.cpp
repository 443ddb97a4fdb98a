/*
 * Asks for login name, password and shop, and makes the operator current once all three are
 * accepted. The constructor fills the boxes and preselects the last login from cfg.ini; OK closes
 * the dialog only when checkLogin succeeds. The shop box and the shared shop set are tied by
 * position, item n being record n, so the set must keep its order while the dialog is open.
 */
#include "users/loginfrm.h"

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/shopset.h"
#include "ui_loginfrm.h"
#include "users/operatorset.h"

namespace {
const QString kLogin = QStringLiteral("Login");
}

TLoginFrm::TLoginFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TLoginFrm>())
{
    ui->setupUi(this);
    ui->lblProductName1->setText(AppIdentity::ProductName);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TLoginFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("登录"));

    TShopSet& shops = SharedShopSet();
    if (!shops.DataSet()->Active())
        shops.OpenAll();
    const QString names = shops.JoinValues(shops.ShopNameFld, QStringLiteral("\n"));
    // Splitting an empty string yields one empty item, so without this test the box would offer a
    // blank shop.
    if (!names.isEmpty())
        ui->cmbShop1->addItems(names.split(QLatin1Char('\n')));
    {
        // The set serves only to list the login names and is released at the end of the block.
        TOperatorSet ops;
        const QString logins = ops.JoinValues(ops.LoginIdFld, QStringLiteral("\n"));
        if (!logins.isEmpty())
            ui->edtLoginId1->addItems(logins.split(QLatin1Char('\n')));
    }
    const IniFile ini(Paths::CfgIniPath());
    const QString last = ini.readString(kLogin, QStringLiteral("LastLoginId"));
    ui->edtLoginId1->setCurrentText(last.isEmpty() ? QStringLiteral("sa") : last);
    const int lastShop = ini.readInteger(kLogin, QStringLiteral("LastShopId"), 1);
    // Locate moves to the remembered shop, and its record number is then the box index. If that
    // shop is gone nothing is selected, and OK does nothing until one is picked.
    ui->cmbShop1->setCurrentIndex(shops.DataSet()->Locate(QStringLiteral("Id"), lastShop) ? shops.DataSet()->RecNo()
                                                                                          : -1);
}

TLoginFrm::~TLoginFrm() = default;

void TLoginFrm::OkBtnClick()
{
    if (checkLogin())
        accept();
}

bool TLoginFrm::checkLogin()
{
    const int row = ui->cmbShop1->currentIndex();
    if (row < 0)
        return false;
    TShopSet& shops = SharedShopSet();
    shops.DataSet()->SetRecNo(row);
    const int shopId = shops.IdFld->AsInteger();
    const QString login = ui->edtLoginId1->currentText().trimmed();
    // Load leaves the object untouched when it finds no row. Without this reset, a second try with
    // an unknown name would be checked against the operator of the first try.
    m_operator = TOperator();
    m_operator.Load(login);
    if (m_operator.LoginId.isEmpty() || !m_operator.CheckPassword(ui->edtPassword1->text())) {
        ShowInfo(QStringLiteral("用户密码验证失败,不能登陆."));
        ui->edtPassword1->setFocus();
        ui->edtPassword1->selectAll();
        return false;
    }
    // "sa" may enter every shop; anyone else needs a right for the chosen one.
    if (!m_operator.IsSystemUser() && !HasShopRight(m_operator.LoginId, shopId)) {
        ShowInfo(QStringLiteral("用户不能登陆该分店."));
        ui->cmbShop1->setFocus();
        return false;
    }
    SetCurrentOperator(m_operator, shopId);
    IniFile ini(Paths::CfgIniPath());
    // Remembers the name as the table stores it, not as it was typed.
    ini.writeString(kLogin, QStringLiteral("LastLoginId"), m_operator.LoginId);
    ini.writeInteger(kLogin, QStringLiteral("LastShopId"), shopId);
    ini.save(true);
    return true;
}

bool RunLogin()
{
    TLoginFrm dlg;
    return ExecModal(&dlg) == QDialog::Accepted;
}
