#pragma once
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class IRegisterCommands;
class TChangeDetailGrid;
class TEditableDetailGrid;
class TqxDBGrid;
namespace Keys {
struct TextKey;
}

// The base of the house and client centres: the find panel on top, the
// list grid in the middle, the details area with its page selector at the
// bottom, and the grid's popup menu. The frames hold no data: each command
// reopens the manager's list or calls one of the manager's commands, which
// both managers offer alike (IRegisterCommands).
class TfravListor : public QWidget {
    Q_OBJECT
public:
    explicit TfravListor(IRegisterCommands& commands, QWidget* parent = nullptr);
    ~TfravListor() override;

    QWidget* TopPanel1;
    TqxDBGrid* DBGrid1;
    QFrame* BtmPanel1;
    QMenu* pmDBGrid1;
    QTreeWidget* TreeView1;

    static inline const QString kAny = QStringLiteral("不限");

    virtual QAction* CalcAction() { return nullptr; }
    virtual QAction* ViewImageAction() { return nullptr; }
    virtual TqxDBGrid* CurrentGrid() { return DBGrid1; }
    virtual void ClearFind();
    // A double click on the list edits the record directly.
    void DBGrid1DblClick();
    // The tool buttons "添加", "修改", "删除": the palette or picker given,
    // else the manager's command (houses go to the recycle box, clients are
    // deleted after the question).
    void DoAdd();
    void DoEdit();
    virtual void DoDrop();
    virtual void DoFind() = 0;
    // "导出...": the export dialog over the list's rows, preset with the
    // column choice the list keeps and storing it back after OK.
    virtual void DoExport();

    // The details page on show (exactly one) and its node position.
    QWidget* CurrentPage() const { return m_page; }
    int PageIndex() const { return m_pageIndex; }
    void SelectPage(int index);

    // Replaces a find box's items, keeping its text.
    static void setItemsKeepingText(QComboBox* box, const QStringList& items);
    // A combo box's criterion: empty or "不限" is none.
    static QString TextOf(const QComboBox* box);
    // Numeric criteria: none is -1; text that is no number (for IntOf, no
    // whole number) stops the find with a message naming the box's text.
    static int IntOf(const QComboBox* box);
    static double FloatOf(const QComboBox* box);

    // The palettes and pickers of the tool buttons "添加", "修改" and "删除",
    // given by whoever builds the centre; without one the manager's command
    // runs directly.
    struct TToolOpeners {
        std::function<void()> add;
        std::function<void()> edit;
        std::function<void()> drop;
    };
    void SetToolOpeners(TToolOpeners openers) { m_openers = std::move(openers); }

protected:
    virtual QWidget* createPage(int index, QWidget* parent) = 0;
    // The key-value row under which the list keeps its export column choice.
    virtual const Keys::TextKey& exportColumnsKey() const = 0;
    // Fills the page selector; call once from the derived constructor.
    void setPages(const QStringList& nodes);
    // A popup item running through the command runner.
    QAction* addItem(const QString& name, const QString& caption, std::function<void()> command,
                     const QKeySequence& shortcut = {});
    void addSeparator(const QString& name);
    // The popup items both centres have, each under the centre's own name.
    enum class ListCommand { Add, Edit, Recycle, AssignBroker, VisitAdd, Watch, Sort, PickColumns, SaveLayout };
    QAction* addCommand(const QString& name, ListCommand command);
    // The Id of the current record; -1 on an empty list.
    int currentId() const;
    // The follow-up and change-log grids of a page run the manager's commands.
    void wireVisits(TEditableDetailGrid* grid);
    void wireChanges(TChangeDetailGrid* grid);
    // Refills a find box's items each time it is entered, keeping the typed text.
    static void refillOnEntry(QComboBox* box, std::function<QStringList()> items);

    IRegisterCommands& m_commands;
    // Runs the palette or picker given for the tool button, else the fallback.
    void open(std::function<void()> TToolOpeners::*which, const std::function<void()>& fallback);
    // The area the pages fill.
    QWidget* m_pageArea = nullptr;

private:
    TToolOpeners m_openers;
    QWidget* m_page = nullptr;
    int m_pageIndex = -1;
};
