/*
 * Builds a list frame from a search panel, a grid and a tree whose current node decides the detail
 * page below, and supplies the pages that show fields of the current record. Choosing a node leads
 * to SelectPage, which destroys the old page before createPage makes the next. A TFieldsPage fills
 * its boxes when built and again when the slot it is linked to calls back; its destructor clears
 * that slot. The opener table is shared by all frames.
 */
#include "workspace/listorfra.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "workspace/qxdbgrids.h"

namespace {
// The first index is the view, 0 or 1; the second is the action: 0 add, 1 edit, 2 drop.
TfravListor::Opener g_openers[2][3];

// Gives -1 for a box that is empty or holds kAny, and throws InputError for text that does not
// parse. Blanks around the number are ignored: " 12 " gives 12 either way.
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

TfravListor::TfravListor(QWidget* parent) : QWidget(parent)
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
    new QVBoxLayout(m_pageArea);
    m_pageArea->layout()->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_pageArea, 1);
    // The current item can also become null, for example when the tree is emptied; the page then
    // stays as it is.
    ConnectCommand(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            SelectPage(TreeView1->indexOfTopLevelItem(item));
    });

    pmDBGrid1 = new QMenu(this);
    pmDBGrid1->setObjectName(QStringLiteral("pmDBGrid1"));
    DBGrid1->SetPopupMenu(pmDBGrid1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in viewport coordinates because the grid is a scroll area, so it is mapped
    // from the viewport and not from the grid itself.
    ConnectCommand(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmDBGrid1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { CommandRunner::run([this] { DBGrid1DblClick(); }); });
}

TfravListor::~TfravListor()
{
    // The page unregisters from its manager before the frame goes.
    delete m_page;
    m_page = nullptr;
}

void TfravListor::setPages(const QStringList& nodes)
{
    for (const QString& n : nodes)
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{n}));
}

void TfravListor::SelectPage(int index)
{
    if (index < 0 || index >= TreeView1->topLevelItemCount())
        return;
    // Destroyed at once, not later: its slot must be empty before the new page registers.
    delete m_page;
    m_page = nullptr;
    m_pageIndex = index;
    {
        // Without the blocker a call from code would change the current item, fire
        // currentItemChanged and enter SelectPage a second time, building the page twice.
        const QSignalBlocker block(TreeView1);
        TreeView1->setCurrentItem(TreeView1->topLevelItem(index));
    }
    // m_page is already null here, so if createPage delivers nothing the page area simply stays
    // empty.
    CommandRunner::run([&] { m_page = createPage(index, m_pageArea); });
    if (m_page)
        m_pageArea->layout()->addWidget(m_page);
}

void TfravListor::ClearFind()
{
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>()) {
        c->setCurrentIndex(-1);
        // An editable box that is already at index -1 ignores the call above, so typed text has to
        // be cleared separately.
        c->clearEditText();
    }
    // The search is recursive and also finds the line edits inside editable combo boxes; those
    // were handled above and are skipped.
    for (QLineEdit* e : TopPanel1->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    for (QCheckBox* c : TopPanel1->findChildren<QCheckBox*>())
        c->setChecked(false);
}

QString TfravListor::TextOf(const QComboBox* box)
{
    // An empty box and the kAny entry both come back as an empty string, so callers test for one
    // "no filter" value.
    const QString t = box->currentText();
    return t.isEmpty() || t == kAny ? QString() : t;
}

int TfravListor::IntOf(const QComboBox* box)
{
    return int(numberOf(box, true));
}

double TfravListor::FloatOf(const QComboBox* box)
{
    return numberOf(box, false);
}

// Replaces all three openers of a view at once, for frames that already exist too. An empty opener
// makes open() use its fallback; a view other than 0 or 1 is ignored.
void TfravListor::SetOpeners(int view, Opener add, Opener edit, Opener drop)
{
    if (view < 0 || view > 1)
        return;
    g_openers[view][0] = std::move(add);
    g_openers[view][1] = std::move(edit);
    g_openers[view][2] = std::move(drop);
}

// The indexes are not checked here: view must be 0 or 1 and which 0 to 2.
void TfravListor::open(int view, int which, const std::function<void()>& fallback)
{
    if (const Opener& o = g_openers[view][which])
        o(*this);
    else
        fallback();
}

QAction* TfravListor::addItem(const QString& name, const QString& caption, std::function<void()> command,
                             const QKeySequence& shortcut)
{
    QAction* a = pmDBGrid1->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the frame as well as to the menu, so the shortcut works while the
        // menu is closed. Its context limits it to times when the focus is in this frame or a
        // child.
        addAction(a);
    }
    connect(a, &QAction::triggered, this, [command = std::move(command)] { CommandRunner::run(command); });
    return a;
}

