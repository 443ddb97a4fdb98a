#pragma once
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TAboutFrm;
}

// The About box: product name, edition and build, edition code, the web
// address, and "用户信息", which shows the company record read-only.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* parent = nullptr);
    ~TAboutFrm() override;

    // The company dialog lives in a layer above this one: whoever owns it
    // sets the viewer here. Without one the button stays disabled.
    using CompanyViewer = std::function<void()>;
    static void SetCompanyViewer(CompanyViewer viewer);

    // Creates the box, shows it modally and releases it.
    static void Execute(QWidget* parent = nullptr);

private Q_SLOTS:
    void UserInfoClick();
    void WebSiteClick();

private:
    std::unique_ptr<Ui::TAboutFrm> ui;
};
