/*
 * Shows a data set in a table view whose columns are kept in m_columns, the one record of their
 * order, width and visibility. Code changes that list and calls syncHeader to bring the header in
 * line; drags by the user come back through headerMoved and headerResized. The current row is
 * mirrored both ways between view and data set, and the flags m_syncing and m_following keep
 * either link from answering itself. On this base TqxDBGrid adds sorting by clicks on the titles,
 * and TqxGridcx numbered, striped rows with click signals.
 */
#include "workspace/grids/qxdbgrids.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/sorttext.h"
#include "core/ui/modaldialog.h"
#include "users/operator.h"
#include "workspace/grids/sortfrm.h"
#include "workspace/grids/xvisiblefrm.h"

namespace {
}  // namespace

// ---------------------------------------------------------------- TqxGridBase

TqxGridBase::TqxGridBase(QWidget* parent) : QTableView(parent)
{
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    buildActions();
    connectHeader();
    setContextMenuPolicy(Qt::CustomContextMenu);
    ConnectCommand(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A menu set in m_popup takes the place of the grid's own.
        QMenu* menu = m_popup ? m_popup.data() : m_ownPopup;
        menu->popup(viewport()->mapToGlobal(pos));
    });
}

TqxGridBase::~TqxGridBase() = default;

// Separate from the constructor because the connections belong to one header object: TqxDBGrid
// installs another header and has to call this again.
void TqxGridBase::connectHeader()
{
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    ConnectCommand(h, &QHeaderView::sectionMoved, this, [this] { headerMoved(); });
    ConnectCommand(h, &QHeaderView::sectionResized, this,
                   [this](int logical, int, int newSize) { headerResized(logical, newSize); });
}

void TqxGridBase::buildActions()
{
    // Creates an action, stores it in its member and ties it to a command. Commands end early by
    // throwing, so they are started through CommandRunner and not straight from the signal.
    auto action = [this](QAction** slot, const char* name, const QString& caption, void (TqxGridBase::*command)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this,
                [this, command] { CommandRunner::run([this, command] { (this->*command)(); }); });
        *slot = a;
    };
    action(&ActionExport, "ActionExport", QStringLiteral("导出"), &TqxGridBase::ExportClick);
    action(&ActionExport2Excel, "ActionExport2Excel", QStringLiteral("导出到Excel文档"),
           &TqxGridBase::SaveToExcelClick);
    action(&ActionExport2Html, "ActionExport2Html", QStringLiteral("导出到Html网页文件"),
           &TqxGridBase::SaveToHtmlClick);
    action(&ActionColVisible, "ActionColVisible", QStringLiteral("列选择"), &TqxGridBase::PickColumnsClick);
    action(&ActionTableStyleSave, "ActionTableStyleSave", QStringLiteral("保存表格样式"),
           &TqxGridBase::SaveLayoutClick);
    action(&ActionSort, "ActionSort", QStringLiteral("排序"), &TqxGridBase::SortClick);

    m_ownPopup = new QMenu(this);
    m_ownPopup->setObjectName(QStringLiteral("PopupMenuQx"));
    m_ownPopup->addAction(ActionSort);
    m_ownPopup->addSeparator();
    m_ownPopup->addAction(ActionColVisible);
    m_ownPopup->addAction(ActionTableStyleSave);
    m_ownPopup->addSeparator();
    m_ownPopup->addAction(ActionExport2Excel);
    m_ownPopup->addAction(ActionExport2Html);
}

