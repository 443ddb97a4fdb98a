#pragma once
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class TqxDBGrid;

// The base of the house and client centres: the find panel on top, the
// list grid in the middle, the details area with its page selector at the
// bottom, and the grid's popup menu. The frames hold no data: each command
// reopens the manager's list or calls one of the manager's commands.
class TfravListor : public QWidget {
    Q_OBJECT
public:
    explicit TfravListor(QWidget* parent = nullptr);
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
    // A double click on the list; the centres edit the record directly.
    virtual void DBGrid1DblClick() { DoEdit(); }
    virtual void DoAdd() {}
    virtual void DoEdit() {}
    virtual void DoDrop() {}
    virtual void DoFind() = 0;
    // "导出...": the list grid hands its rows to the export.
    virtual void DoExport();

    // The details page on show (exactly one) and its node position.
    QWidget* CurrentPage() const { return m_page; }
    int PageIndex() const { return m_pageIndex; }
    void SelectPage(int index);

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
    // Fills the page selector; call once from the derived constructor.
    void setPages(const QStringList& nodes);
    // A popup item running through the command runner.
    QAction* addItem(const QString& name, const QString& caption, std::function<void()> command,
                     const QKeySequence& shortcut = {});
    void addSeparator(const QString& name);
    // Runs the palette or picker given for the tool button, else the fallback.
    void open(std::function<void()> TToolOpeners::*which, const std::function<void()>& fallback);
    // The area the pages fill.
    QWidget* m_pageArea = nullptr;

private:
    TToolOpeners m_openers;
    QWidget* m_page = nullptr;
    int m_pageIndex = -1;
};