void TfravListor::addSeparator(const QString& name)
{
    pmDBGrid1->addSeparator()->setObjectName(name);
}

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>

#include "core/dataset.h"
#include "core/field.h"
#include "core/modalhook.h"
#include "data/recordchangeslot.h"
#include "data/registerset.h"
#include "users/operator.h"
#include "workspace/brokerpickerfrm.h"

TFieldsPage::TFieldsPage(TDataSet* dataSet, const QList<Entry>& entries, int columns, QWidget* parent)
    : QWidget(parent), m_ds(dataSet), m_columns(columns)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    for (const Entry& e : entries)
        AddEntry(e);
}

void TFieldsPage::AddEntry(const Entry& entry)
{
    auto* box = new QLineEdit(this);
    // The field "Code" gives a box named "edtCode1".
    box->setObjectName(QStringLiteral("edt%1%2").arg(entry.Field).arg(1));
    AddBox(entry.Caption, box);
    m_boxes << qMakePair(entry.Field, box);
    showField(entry.Field, box);
}

void TFieldsPage::showField(const QString& field, QLineEdit* box) const
{
    // No data set, a closed or empty one and an unknown field all lead to a blank box.
    TField* f = m_ds && m_ds->Active() && !m_ds->IsEmpty() ? m_ds->FindField(field) : nullptr;
    box->setText(f ? f->DisplayText() : QString());
    // Setting the text leaves the cursor at its end; moving it back shows the start of a long
    // value.
    box->setCursorPosition(0);
}

TFieldsPage::~TFieldsPage()
{
    // The slot's callback captures this page, so it must not outlive it.
    if (m_slot)
        m_slot->Clear();
}

// Runs refresh once to fill the box and keeps it for later calls of Refresh().
void TFieldsPage::AddBox(const QString& caption, QLineEdit* box, std::function<void()> refresh)
{
    if (refresh) {
        refresh();
        m_refreshers << std::move(refresh);
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    // Each entry takes two grid columns, label then box. With m_columns 2, cell 3 lands in row 1,
    // label in column 2 and box in column 3. m_columns must not be 0.
    const int row = m_cell / m_columns, col = (m_cell % m_columns) * 2;
    ++m_cell;
    grid->addWidget(new QLabel(caption, this), row, col);
    box->setParent(this);
    box->setReadOnly(true);
    grid->addWidget(box, row, col + 1);
}

// Finds only boxes made by AddEntry; those passed straight to AddBox are not in m_boxes.
QLineEdit* TFieldsPage::Box(const QString& field) const
{
    for (const auto& b : m_boxes)
        if (b.first == field)
            return b.second;
    return nullptr;
}

void TFieldsPage::Refresh()
{
    for (const auto& [field, box] : m_boxes)
        showField(field, box);
    for (const auto& refresh : m_refreshers)
        refresh();
}

void TFieldsPage::Link(TRecordChangeSlot* slot, std::function<void()> extra)
{
    m_slot = slot;
    slot->Set([this, extra] {
        Refresh();
        if (extra)
            extra();
    });
    // The callback above runs only on a later change, so extra is called once here to set the
    // starting state.
    if (extra)
        extra();
}

QWidget* CoveredPage(TFieldsPage* fields, TRecordChangeSlot* slot, std::function<bool()> mayView, const QString& name,
                     QWidget* parent)
{
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(name);
    stack->addWidget(fields);
    auto* cover = new QLabel(QStringLiteral("对不起，您没有权限查看此信息！"), stack);
    cover->setObjectName(QStringLiteral("pnlNoRight1"));
    cover->setAlignment(Qt::AlignCenter);
    stack->addWidget(cover);
    // mayView is asked on linking and again after each record change, so the cover can follow the
    // current record. The fields page was added first and is therefore index 0.
    fields->Link(slot, [stack, cover, mayView = std::move(mayView)] {
        if (mayView())
            stack->setCurrentIndex(0);
        else
            stack->setCurrentWidget(cover);
    });
    return stack;
}

void AssignBroker(TRegisterSet& records, QWidget* parent)
{
    TDataSet* ds = records.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    CurrentOperator().CheckRight(1);
    TBrokerPickerFrm picker(parent);
    if (ExecModal(&picker) != QDialog::Accepted)
        return;
    const QString broker = picker.Broker();
    if (!picker.UpdateAll()) {
        records.ChangeBroker(broker);
        return;
    }
    // ChangeBroker gets no record argument, so the walk moves the data set to choose the record.
    // The user's position is not restored; the cursor ends on the first record.
    ds->First();
    while (!ds->Eof()) {
        records.ChangeBroker(broker);
        ds->Next();
    }
    ds->First();
}

void TfravListor::DoExport()
{
    DBGrid1->ExportClick();
}
