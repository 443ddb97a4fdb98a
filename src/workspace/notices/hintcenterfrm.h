#pragma once
#include <QDialog>
#include <memory>

class THintMgr;
class TDetailGrid;

namespace Ui {
class THintCenterFrm;
}

// The reminder centre ("提醒"): the due house visits, deals and client
// visits, one list at a time, chosen by the three radio buttons whose
// captions carry the counts.
class THintCenterFrm : public QDialog {
    Q_OBJECT
public:
    // Closed with "关闭".
    static constexpr int CloseResult = 2;

    // Without a manager the centre makes its own; a given one (already
    // refreshed by its caller) stays its owner's.
    explicit THintCenterFrm(THintMgr* mgr = nullptr, QWidget* parent = nullptr);
    ~THintCenterFrm() override;

    THintMgr* HintMgr() const { return m_mgr; }
    TDetailGrid* DetailGrid() const { return m_grid; }

    // Reads the lists and puts their counts into the captions; true when
    // anything is due.
    bool Prepare();
    // The counts of lists read by the caller.
    void ShowCounts();
    // The one handler of the three radio buttons.
    void RadioButtonClick();

private:
    std::unique_ptr<Ui::THintCenterFrm> ui;
    THintMgr* m_mgr;
    TDetailGrid* m_grid;
};
