#pragma once
#include <QDialog>
#include <memory>

class TOperator;

namespace Ui {
class TPasswordChangerFrm;
}

// Asks for the current password and the new one twice. It closes with OK
// only when the two new passwords agree; the current one is checked after.
class TPasswordChangerFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordChangerFrm(const QString& loginId, QWidget* parent = nullptr);
    ~TPasswordChangerFrm() override;

    QString CurrentPassword() const;
    QString NewPassword() const;

private Q_SLOTS:
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TPasswordChangerFrm> ui;
};

// The operator's own password change: shows the dialog until the new
// password is stored or the user cancels. The stored value is the hash.
void ChangePassword(TOperator& op, QWidget* parent = nullptr);
