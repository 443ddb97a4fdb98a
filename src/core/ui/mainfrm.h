#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "core/commandrunner.h"
#include "core/right.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class TDataSet;
class QStackedWidget;
class QToolBar;

// Rights guard of a menu item: none, a right, or the system user only.
struct TMenuGuard {
    enum Kind { None, NeedsRight, SystemUser } kind = None;
    Right right = Right::Register;
};

// The one main window: menu bar, tool bar, view bar, the house or client
// centre in the client area, and the status bar. Every item runs through the
// command runner behind its rights guard. What the window needs from the
// layers above it comes in through Hooks, so it stays free of them.
class TmainFrm : public QMainWindow, public ICommandErrors {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(Right right)> checkRight;  // refuses with SilentAbort
        std::function<void()> requireSystemUser;      // likewise, for "sa" only items
        std::function<void()> reconnect;              // after "连接失败"
        std::function<void()> closing;                // log-out entry, backup, disconnect
        std::function<QString()> companyName;         // for the error report
    };
    using Guard = TMenuGuard;
    static constexpr Guard kNoGuard{};
    static constexpr Guard kSystemUser{Guard::SystemUser};
    static constexpr Guard needs(Right right) { return {Guard::NeedsRight, right}; }

    explicit TmainFrm(Hooks hooks, QWidget* parent = nullptr);
    ~TmainFrm() override;

    QAction* Action(const QString& objectName) const { return m_actions.value(objectName); }
    // The rights guard of a menu item; none for an unknown name.
    Guard GuardOf(const QString& objectName) const { return m_guards.value(objectName, kNoGuard); }
    // A menu of the menu bar ("miHelp1"); std::logic_error for an unknown name.
    QMenu* Menu(const QString& objectName) const;
    // Wires an item to its command and enables it; items without one stay
    // disabled. An unknown name is a programming error: std::logic_error.
    void SetCommand(const QString& objectName, std::function<void()> command);
    // Runs an item as the user would (guard first); std::logic_error for an
    // unknown name.
    void Trigger(const QString& objectName);

    // The buttons of the tool and view bars without a menu item ("添加",
    // "修改", "删除", "查找", "公告评价"): they run through the command
    // runner. std::logic_error for an unknown name.
    void SetToolCommand(const QString& toolName, std::function<void()> command);
    // "操作(&O)" is rebuilt from this menu each time it opens.
    void SetOperateSource(std::function<QMenu*()> source) { m_operateSource = std::move(source); }
    void RebuildOperateMenu();
    // "输出(&P)" keeps its first OutputFixedItems items ("导出...", a line,
    // "打印设计...", a line); each time it opens the source replaces the rest
    // with the stored templates of the list shown.
    static constexpr int OutputFixedItems = 4;
    void SetOutputSource(std::function<void(QMenu* output)> source) { m_outputSource = std::move(source); }
    void RebuildOutputMenu();

    int View() const { return m_view; }
    void SetView(int view);  // 0 houses, 1 clients
    // The centre shown for a view (the house and client centres).
    void SetViewCentre(int view, QWidget* centre);

    void SetStatus(int panel, const QString& text);
    QString Status(int panel) const;
    // The row count of the list in front (panel 3), kept up as rows
    // arrive, and a thin progress line while the rest is still read.
    void FollowList(TDataSet* list);
    static QString RowCountText(int rows);
    QProgressBar* LoadingLine() const { return m_loadingLine; }

    // Errors reaching the window: "连接失败" reconnects, the rest are shown
    // and may be reported under their class name.
    void HandleError(const QString& message, const QString& errorClass) override;
    static QString ErrorText(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Item;
    QAction* addItem(QMenu* menu, const Item& item);
    // The menu item of that name; std::logic_error when there is none.
    QAction* item(const QString& objectName) const;
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void runGuarded(const QString& objectName);
    // The import item of the view in front, which the tool button "导入" runs.
    QAction* importItem() const;
    // Checks the menu item and the view-bar button of the view in front.
    void markView();
    void showListState();

    Hooks m_hooks;
    QHash<QString, QAction*> m_actions;
    QHash<QString, Guard> m_guards;
    QHash<QString, std::function<void()>> m_commands;
    QStackedWidget* m_centres = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_viewBar = nullptr;
    QList<QLabel*> m_panels;
    QProgressBar* m_loadingLine = nullptr;
    QPointer<TDataSet> m_list;
    QList<QMetaObject::Connection> m_listConnections;
    std::function<QMenu*()> m_operateSource;
    std::function<void(QMenu*)> m_outputSource;
    int m_view = -1;
    bool m_closed = false;
};
