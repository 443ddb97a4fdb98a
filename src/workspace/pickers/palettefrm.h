#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TAddDlgFrm;
}
class THouseMgr;
class TClientMgr;

// The quick-add palette: a small modeless window that adds a detail record
// of the current main record (double click on its list) or a new main record
// (Button1). It hides itself when it loses activation or on "关闭", and is
// released once hidden.
class TAddDlgFrm : public QDialog {
    Q_OBJECT
public:
    using Command = std::function<void()>;

    explicit TAddDlgFrm(QWidget* parent = nullptr);
    ~TAddDlgFrm() override;

    // One command per list item, in item order.
    void AddItem(const QString& caption, Command command);
    void SetMainCommand(const QString& caption, Command command);
    void SetCurrentText(const QString& text);

    // Shows it near the mouse cursor, left edge an eighth of its width to the
    // cursor's left, top at the cursor.
    void Popup();

    // Runs the command of list item `row`, or the main command.
    void RunItem(int row);
    void RunMain();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runCommand(const Command& command);

    std::unique_ptr<Ui::TAddDlgFrm> ui;
    QList<Command> m_commands;
    Command m_main;
    // Commands open modal editors, which take the activation away; the
    // palette must outlive the command that is running from it.
    int m_running = 0;
};

class THouseAddDlgFrm : public TAddDlgFrm {
    Q_OBJECT
public:
    THouseAddDlgFrm(THouseMgr& mgr, QWidget* parent = nullptr);
};

class TClientAddDlgFrm : public TAddDlgFrm {
    Q_OBJECT
public:
    TClientAddDlgFrm(TClientMgr& mgr, QWidget* parent = nullptr);
};

// What the centres' "添加" opens: the palette of the manager's current
// record, shown modeless near the cursor. It frees itself when hidden.
THouseAddDlgFrm* ShowHouseAddPalette(THouseMgr& mgr, QWidget* parent);
TClientAddDlgFrm* ShowClientAddPalette(TClientMgr& mgr, QWidget* parent);