// Tears the old binding down completely before the new one is built, and leaves the default
// columns in place. A caller with columns of its own replaces them afterwards. Null only unbinds.
void TqxGridBase::SetDataSet(TDataSet* dataSet)
{
    QItemSelectionModel* oldSelection = selectionModel();
    QAbstractItemModel* oldView = m_viewModel;
    // The view lets go of the models before they are deleted. Qt does not delete a replaced
    // selection model, so that is done here by hand.
    setModel(nullptr);
    delete oldSelection;
    m_viewModel = nullptr;
    // viewModel may hand back the source itself or a proxy over it. Only a proxy is deleted
    // separately, and before the source it reads from; otherwise the source would be deleted
    // twice.
    if (oldView != m_source)
        delete oldView;
    delete m_source;
    m_source = nullptr;
    m_columns.clear();
    if (dataSet) {
        m_source = new TDataSetModel(dataSet, this);
        m_viewModel = viewModel(m_source);
        setModel(m_viewModel);
        // A model reset can bring other fields, so the header is laid out again from m_columns.
        connect(m_viewModel, &QAbstractItemModel::modelReset, this, [this] { syncHeader(); });
        connect(dataSet, &TDataSet::currentChanged, this, [this](int row) { followDataSet(row); });
        ConnectCommand(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this](const QModelIndex& current) { followView(current); });
    }
    // The hook runs once the new selection model exists, since subclasses connect to it there.
    dataSetBound();
    DefaultColumns();
    // Comes after the columns: choosing the current cell needs to know which sections are hidden.
    if (dataSet)
        followDataSet(dataSet->RecNo());
}

TDataSet* TqxGridBase::DataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

// The wider of sample data and title, plus two average characters of padding. With an average of 7
// pixels, a text field 40 characters wide and a budget of 20 needs 140; a title of 60 is narrower,
// so the result is 154.
int TqxGridBase::FitWidth(const TField* field, int textChars) const
{
    const QFontMetrics cell(font());
    const QFontMetrics title(horizontalHeader()->font());
    const int avg = cell.averageCharWidth();
    const int pad = 2 * avg;
    // Dates and numbers by a typical value in the field's own format, texts
    // by their size up to the budget.
    QVariant sample;
    switch (field->Kind()) {
    case TFieldKind::DateTime:
        sample = QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58));
        break;
    case TFieldKind::Integer:
        sample = 888888;
        break;
    case TFieldKind::Float:
        sample = 888888.88;
        break;
    case TFieldKind::Boolean:
        sample = QStringLiteral("False");
        break;
    default:
        break;
    }
    const int byData = sample.isValid() ? cell.horizontalAdvance(field->FormatValue(sample))
                                        : std::min(field->DisplayWidth(), textChars) * avg;
    const int byTitle = title.horizontalAdvance(field->DisplayLabel());
    return std::max(byData, byTitle) + pad;
}

int TqxGridBase::DefaultWidth(const TField* field) const
{
    return FitWidth(field, DefaultTextChars);
}

// One column for each visible field, in field order. Without a data set the list ends up empty.
void TqxGridBase::DefaultColumns()
{
    m_columns.clear();
    TDataSet* ds = DataSet();
    for (int i = 0; ds && i < ds->FieldCount(); ++i) {
        TField* f = ds->Field(i);
        if (f->Visible())
            m_columns << TGridColumn{f->FieldName(), f->DisplayLabel(), DefaultWidth(f), true};
    }
    syncHeader();
}

void TqxGridBase::ApplyLayout(const QString& text)
{
    // A layout is applied to fresh default columns, so nothing of an earlier layout or of the
    // user's changes remains underneath.
    DefaultColumns();
    TGridStyle::Apply(m_columns, text, hidesUnlisted());
    syncHeader();
}

// The result is a position in m_columns. That is not a header section: sections and model columns
// are numbered by field index, and the two differ as soon as columns are moved or left out. Names
// are compared without regard to case.
int TqxGridBase::ColumnIndex(const QString& fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField* TqxGridBase::ColumnField(int column) const
{
    TDataSet* ds = DataSet();
    if (!ds || column < 0 || column >= m_columns.size())
        return nullptr;
    return ds->FindField(m_columns[column].FieldName);
}

void TqxGridBase::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].Visible = visible;
    syncHeader();
}

void TqxGridBase::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // A request for 50 with a minimum of 70 gives 70. std::clamp requires MinWidth to be no larger
    // than MaxWidth.
    m_columns[column].Width = std::clamp(width, m_columns[column].MinWidth, TGridStyle::MaxWidth);
    syncHeader();
}

// Both positions count hidden columns too.
void TqxGridBase::MoveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size())
        return;
    m_columns.move(from, to);
    syncHeader();
}

