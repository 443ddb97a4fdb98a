#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class TShopRightSet;

namespace Ui {
class TShopRightEditorFrm;
}

// The shop login rights ("分店登陆权限"): one check per operator login
// name; the checked operators may log in to the shop.
class TShopRightEditorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TShopRightEditorFrm(QWidget* parent = nullptr);
    ~TShopRightEditorFrm() override;

    int ShopId() const;
    // Shows the shop and checks the operators that hold a right to it.
    void SetShopId(int shopId);

    // The login names in list order, and the checked ones.
    QStringList Logins() const;
    QStringList CheckedLogins() const;
    void SetChecked(const QString& loginId, bool checked);

    // Replaces the shop's rights by the checked operators, all or nothing.
    void SaveRights();

    TShopRightSet* RightSet() const { return m_rights; }

private:
    std::unique_ptr<Ui::TShopRightEditorFrm> ui;
    TShopRightSet* m_rights;
};
