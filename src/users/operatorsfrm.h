#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QListWidgetItem;
class TOperatorEditorFrm;
class TOperatorSet;

namespace Ui {
class TOperatorsFrm;
}

// Lists the operators (the system user never appears) and adds, edits and
// deletes them through its one operator editor.
class TOperatorsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TOperatorsFrm(QWidget* parent = nullptr);
    ~TOperatorsFrm() override;

    TOperatorEditorFrm* Editor() const { return m_editor; }
    TOperatorSet* Operators() const { return m_operators; }

public Q_SLOTS:
    void AddClick();
    void PropClick();
    void DeleteClick();

protected:
    // The rights behind the main window's rows join the editor's list here.
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    // Locates the selected operator in the set; null without a selection.
    QListWidgetItem* locateSelected();
    // Shows the editor until its values are stored or it is cancelled;
    // store throws to report a failure and keep the editor's input.
    bool editUntilStored(const std::function<void()>& store);

    std::unique_ptr<Ui::TOperatorsFrm> ui;
    TOperatorEditorFrm* m_editor;
    TOperatorSet* m_operators;
    bool m_rightsCompleted = false;
};

// The rows that the main window's command puts into the editor's rights
// list before the window opens.
void AddMainRights(TOperatorsFrm& frm);
// The "操作员与权限" command after its rights guard: opens the window modally.
void ShowOperators(QWidget* parent = nullptr);
