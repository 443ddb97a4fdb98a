#pragma once
#include <QDialog>
#include <memory>

class TPlacardMgr;
class TDetailGrid;

namespace Ui {
class TPlacardListorFrm;
}

// The announcement centre ("公告与评价中心"): the announcements the operator
// may see, filtered by category, publishing date and keyword, with the
// commands of its manager on the tool bar.
class TPlacardListorFrm : public QDialog {
    Q_OBJECT
public:
    // Without a manager the centre makes its own and runs the opening
    // search; a given one (searched by its caller) stays its owner's.
    explicit TPlacardListorFrm(TPlacardMgr* mgr = nullptr, QWidget* parent = nullptr);
    ~TPlacardListorFrm() override;

    TPlacardMgr* PlacardMgr() const { return m_mgr; }
    TDetailGrid* DetailGrid() const { return m_grid; }

    // "查询" and "刷新": the search with the current filters.
    void FindClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TPlacardListorFrm> ui;
    TPlacardMgr* m_mgr;
    TDetailGrid* m_grid;
    bool m_shown = false;
};
