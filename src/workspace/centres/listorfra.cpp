/*
 * Lays out the frame that the list centres share and carries its commands. The tree's nodes are
 * page numbers: picking one leads to SelectPage, which destroys the old page and gets the new one
 * from the derived class through createPage. Menu items, the double click and the detail grids'
 * callbacks end mostly in the one IRegisterCommands object, so the frame keeps no records of its
 * own. The tool buttons' DoAdd, DoEdit and DoDrop try an opener set from outside before they fall
 * back to that object. A derived constructor has to call setPages first, since SelectPage ignores
 * an index without a node.
 */
#include "workspace/centres/listorfra.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/ui/pubfrm.h"
#include "data/registerset.h"
#include "operations/registercommands.h"
#include "users/operator.h"
#include "workspace/centres/assignbroker.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/exchange/dataexporterfrm.h"
#include "workspace/grids/qxdbgrids.h"

namespace {

double numberOf(const QComboBox* box, bool whole)
{
    const QString t = TfravListor::TextOf(box);
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const double v = whole ? double(t.trimmed().toInt(&ok)) : t.trimmed().toDouble(&ok);
    // A whole-number box says so: "85.5" is a number, just not one it takes.
    if (!ok)
        throw InputError(whole ? QStringLiteral("'%1' 不是有效的整数, 请输入整数.").arg(t)
                               : QStringLiteral("'%1' 不是有效的数字.").arg(t));
    return v;
}
}  // namespace

// The tree stays empty here, so no page is asked for while the derived part does not exist yet;
// createPage is pure virtual and cannot be called from this constructor.
TfravListor::TfravListor(IRegisterCommands& commands, QWidget* parent) : QWidget(parent), m_commands(commands)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    TopPanel1 = new QWidget(this);
    TopPanel1->setObjectName(QStringLiteral("TopPanel1"));
    outer->addWidget(TopPanel1);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGrid1 = new TqxDBGrid(split);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtmPanel1 = new QFrame(split);
    BtmPanel1->setObjectName(QStringLiteral("BtmPanel1"));
    BtmPanel1->setFrameShape(QFrame::Box);
    // The factors go by child position, so the grid has to be created in the splitter before the
    // bottom panel to get the larger weight.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    auto* bottom = new QHBoxLayout(BtmPanel1);
    bottom->setContentsMargins(1, 1, 1, 1);
    TreeView1 = new QTreeWidget(BtmPanel1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setFixedWidth(110);
    bottom->addWidget(TreeView1);
    m_pageArea = new QWidget(BtmPanel1);
    m_pageArea->setObjectName(QStringLiteral("PagePanel1"));
    // A layout constructed with a widget installs itself there and is owned by it, which is why
    // the pointer is not kept and layout() is used from here on.
    new QVBoxLayout(m_pageArea);
    m_pageArea->layout()->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_pageArea, 1);
    ConnectCommand(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            SelectPage(TreeView1->indexOfTopLevelItem(item));
    });

    pmDBGrid1 = new QMenu(this);
    pmDBGrid1->setObjectName(QStringLiteral("pmDBGrid1"));
    DBGrid1->SetPopupMenu(pmDBGrid1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The custom policy makes the grid emit this signal instead of showing a menu. The point is in
    // viewport coordinates, so mapping it from the grid itself would shift the menu by the
    // header's size.
    ConnectCommand(DBGrid1, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { pmDBGrid1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { CommandRunner::run([this] { DBGrid1DblClick(); }); });
}

// The derived part is already gone when this runs, so a page must not reach for it while being
// deleted.
TfravListor::~TfravListor()
{
    // The page unregisters from its manager before the frame goes.
    delete m_page;
    m_page = nullptr;
}

// The position in nodes is the index that createPage later receives, so their order has to match
// the derived class's cases. A second call would append nodes, not replace them.
void TfravListor::setPages(const QStringList& nodes)
{
    for (const QString& n : nodes)
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{n}));
}

// An index out of range leaves the present page alone; the index already on show builds its page
// anew.
void TfravListor::SelectPage(int index)
{
    if (index < 0 || index >= TreeView1->topLevelItemCount())
        return;
    // Destroyed at once, not later: its slot must be empty before the new page registers.
    delete m_page;
    // Should createPage throw, the pointer stays null, so neither the next call nor the destructor
    // deletes the old page twice.
    m_page = nullptr;
    m_pageIndex = index;
    {
        // Without the block, setCurrentItem would emit currentItemChanged and enter this method
        // again through the constructor's handler.
        const QSignalBlocker block(TreeView1);
        TreeView1->setCurrentItem(TreeView1->topLevelItem(index));
    }
    CommandRunner::run([&] { m_page = createPage(index, m_pageArea); });
    if (m_page) {
        m_pageArea->layout()->addWidget(m_page);
        TPubFrm::Apply(m_page);  // its details menu
    }
}

