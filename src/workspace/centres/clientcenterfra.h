#pragma once
#include "core/keyvalue.h"
#include "workspace/centres/listorfra.h"
#include <functional>
#include <memory>

class QListWidget;
class TClientMgr;
class TOptions;
namespace Ui {
class TClientFindPanel;
}

// "客户管理": the client find panel, the client list of the client manager
// and its five details pages.
class TClientCenterFra : public TfravListor {
    Q_OBJECT
public:
    explicit TClientCenterFra(TClientMgr& mgr, TOptions* options = nullptr, QWidget* parent = nullptr);
    ~TClientCenterFra() override;

    using TOpenByIdEvent = std::function<void(int id)>;
    TOpenByIdEvent OnOpenHouse;

    TClientMgr& Mgr() const { return m_mgr; }

    void DoDrop() override;
    void DoFind() override {}

    // The find boxes filled from option lists take their lists again.
    void ReloadOptions(TOptions& options);
    // "查 找", "重置"; a click on the deal-type list finds by it alone.
    void Button1Click();
    void ResetClick();
    void ListBox1Click();
    void OpenClient(int id);

    QListWidget* ListBox1;

protected:
    QWidget* createPage(int index, QWidget* parent) override;
    const Keys::TextKey& exportColumnsKey() const override { return Keys::ClientExportColumns; }

private:
    QString dealType() const;
    TClientMgr& m_mgr;
    std::unique_ptr<Ui::TClientFindPanel> ui;
};