// Brings the header in line with m_columns; every change to the list made in code has to end here.
// Without a data set or model it does nothing, and the flag stops it from being entered again by
// the signals it causes.
void TqxGridBase::syncHeader()
{
    TDataSet* ds = DataSet();
    QHeaderView* h = horizontalHeader();
    if (!ds || !model() || m_syncing)
        return;
    m_syncing = true;
    const int n = model()->columnCount();
    // Columns first in their order, then every other field, hidden.
    QList<int> order;
    QList<bool> isColumn(n, false);
    QList<int> columnOf(n, -1);
    for (int c = 0; c < m_columns.size(); ++c) {
        TField* f = ds->FindField(m_columns[c].FieldName);
        // Skips a column whose field is gone, lies beyond the model, or was already placed by an
        // earlier column; a second entry would make order longer than the header.
        if (!f || f->Index() >= n || isColumn[f->Index()])
            continue;
        isColumn[f->Index()] = true;
        columnOf[f->Index()] = c;
        order << f->Index();
    }
    for (int i = 0; i < n; ++i)
        if (!isColumn[i])
            order << i;
    // Works from left to right. Positions before v are settled, so the wanted section is at v or
    // to its right, and moving it to v does not disturb them.
    for (int v = 0; v < order.size(); ++v) {
        const int at = h->visualIndex(order[v]);
        if (at != v)
            h->moveSection(at, v);
    }
    for (int i = 0; i < n; ++i) {
        const int c = columnOf[i];
        const bool shown = c >= 0 && m_columns[c].Visible;
        // Shown or hidden before the sizes are compared, because a hidden section reports a size
        // of 0.
        h->setSectionHidden(i, !shown);
        if (shown && h->sectionSize(i) != m_columns[c].Width)
            h->resizeSection(i, m_columns[c].Width);
    }
    m_syncing = false;
}

// Ignores the moves syncHeader makes. For a drag it walks the header from left to right and
// collects the column that belongs to each section; sections without a column are passed over.
void TqxGridBase::headerMoved()
{
    if (m_syncing)
        return;
    // The user dragged a title: take the header's order.
    TDataSet* ds = DataSet();
    QHeaderView* h = horizontalHeader();
    TGridColumns reordered;
    for (int v = 0; ds && v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        for (const TGridColumn& c : std::as_const(m_columns)) {
            TField* f = ds->FindField(c.FieldName);
            if (f && f->Index() == logical) {
                reordered << c;
                break;
            }
        }
    }
    // A column whose field was not found is absent from the new list. The old order is then kept,
    // so that no column is lost.
    if (reordered.size() == m_columns.size())
        m_columns = reordered;
}

// Takes over a width the user dragged. Size 0 is ignored: it comes from hiding a section, and the
// column must remember its width for when it is shown again.
void TqxGridBase::headerResized(int logical, int newSize)
{
    TDataSet* ds = DataSet();
    if (m_syncing || !ds || newSize <= 0 || logical >= ds->FieldCount())
        return;
    const int c = ColumnIndex(ds->Field(logical)->FieldName());
    if (c < 0)
        return;
    if (newSize < m_columns[c].MinWidth) {
        // Dragged to 40 with a minimum of 70, the section is set back to 70. That sends the signal
        // once more, now with 70, and the stored width comes from that second pass.
        horizontalHeader()->resizeSection(logical, m_columns[c].MinWidth);
        return;
    }
    m_columns[c].Width = std::min(newSize, TGridStyle::MaxWidth);
}

// The leftmost visible section by its logical number; 0 when all are hidden.
int TqxGridBase::firstVisibleSection() const
{
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return 0;
}

// Moves the view to the data set's current row and keeps the column the user was in. Rows outside
// the model, as with an empty set, are ignored.
void TqxGridBase::followDataSet(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount() || m_following)
        return;
    const QModelIndex cur = currentIndex();
    // After a delete the view may keep the right current row but have lost
    // its selection with the removed row.
    if (cur.isValid() && cur.row() == row && selectionModel()->isRowSelected(row, {}))
        return;
    const QModelIndex target = model()->index(row, cur.isValid() ? cur.column() : firstVisibleSection());
    // Selecting the row fires currentRowChanged, and followView would otherwise send the move back
    // to the data set.
    m_following = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    m_following = false;
}

