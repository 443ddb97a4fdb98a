#pragma once
#include <QDialog>
#include <memory>

class TClientMgr;
class TDetailGrid;
class THouseMgr;
class TRegisterSet;

namespace Ui {
class TRecycleboxFrm;
}

// "回收站": the recycled houses and clients, each list with its own manager,
// one shown at a time in the detail grid. "还原" puts the current row back
// into its list without asking and "彻底删除" deletes it for good, both
// through the manager's own commands; the row leaves the grid at once.
class TRecycleboxFrm : public QDialog {
    Q_OBJECT
public:
    explicit TRecycleboxFrm(QWidget* parent = nullptr);
    ~TRecycleboxFrm() override;

    THouseMgr* HouseMgr() const { return m_houses; }
    TClientMgr* ClientMgr() const { return m_clients; }
    TDetailGrid* DetailGrid() const { return m_grid; }
    bool ShowsHouses() const { return m_showsHouses; }
    // Whether a house or a client went back to its list while the box was open.
    bool Restored() const { return m_restored; }

    // "房源回收站" and "客户回收站".
    void ToolButton1Click();
    void ToolButton2Click();
    // "彻底删除", "还原" and "导出" on the list shown.
    void DropClick();
    void RecoverClick();
    void ExportClick();

private:
    std::unique_ptr<Ui::TRecycleboxFrm> ui;
    THouseMgr* m_houses;
    TClientMgr* m_clients;
    TDetailGrid* m_grid;
    bool m_showsHouses = true;
    bool m_restored = false;
};
