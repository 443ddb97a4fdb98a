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
    // The company dialog lives in a layer above this one: whoever opens the
    // box hands in its viewer. Without one the button stays disabled.
    using CompanyViewer = std::function<void()>;
    explicit TAboutFrm(QWidget* parent = nullptr, CompanyViewer companyViewer = {});
    ~TAboutFrm() override;

    // Creates the box, shows it modally and releases it.
    static void Execute(QWidget* parent = nullptr, CompanyViewer companyViewer = {});

private Q_SLOTS:
    void UserInfoClick();
    void WebSiteClick();

private:
    std::unique_ptr<Ui::TAboutFrm> ui;
    CompanyViewer m_companyViewer;
};