// Moves the data set to the row chosen in the view, but only while it is browsing: during an edit
// or insert the record stays where it is.
void TqxGridBase::followView(const QModelIndex& current)
{
    TDataSet* ds = DataSet();
    if (m_following || !ds || !current.isValid() || ds->state() != TDataSet::dsBrowse || ds->RecNo() == current.row())
        return;
    m_following = true;
    ds->SetRecNo(current.row());
    m_following = false;
}

// The first step of the commands that need data. The user is told which of the three conditions
// failed, and SilentAbort then ends the command, so code after the call can rely on an open data
// set.
void TqxGridBase::requireData() const
{
    if (!m_source) {
        ShowMessage(noDataSourceText());
        throw SilentAbort();
    }
    if (!DataSet()) {
        ShowMessage(noDataSetText());
        throw SilentAbort();
    }
    if (!DataSet()->Active()) {
        ShowMessage(NotOpenText);
        throw SilentAbort();
    }
    // Exports and sorts take the whole list, not the rows read so far.
    DataSet()->CompleteLoad();
}

// Captions and fields are added in pairs, so the same index in both lists means the same column.
// Hidden columns, and those whose field is missing, appear in neither.
TGridExportSource TqxGridBase::ExportSource() const
{
    TGridExportSource src;
    src.DataSet = DataSet();
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].Visible)
            continue;
        if (TField* f = ColumnField(c)) {
            src.Captions << m_columns[c].Caption;
            src.Fields << f;
        }
    }
    return src;
}

void TqxGridBase::SortClick()
{
    requireData();
    TDataSet* ds = DataSet();
    TSortFrm dlg(ds, this);
    dlg.SetSortText(ds->Sort());
    if (ExecModal(&dlg) != QDialog::Accepted)
        return;
    ds->SetSort(dlg.SortText());
    // Called after SetSort, because an override reads the new sort back from the data set.
    sortChanged();
}

void TqxGridBase::PickColumnsClick()
{
    CurrentOperator().CheckRight(Right::PickColumns);
    RColItems items;
    // Each item carries its position in m_columns, so the answer can be matched up whatever order
    // the dialog returns the items in.
    for (int c = 0; c < m_columns.size(); ++c)
        items << RColItem{c, m_columns[c].Caption, m_columns[c].Visible};
    TxVisibleFrm dlg(this);
    dlg.SetItems(items);
    if (ExecModal(&dlg) != QDialog::Accepted)
        return;
    for (const RColItem& item : dlg.Items())
        if (item.Index >= 0 && item.Index < m_columns.size())
            m_columns[item.Index].Visible = item.Visible;
    syncHeader();
}

bool TqxGridBase::StoreLayout(int key)
{
    return TGridStyle::Store(key, LayoutText());
}

void TqxGridBase::SaveLayoutClick()
{
    CurrentOperator().CheckRight(Right::SaveGridStyle);
    // Success is told only when the row was really written.
    if (StoreLayout(layoutKey()))
        ShowInfo(LayoutSavedText);
}

void TqxGridBase::WriteExcel(const QString& path)
{
    TExportProgressDialog progress(this, QStringLiteral("正在导出到Excel文档..."));
    TGridExport::WriteXlsx(path, ExportSource(), progress.Progress());
}

void TqxGridBase::WriteHtml(const QString& path)
{
    TExportProgressDialog progress(this, QStringLiteral("正在导出到网页文件..."));
    TGridExport::WriteHtml(path, ExportSource(), progress.Progress());
}

void TqxGridBase::SaveToExcelClick()
{
    CurrentOperator().CheckRight(Right::Export);
    requireData();
    // This already creates an empty file under the new name.
    const QString path = TGridExport::NewWorkbookPath();
    try {
        WriteExcel(path);
    } catch (...) {
        // Covers cancelling as well as failure: either way the file that held the name is removed
        // before the exception goes on.
        QFile::remove(path);
        throw;
    }
    // The workbook is kept when nothing can open it: the user still has it.
    if (!TGridExport::OpenFile(path))
        ShowError(TGridExport::NoSpreadsheetAppText(path));
}

