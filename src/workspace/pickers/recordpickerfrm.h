#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TEdtPickerFrm;
}
class TDetailGrid;
class THouseMgr;
class TClientMgr;

// The edit and delete pickers: the main record's command on btnClient1
// (which then closes the picker with OK), and a list of detail kinds whose
// selected one is shown in the grid and acted on by btnDone1.
class TEdtPickerFrm : public QDialog {
    Q_OBJECT
public:
    using Command = std::function<void()>;
    using Binder = std::function<void(TDetailGrid&)>;

    explicit TEdtPickerFrm(QWidget* parent = nullptr);
    ~TEdtPickerFrm() override;

    // The caption is also btnDone1's.
    void SetCaption(const QString& caption);
    void SetMainCommand(const QString& caption, Command command);
    void AddKind(const QString& caption, Binder bind, Command command);
    // Shows the detail kind at `row` and points btnDone1 at its command.
    void SelectKind(int row);
    int CurrentKind() const { return m_current; }
    TDetailGrid* Grid() const { return m_grid; }

    // Selects the first kind and shows the picker modally.
    int Run();

private:
    struct Kind {
        Binder bind;
        Command command;
    };
    void runMain();
    void runDetail();

    std::unique_ptr<Ui::TEdtPickerFrm> ui;
    TDetailGrid* m_grid;
    QList<Kind> m_kinds;
    Command m_main;
    int m_current = -1;
};

class THouseEditPickerFrm : public TEdtPickerFrm {
    Q_OBJECT
public:
    THouseEditPickerFrm(THouseMgr& mgr, QWidget* parent = nullptr);
};

class THouseDropPickerFrm : public TEdtPickerFrm {
    Q_OBJECT
public:
    THouseDropPickerFrm(THouseMgr& mgr, QWidget* parent = nullptr);
};

class TClientEditPickerFrm : public TEdtPickerFrm {
    Q_OBJECT
public:
    TClientEditPickerFrm(TClientMgr& mgr, QWidget* parent = nullptr);
};

class TClientDropPickerFrm : public TEdtPickerFrm {
    Q_OBJECT
public:
    TClientDropPickerFrm(TClientMgr& mgr, QWidget* parent = nullptr);
};

// What the centres' "修改" and "删除" open; the modal result (1 after the
// main record's button).
int RunHouseEditPicker(THouseMgr& mgr, QWidget* parent);
int RunHouseDropPicker(THouseMgr& mgr, QWidget* parent);
int RunClientEditPicker(TClientMgr& mgr, QWidget* parent);
int RunClientDropPicker(TClientMgr& mgr, QWidget* parent);