// Works on whatever boxes the top panel holds, at any depth, so a derived centre needs no list of
// its find boxes.
void TfravListor::ClearFind()
{
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>()) {
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
    // An editable combo box has a line edit of its own as a child; it was emptied with its combo
    // above and is skipped here.
    for (QLineEdit* e : TopPanel1->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    for (QCheckBox* c : TopPanel1->findChildren<QCheckBox*>())
        c->setChecked(false);
}

QString TfravListor::TextOf(const QComboBox* box)
{
    const QString t = box->currentText();
    return t.isEmpty() || t == kAny ? QString() : t;
}

// The way through double loses nothing, since a double holds every 32-bit int exactly.
int TfravListor::IntOf(const QComboBox* box)
{
    return int(numberOf(box, true));
}

double TfravListor::FloatOf(const QComboBox* box)
{
    return numberOf(box, false);
}

// The member pointer picks one of the three openers. An opener that is set replaces the fallback
// entirely; the fallback runs just when the slot is empty.
void TfravListor::open(std::function<void()> TToolOpeners::*which, const std::function<void()>& fallback)
{
    if (const std::function<void()>& opener = m_openers.*which)
        opener();
    else
        fallback();
}

QAction* TfravListor::addItem(const QString& name, const QString& caption, std::function<void()> command,
                              const QKeySequence& shortcut)
{
    QAction* a = pmDBGrid1->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        // The action is added to the frame as well as to the menu, so the key works while the
        // focus is anywhere inside the frame and the menu is closed.
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(a, &QAction::triggered, this, [command = std::move(command)] { CommandRunner::run(command); });
    return a;
}

void TfravListor::addSeparator(const QString& name)
{
    pmDBGrid1->addSeparator()->setObjectName(name);
}

// Goes straight to the manager, past the edit opener that DoEdit would try first.
void TfravListor::DBGrid1DblClick()
{
    m_commands.EditClick();
}

void TfravListor::DoAdd()
{
    open(&TToolOpeners::add, [this] { m_commands.AddClick(); });
}

void TfravListor::DoEdit()
{
    open(&TToolOpeners::edit, [this] { m_commands.EditClick(); });
}

void TfravListor::DoDrop()
{
    open(&TToolOpeners::drop, [this] { m_commands.PutinRecycleClick(); });
}

// The menu items call the commands directly and do not consult the openers of the tool buttons.
QAction* TfravListor::addCommand(const QString& name, ListCommand command)
{
    // Capturing this reference by reference reaches the command object itself, not a local of this
    // call, so the items work after the return as long as that object lives.
    IRegisterCommands& c = m_commands;
    switch (command) {
    case ListCommand::Add:
        return addItem(
            name, QStringLiteral("添加"), [&c] { c.AddClick(); }, QKeySequence(Qt::Key_Insert));
    case ListCommand::Edit:
        return addItem(name, QStringLiteral("修改"), [&c] { c.EditClick(); });
    case ListCommand::Recycle:
        return addItem(name, QStringLiteral("删除"), [&c] { c.PutinRecycleClick(); });
    case ListCommand::AssignBroker:
        return addItem(name, QStringLiteral("指定经纪人"), [this] { AssignBroker(m_commands.Records(), this); });
    case ListCommand::VisitAdd:
        return addItem(name, QStringLiteral("添加跟进记录"), [&c] { c.VisitAddClick(); });
    case ListCommand::Watch:
        return addItem(name, QStringLiteral("关注设定"), [&c] { c.AttentionEditorClick(); });
    case ListCommand::Sort:
        return addItem(name, QStringLiteral("排序"), [this] { DBGrid1->SortClick(); });
    case ListCommand::PickColumns:
        // The operator check stands ahead of the grid call here and for SaveLayout; Sort has none.
        return addItem(name, QStringLiteral("选择列栏目"), [this] {
            CurrentOperator().RequireSystemUser();
            DBGrid1->PickColumnsClick();
        });
    case ListCommand::SaveLayout:
        return addItem(name, QStringLiteral("保存当前表格样式"), [this] {
            CurrentOperator().RequireSystemUser();
            DBGrid1->SaveLayoutClick();
        });
    }
    return nullptr;
}

// The Id field is read just when the set is both open and non-empty; a closed set gives -1 like an
// empty one.
int TfravListor::currentId() const
{
    TRegisterSet& records = m_commands.Records();
    TDataSet* ds = records.DataSet();
    return ds->Active() && !ds->IsEmpty() ? records.IdFld->AsInteger() : -1;
}

void TfravListor::wireVisits(TEditableDetailGrid* grid)
{
    IRegisterCommands& c = m_commands;
    grid->OnAdd = [&c] { c.VisitAddClick(); };
    grid->OnEdit = [&c] { c.VisitEditClick(); };
    grid->OnDelete = [&c] { c.VisitDeleteClick(); };
}

// This callback captures the frame, unlike those of wireVisits, so the grid must not outlive it;
// the destructor deletes the page first.
void TfravListor::wireChanges(TChangeDetailGrid* grid)
{
    grid->OnNotes = [this] { m_commands.ChangeNotesUpdateClick(); };
}

namespace {
// Refills a box's items each time it is entered, keeping the typed text.
class TRefill : public QObject {
public:
    // The box is the parent, so the filter is deleted together with the box it watches.
    TRefill(QComboBox* box, std::function<QStringList()> items) : QObject(box), m_box(box), m_items(std::move(items))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            CommandRunner::run([this] { TfravListor::setItemsKeepingText(m_box, m_items()); });
        // False lets the event go on to the box, which still needs it to take the focus.
        return false;
    }

private:
    QComboBox* m_box;
    std::function<QStringList()> m_items;
};
}  // namespace

// Text and index are read first because clear() wipes both. Adding items to an empty combo box
// selects the first one, so a box without a selection is set back to -1. The text comes last,
// since changing the index overwrites it: with "abc" typed and items "A" and "B", the box shows
// "A", then nothing, then "abc" again.
void TfravListor::setItemsKeepingText(QComboBox* box, const QStringList& items)
{
    const QString text = box->currentText();
    const bool none = box->currentIndex() < 0;
    box->clear();
    box->addItems(items);
    if (none)
        box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TfravListor::refillOnEntry(QComboBox* box, std::function<QStringList()> items)
{
    new TRefill(box, std::move(items));
}

// Without an open data set nothing happens; an open one goes to the dialog even when it has no
// rows.
void TfravListor::DoExport()
{
    TDataSet* ds = DBGrid1->DataSet();
    if (!ds || !ds->Active())
        return;
    TDataExporterFrm::Execute(ds, this, &exportColumnsKey());
}