void TqxGridBase::SaveToHtmlClick()
{
    CurrentOperator().CheckRight(Right::Export);
    requireData();
    const QString path = FileDialogs::ask(
        {FileKind::Save, {}, {}, QStringLiteral("网页文件(*.htm *.html)"), QStringLiteral("html")});
    // An empty path means the user closed the dialog without choosing a file.
    if (path.isEmpty())
        return;
    WriteHtml(path);
    // The file is opened only if the user says yes; the message about failure appears only after
    // an attempt.
    if (Messages::show(MsgKind::ConfirmAction, htmlDoneText(DataSet()->RecordCount())) && !TGridExport::OpenFile(path))
        ShowInfo(QStringLiteral("无法打开文件: %1").arg(path));
}

void TqxGridBase::ExportClick()
{
    CurrentOperator().CheckRight(Right::Export);
    requireData();
    TGridExport::RunExportDialog(DataSet(), this);
}

// Opens the grid's own menu at the lower left corner of the button, even when another menu is set
// for right clicks.
void TqxGridBase::PopupButtonClick(QWidget* control)
{
    if (control)
        m_ownPopup->popup(control->mapToGlobal(QPoint(0, control->height())));
}

// -------------------------------------------------------------- TqxHeaderView

TqxHeaderView::TqxHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void TqxHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style may change pen, brush or clipping while it paints, so the painter is restored
    // before the mark is drawn.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // 0 means no mark, 1 ascending, any other value descending. Sections under 16 pixels wide have
    // no room for one.
    const int mark = MarkOf ? MarkOf(logicalIndex) : 0;
    if (mark == 0 || rect.width() < 16)
        return;
    // A small triangle at the right edge: up ascending, down descending.
    const qreal cx = rect.right() - 8, cy = rect.center().y();
    QPainterPath tri;
    if (mark == 1) {
        tri.moveTo(cx - 4, cy + 2);
        tri.lineTo(cx + 4, cy + 2);
        tri.lineTo(cx, cy - 3);
    } else {
        tri.moveTo(cx - 4, cy - 2);
        tri.lineTo(cx + 4, cy - 2);
        tri.lineTo(cx, cy + 3);
    }
    tri.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(tri, palette().color(QPalette::ButtonText));
    painter->restore();
}

// ------------------------------------------------------------------ TqxDBGrid

TqxDBGrid::TqxDBGrid(QWidget* parent) : TqxGridBase(parent)
{
    auto* header = new TqxHeaderView(this);
    // The header asks while painting, so marks are looked up by field name each time and follow a
    // column when it is moved.
    header->MarkOf = [this](int logical) {
        TDataSet* ds = DataSet();
        return ds && logical < ds->FieldCount() ? int(SortMarkOf(ds->Field(logical)->FieldName())) : 0;
    };
    setHorizontalHeader(header);
    // The base constructor connected the header that has just been replaced, so the new one needs
    // its own connections.
    connectHeader();
    // A header created by hand is not clickable at first, unlike the one a table view makes for
    // itself, and would send no sectionClicked.
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        TDataSet* ds = DataSet();
        // The section is translated through its field name to a position in m_columns. If the
        // field has no column this gives -1, which TitleClick ignores.
        if (ds && logical < ds->FieldCount())
            CommandRunner::run([this, name = ds->Field(logical)->FieldName()] { TitleClick(ColumnIndex(name)); });
    });
    setFrameShape(QFrame::StyledPanel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->hide();
    const int line = fontMetrics().height();
    // Lowered first, so that the style's own minimum does not stand in the way of the low rows. A
    // text line of 15 pixels gives rows of 17, one of 12 gives 16.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(std::max(16, line + 2));
    header->setFixedHeight(std::max(20, header->fontMetrics().height() + 6));
}

