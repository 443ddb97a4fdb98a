#pragma once
#include <QDialog>
#include <memory>

class TDetailGrid;
class TShopEditorFrm;

namespace Ui {
class TShopListorFrm;
}

// The shops window ("分店设置"): the shared shop set in a detail grid, with
// adding, editing, deleting, refreshing and the shops' login rights.
class TShopListorFrm : public QDialog {
    Q_OBJECT
public:
    // Reopens the shared shop set with every shop.
    explicit TShopListorFrm(QWidget* parent = nullptr);
    ~TShopListorFrm() override;

    static inline const QString LoginShopText = QStringLiteral("不能删除您当前登陆的分店.");
    static inline const QString LastShopText = QStringLiteral("这是最后一个分店, 不能删除.");

    TDetailGrid* Grid() const { return m_grid; }

    // The tool bar's commands (run them through CommandRunner).
    void ToolButton1Click();  // add
    void ToolButton2Click();  // edit the current shop
    void tbDrop1Click();      // delete the current shop
    void ToolButton6Click();  // refresh
    void ToolButton8Click();  // login rights of the current shop
    void Button4Click();      // help

private:
    // Shows the editor until the shop is saved or the editor is cancelled.
    void editUntilSaved(TShopEditorFrm& editor, bool append);
    bool hasCurrentShop() const;

    std::unique_ptr<Ui::TShopListorFrm> ui;
    TDetailGrid* m_grid;
};

// The "分店设置与权限" command: checks right 21, then shows the window.
void ShowShops(QWidget* parent = nullptr);
