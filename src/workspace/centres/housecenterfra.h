#pragma once
#include "core/keyvalue.h"
#include "workspace/centres/listorfra.h"
#include <functional>
#include <memory>

class QListWidget;
class THouseMgr;
class TOptions;
namespace Ui {
class THouseFindPanel;
}

// "房源管理": the house find panel, the house list of the house manager and
// its eight details pages.
class THouseCenterFra : public TfravListor {
    Q_OBJECT
public:
    explicit THouseCenterFra(THouseMgr& mgr, TOptions* options = nullptr, QWidget* parent = nullptr);
    ~THouseCenterFra() override;

    using TOpenByIdEvent = std::function<void(int id)>;
    TOpenByIdEvent OnOpenClient;
    // "购房计算器" opened with the current house's build area and unit price
    // (both 0 on an empty list). The item stays disabled until one is given.
    using TCalculatorEvent = std::function<void(double buildArea, double unitPrice)>;
    void SetCalculator(TCalculatorEvent open);

    THouseMgr& Mgr() const { return m_mgr; }

    QAction* CalcAction() override { return N4; }
    QAction* ViewImageAction() override { return m_viewImage; }
    void DoFind() override;

    // The find boxes filled from option lists take their lists again.
    void ReloadOptions(TOptions& options);
    // "查 找", "重置".
    void Button1Click();
    void ResetClick();
    // Loads that one house and shows it.
    void OpenHouse(int id);
    // "图片信息": the picture manager; the picture page shows what it left.
    void PictureClick();

    static inline const QString kNoChangeRight = QStringLiteral("您没有该房源记录的业主信息查阅权限不能查看修改记录.");

    QListWidget* ListBox1;

protected:
    QWidget* createPage(int index, QWidget* parent) override;
    const Keys::TextKey& exportColumnsKey() const override { return Keys::HouseExportColumns; }

private:
    void addAnyItem();
    QString dealType() const;
    THouseMgr& m_mgr;
    std::unique_ptr<Ui::THouseFindPanel> ui;
    QAction* N4 = nullptr;
    QAction* m_viewImage = nullptr;
    TCalculatorEvent m_calculator;
};