void TqxDBGrid::SetLayoutId(int id)
{
    m_layoutId = id;
    ApplyLayout(TGridStyle::Load(id));
}

int TqxDBGrid::markIndex(const QString& fieldName) const
{
    for (int i = 0; i < m_marks.size(); ++i)
        if (m_marks[i].Field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TqxDBGrid::SortMark TqxDBGrid::SortMarkOf(const QString& fieldName) const
{
    const int i = markIndex(fieldName);
    return i < 0 ? NoMark : (m_marks[i].Desc ? Descending : Ascending);
}

// Repeated clicks on one title go from ascending to descending to unsorted. Marks keep the order
// in which they were first set, and that is the rank of the sort keys: clicking A, then B twice,
// sorts by A and within it by B descending.
void TqxDBGrid::TitleClick(int column)
{
    TDataSet* ds = DataSet();
    TField* f = ColumnField(column);
    // Calculated columns carry no title button; lookups sort by their key.
    if (!ds || !ds->Active() || !f || (f->IsCalculated() && !dynamic_cast<TLookupField*>(f)))
        return;
    const int i = markIndex(f->FieldName());
    if (i < 0)
        m_marks << Mark{f->FieldName(), false};
    else if (!m_marks[i].Desc)
        m_marks[i].Desc = true;
    else
        m_marks.removeAt(i);
    applyMarks();
}

void TqxDBGrid::applyMarks()
{
    TDataSet* ds = DataSet();
    QString text;
    for (const Mark& m : std::as_const(m_marks)) {
        TField* f = ds->FindField(m.Field);
        if (!f)
            continue;
        auto* lookup = dynamic_cast<TLookupField*>(f);
        // A lookup is sorted by its key field, while the mark keeps the lookup's own name so that
        // the triangle stays over the title that was clicked.
        text += (lookup && lookup->KeyField() ? lookup->KeyField() : f)->FieldName();
        text += m.Desc ? QStringLiteral(" DESC , ") : QStringLiteral(", ");
    }
    // Both endings close with a comma and a space, and the last pair is cut off. With no marks
    // left there is nothing to cut, and the empty text goes to SetSort.
    text.chop(2);
    ds->SetSort(text);
    // The marks are not part of the model, so nothing else would repaint the titles.
    horizontalHeader()->viewport()->update();
}

void TqxDBGrid::sortChanged()
{
    // The markers follow a sort set through the dialog.
    m_marks.clear();
    TDataSet* ds = DataSet();
    // Keys without a column have no title to mark, and a field named twice keeps its first entry.
    for (const TSortKey& key : ParseSortText(ds->Sort()))
        if (ColumnIndex(key.Field) >= 0 && markIndex(key.Field) < 0)
            m_marks << Mark{key.Field, key.Desc};
    horizontalHeader()->viewport()->update();
}

// Arrow keys are handled here and do not reach the table view. Whatever the key, KeyDown is sent
// at the end, after the grid has reacted.
void TqxDBGrid::keyPressEvent(QKeyEvent* event)
{
    TDataSet* ds = DataSet();
    const QHeaderView* h = horizontalHeader();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid())
            break;
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // Steps through the titles as they appear on screen, passing over hidden ones. At either
        // edge the current cell stays where it is.
        for (int v = h->visualIndex(cur.column()) + step; v >= 0 && v < h->count(); v += step) {
            const int logical = h->logicalIndex(v);
            if (!h->isSectionHidden(logical)) {
                setCurrentIndex(model()->index(cur.row(), logical));
                break;
            }
        }
        break;
    }
    case Qt::Key_Up:
        if (ds && ds->Active())
            CommandRunner::run([ds] { ds->Prior(); });
        break;
    case Qt::Key_Down:
        if (ds && ds->Active())
            CommandRunner::run([ds] { ds->Next(); });
        break;
    default:
        TqxGridBase::keyPressEvent(event);
        Q_EMIT KeyDown(event->key(), event->modifiers());
        return;
    }
    event->accept();
    Q_EMIT KeyDown(event->key(), event->modifiers());
}

// ------------------------------------------------------------- TqxGridcxModel

