#pragma once
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class TEventMgr;

namespace Ui {
class TEventReportFrm;
}

// The operation-log window ("事件管理"): filters by date, operator and
// event, the list newest first, the related house or client, and the two
// deletes, all on the grid's pop-up menu.
class TEventReportFrm : public QMainWindow {
    Q_OBJECT
public:
    // Where the stored style of the log grid lives.
    static constexpr int LayoutKey = 100;

    explicit TEventReportFrm(QWidget* parent = nullptr);
    ~TEventReportFrm() override;

    // Opening the house or client of a row; the main window supplies them.
    std::function<void(int id)> OnShowHouse;
    std::function<void(int id)> OnShowClient;

    TEventMgr* EventMgr() const { return m_mgr; }

    // The table chosen in ComboBox1 (only the event table exists): a new
    // manager bound to the grid with its stored style and menu items.
    void SelectTable(int index);
    // "查询" and "重置".
    void OpenClick();
    void ClearClick();
    // "打印": the list with the from date and the login name.
    void PrintClick();
    void ShowRelatedHouseClick();
    void ShowRelatedClientClick();
    void DeleteClick();
    void DeleteAllClick();

    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateStatus();

    std::unique_ptr<Ui::TEventReportFrm> ui;
    TEventMgr* m_mgr = nullptr;
    bool m_shown = false;
    QLabel* m_status = nullptr;
    QList<QAction*> m_tableActions;  // added to the grid's menu for the current table
};
