#pragma once
#include <QDialog>
#include <memory>

#include "users/operator.h"

namespace Ui {
class TLoginFrm;
}

// Asks for the login name, the password and today's shop.
class TLoginFrm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginFrm(QWidget* parent = nullptr);
    ~TLoginFrm() override;

private Q_SLOTS:
    void OkBtnClick();

private:
    bool checkLogin();
    std::unique_ptr<Ui::TLoginFrm> ui;
    TOperator m_operator;
};

// Shows the login dialog; true when it closed with OK (the operator and the
// shop are then current and remembered in cfg.ini).
bool RunLogin();
