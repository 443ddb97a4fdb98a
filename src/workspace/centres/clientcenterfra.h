#pragma once
#include <functional>
#include "workspace/centres/listorfra.h"

class QListWidget;
class TClientMgr;
class TOptions;
class TqxComboBox;
class TqxDateTimePicker;

// "客户管理": the client find panel, the client list of the client manager
// and its five details pages.
class TClientCenterFra : public TfravListor {
    Q_OBJECT
public:
    explicit TClientCenterFra(TClientMgr& mgr, TOptions* options = nullptr, QWidget* parent = nullptr);

    using TOpenByIdEvent = std::function<void(int id)>;
    TOpenByIdEvent OnOpenHouse;

    TClientMgr& Mgr() const { return m_mgr; }

    void DBGrid1DblClick() override;
    void DoAdd() override;
    void DoEdit() override;
    void DoDrop() override;
    void DoFind() override {}

    // "查 找", "重置"; a click on the deal-type list finds by it alone.
    void Button1Click();
    void ResetClick();
    void ListBox1Click();
    void OpenClient(int id);

    QListWidget* ListBox1;

protected:
    QWidget* createPage(int index, QWidget* parent) override;

private:
    TqxComboBox* combo(const QString& name, const QStringList& items);
    QString dealType() const;
    TClientMgr& m_mgr;
};