QVariant TqxGridcxModel::data(const QModelIndex& index, int role) const
{
    // Rows 0, 2, 4 and so on are tinted. The source is not asked for a background at all, so one
    // it set would not show.
    if (role == Qt::BackgroundRole)
        return index.isValid() && index.row() % 2 == 0 ? QVariant(Cream) : QVariant();
    return QIdentityProxyModel::data(index, role);
}

QVariant TqxGridcxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row titles are produced entirely here: numbers from 1, bold for the focused row. Column
    // titles come from the source.
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::FontRole && section == FocusedRow()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void TqxGridcxModel::SetFocusedRow(int row)
{
    const int old = FocusedRow();
    if (old == row)
        return;
    // A persistent index moves along with its row when rows are inserted or removed above it; a
    // plain number would then point at another record.
    m_focused = row >= 0 ? QPersistentModelIndex(index(row, 0)) : QPersistentModelIndex();
    // Only the titles of the old and the new row are repainted, as nothing else depends on the
    // focus.
    if (old >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

// ------------------------------------------------------------------ TqxGridcx

TqxGridcx::TqxGridcx(QWidget* parent) : TqxGridBase(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setFixedWidth(IndicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The corner above the indicator column reads "NO".
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setText(IndicatorCaption);
        corner->installEventFilter(this);
    }
    // The clicked index holds a field number whatever the order on screen, so it can be passed to
    // Field directly. Without a data set or a valid cell the signal carries null.
    ConnectCommand(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT DblClick();
        Q_EMIT CellDblClick(DataSet() && index.isValid() ? DataSet()->Field(index.column()) : nullptr);
    });
    ConnectCommand(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT CellClick(DataSet() && index.isValid() ? DataSet()->Field(index.column()) : nullptr);
    });
}

QAbstractItemModel* TqxGridcx::viewModel(TDataSetModel* source)
{
    // A new proxy is made for each binding, and the base deletes it at the next one.
    m_view = new TqxGridcxModel(this);
    m_view->setSourceModel(source);
    return m_view;
}

void TqxGridcx::dataSetBound()
{
    if (!m_source) {
        m_view = nullptr;  // deleted by the base with the binding
        return;
    }
    // The selection model is a new one for each binding and the old connection went with the old
    // model, so it has to be made again each time.
    ConnectCommand(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (m_view)
            m_view->SetFocusedRow(current.isValid() ? current.row() : -1);
        Q_EMIT SelectChanged(current.isValid());
    });
}

bool TqxGridcx::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // Qt's corner button paints an empty section and ignores its text, so a full header section
    // with the text is drawn instead. Returning true keeps the button from painting over it.
    if (corner && corner->parent() == this && event->type() == QEvent::Paint) {
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        opt.orientation = Qt::Horizontal;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.textAlignment = Qt::AlignCenter;
        opt.text = corner->text();
        opt.rect = corner->rect();
        QPainter p(corner);
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
    return TqxGridBase::eventFilter(watched, event);
}

QString TqxGridcx::htmlDoneText(int recordCount) const
{
    return QStringLiteral("\r\n导出成功, 共 ") + QString::number(recordCount) +
           QStringLiteral(" 条记录,是否现在就打开?    ");
}

int TqxGridcx::SelectedCount() const
{
    return selectionModel() ? static_cast<int>(selectionModel()->selectedRows().size()) : 0;
}

int TqxGridcx::RowCount() const
{
    return model() ? model()->rowCount() : 0;
}

// Adds a visible column whose first width is also its minimum. An unknown field, or one that
// already has a column, is left out without a message. Right after SetDataSet the default columns
// are in the list, so bindColumns clears it before adding its own.
void TqxGridcx::AddColumn(const QString& fieldName, int minWidth)
{
    TDataSet* ds = DataSet();
    TField* f = ds ? ds->FindField(fieldName) : nullptr;
    if (!f || ColumnIndex(fieldName) >= 0)
        return;
    m_columns << TGridColumn{f->FieldName(), f->DisplayLabel(), minWidth, true, minWidth};
    syncHeader();
}
