/*
 * Edits a report template in a dialog with a canvas, a band list and property pages. An edit to
 * the template runs between beginChange, which stores the serialised template, and endChange,
 * which compares it with the result and pushes a Snapshot for undo if they differ. Undo and redo
 * read such bytes back into the same template object, which the canvas also points to. Selection
 * starts from the canvas: its signal fills the property pages and the band list, while m_loading
 * keeps the widgets filled this way from being taken for user input.
 */
#include "reports/designerfrm.h"

#include "core/filedialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "reports/designcanvas.h"
#include "reports/engine/reportformat.h"
#include "reports/pagesetup.h"
#include "reports/previewfrm.h"
#include "reports/rep.h"
#include "reports/reportfiles.h"
#include "ui_designerfrm.h"

namespace {
// applyObject indexes these two tables with the combo box rows, so the rows in the form must stand
// in the same order.
const Qt::Alignment kHAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
const Qt::Alignment kVAlign[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

template <size_t N>
int indexOf(const Qt::Alignment (&table)[N], Qt::Alignment a)
{
    // The first flag found wins. An alignment with none of them gives 0, which is left or top.
    for (size_t i = 0; i < N; ++i)
        if (a & table[i])
            return int(i);
    return 0;
}

void showColor(QPushButton* b, const QColor& c)
{
    // A valid colour shows as a strip at the button's left edge; an invalid one, meaning no
    // colour, removes the strip.
    b->setStyleSheet(c.isValid() ? QStringLiteral("QPushButton { border-left: 12px solid %1; }").arg(c.name())
                                 : QString());
}
}  // namespace

// One undoable step: the template before and after it.
class TDesignerFrm::Snapshot : public QUndoCommand {
public:
    Snapshot(TDesignerFrm* frm, QByteArray before, QByteArray after, const QString& text, int id)
        : QUndoCommand(text), m_frm(frm), m_before(std::move(before)), m_after(std::move(after)), m_id(id)
    {
    }
    void undo() override { m_frm->restore(m_before); }
    void redo() override
    {
        // QUndoStack calls redo as part of push, when the template already holds the change.
        // Skipping that first call spares reading it all back, and later calls restore as usual.
        if (m_done) {  // pushed after the change was made
            m_done = false;
            return;
        }
        m_frm->restore(m_after);
    }
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // A negative id keeps a step to itself.
        if (m_id < 0 || other->id() != m_id)
            return false;
        // Keeps its own m_before and takes the newer m_after: typing "a", "ab", "abc" leaves one
        // step that goes back to the text before "a". The cast relies on endChange putting nothing
        // but Snapshots on the stack.
        m_after = static_cast<const Snapshot*>(other)->m_after;
        return true;
    }

private:
    TDesignerFrm* m_frm;
    QByteArray m_before, m_after;
    int m_id;
    bool m_done = true;
};

TDesignerFrm::TDesignerFrm(TRep& rep, QWidget* parent)
    : QDialog(parent), m_rep(rep), ui(std::make_unique<Ui::TDesignerFrm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("DesignerFrm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    for (QDoubleSpinBox* s : {ui->spnX1, ui->spnY1, ui->spnW1, ui->spnH1, ui->spnBandHeight1})
        s->setDecimals(2);

    // The canvas edits the template owned by m_rep directly; there is no working copy in between.
    m_canvas = new TDesignCanvas(&m_rep.Report(), ui->ScrollBox1);
    ui->ScrollBox1->setWidget(m_canvas);
    ui->ScrollBox1->setWidgetResizable(false);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(ui->Splitter1, 1);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->bandsLayout->setContentsMargins(6, 6, 0, 6);
    ui->lblStatus1->setContentsMargins(6, 3, 6, 3);
    ui->Splitter1->setSizes({170, 640, 330});

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("ToolBar1"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_bar);
    // Makes a tool bar button whose work goes through CommandRunner. The function is captured by
    // value because the action outlives this constructor.
    auto action = [this](const char* name, const QString& text, const std::function<void()>& fn,
                         const QKeySequence& key = {}) {
        QAction* a = m_bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [fn] { CommandRunner::run(fn); });
        return a;
    };
    action("actOpen1", QStringLiteral("打开..."), [this] { OpenClick(); });
    action(
        "actSave1", QStringLiteral("保存"), [this] { SaveClick(); }, QKeySequence::Save);
    action("actSaveAs1", QStringLiteral("另存为..."), [this] { SaveAsClick(); });
    m_bar->addSeparator();
    // Fixed captions keep the tool bar still; the step shows as the tip.
    QAction* undo = action(
        "actUndo1", QStringLiteral("撤销"), [this] { m_undo.undo(); }, QKeySequence::Undo);
    QAction* redo = action(
        "actRedo1", QStringLiteral("重做"), [this] { m_undo.redo(); }, QKeySequence::Redo);
    // The stack reports only changes of state, so the empty state at the start has to be set by
    // hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&m_undo, &QUndoStack::undoTextChanged, undo, &QAction::setToolTip);
    connect(&m_undo, &QUndoStack::redoTextChanged, redo, &QAction::setToolTip);
    m_bar->addSeparator();
    action("actPageSetup1", QStringLiteral("页面设置..."), [this] { PageSetupClick(); });
    action("actPreview1", QStringLiteral("预览"), [this] { PreviewClick(); });
    m_bar->addSeparator();
    action("actAddText1", QStringLiteral("文本"), [this] { AddObject(TObjectKind::Text); });
    action("actAddPicture1", QStringLiteral("图片"), [this] { AddObject(TObjectKind::Picture); });
    action("actAddLine1", QStringLiteral("线条"), [this] { AddObject(TObjectKind::Line); });
    action("actAddRect1", QStringLiteral("矩形"), [this] { AddObject(TObjectKind::Rect); });
    action("actAddBarcode1", QStringLiteral("条码"), [this] { AddObject(TObjectKind::Barcode); });
    auto* bandMenu = new QMenu(this);
    // Walks the enum values, so the menu has their order, and a kind outside ReportTitle to
    // ReportSummary would not be offered.
    for (int k = int(TBandKind::ReportTitle); k <= int(TBandKind::ReportSummary); ++k) {
        const TBandKind kind = TBandKind(k);
        QAction* a = bandMenu->addAction(TReportTemplate::BandKindCaption(kind));
        a->setObjectName(QStringLiteral("actBand") + TReportTemplate::BandKindName(kind));
        connect(a, &QAction::triggered, this, [this, kind] { CommandRunner::run([this, kind] { AddBand(kind); }); });
    }
    auto* bandButton = new QToolButton(m_bar);
    bandButton->setObjectName(QStringLiteral("btnAddBand1"));
    bandButton->setText(QStringLiteral("添加区"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    m_bar->addWidget(bandButton);
    QAction* del = action(
        "actDelete1", QStringLiteral("删除"), [this] { DeleteSelected(); }, QKeySequence::Delete);
    // Delete works only while a widget holding the action has the focus, which is why the canvas
    // gets it as well. As a window-wide shortcut it would also fire while the user edits text in
    // the property pages.
    del->setShortcutContext(Qt::WidgetShortcut);
    m_canvas->addAction(del);
    m_bar->addSeparator();
    auto* zoom = new QComboBox(m_bar);
    zoom->setObjectName(QStringLiteral("cmbZoom1"));
    for (int percent : {50, 75, 100, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Row 2 is 100%, the scale the canvas starts with. It is set before the signal is connected,
    // so nothing is recalculated.
    zoom->setCurrentIndex(2);
    m_bar->addWidget(zoom);
    connect(zoom, &QComboBox::currentIndexChanged, this,
            [this, zoom] { m_canvas->SetScale(96 / 25.4 * zoom->currentData().toDouble()); });
    auto* grid = new QComboBox(m_bar);
    grid->setObjectName(QStringLiteral("cmbGrid1"));
    for (double mm : {0.5, 1.0, 2.0, 2.5, 5.0})
        grid->addItem(QStringLiteral("网格 %1 mm").arg(mm), mm);
    // Row 1 is 1 mm and must agree with the canvas's initial grid, since no signal passes it on.
    grid->setCurrentIndex(1);
    m_bar->addWidget(grid);
    connect(grid, &QComboBox::currentIndexChanged, this, [this, grid] {
        m_canvas->SetGrid(grid->currentData().toDouble());
        // SetGrid only stores the value, so the new grid lines need a repaint.
        m_canvas->update();
    });
    auto* snap = new QCheckBox(QStringLiteral("对齐网格"), m_bar);
    snap->setObjectName(QStringLiteral("cbSnap1"));
    snap->setChecked(true);
    m_bar->addWidget(snap);
    connect(snap, &QCheckBox::toggled, this, [this](bool on) { m_canvas->SetSnap(on); });
    m_bar->addSeparator();
    action("actClose1", QStringLiteral("关闭"), [this] { reject(); });

    // Fields and variables to insert into texts.
    for (const auto& [name, fields] : m_rep.FieldChoices()) {
        // The names under "u" stand without a data set, as [name], and "u" is not offered as a
        // data set for bands. The others carry theirs: field Code of d0 becomes [d0."Code"].
        if (name == QLatin1String("u")) {
            for (const QString& f : fields)
                ui->cmbField1->addItem(QStringLiteral("[%1]").arg(f));
            continue;
        }
        ui->cmbDataSet1->addItem(name);
        for (const QString& f : fields)
            ui->cmbField1->addItem(QStringLiteral("[%1.\"%2\"]").arg(name, f));
    }
    for (const char* b : {"[Page]", "[TotalPages]", "[Date]", "[Time]", "[Line]"})
        ui->cmbField1->addItem(QString::fromLatin1(b));
    // Leaves at least d0 to choose, the same name that new bands fall back to.
    if (ui->cmbDataSet1->count() == 0)
        ui->cmbDataSet1->addItem(QStringLiteral("d0"));

    connect(m_canvas, &TDesignCanvas::selectionChanged, this, [this] {
        loadProperties();
        refreshBands();
    });
    // A whole drag is one pair of these signals, and so becomes a single undo step.
    connect(m_canvas, &TDesignCanvas::aboutToChange, this, [this] { beginChange(); });
    connect(m_canvas, &TDesignCanvas::changed, this, [this] { endChange(QStringLiteral("移动或改变大小")); });
    connect(ui->lstBands1, &QListWidget::currentRowChanged, this, [this](int row) {
        // refreshBands clears and refills the list, which changes its current row. Without this
        // test that would move the canvas selection.
        if (m_loading || row < 0)
            return;
        m_canvas->Select({row, -1});
        ui->ScrollBox1->ensureVisible(0, int(m_canvas->BandRect(row).top()), 0, 40);
    });
    connect(ui->btnBandUp1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { MoveBand(-1); }); });
    connect(ui->btnBandDown1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { MoveBand(1); }); });
    connect(ui->btnInsertField1, &QPushButton::clicked, this,
            [this] { CommandRunner::run([this] { InsertField(ui->cmbField1->currentText()); }); });
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // The handlers are connected before the first fill; m_loading keeps them quiet while the
    // widgets get their values.
    bindProperties();
    refreshBands();
    loadProperties();
    updateTitle();
}

TDesignerFrm::~TDesignerFrm() = default;

void TDesignerFrm::updateTitle()
{
    // Without a title the report is named by its tag number.
    const QString title = m_rep.Title().isEmpty() ? QString::number(m_rep.Tag()) : m_rep.Title();
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(title, Modified() ? QStringLiteral(" *") : QString()));
}

void TDesignerFrm::beginChange()
{
    // While a change is open, a second call keeps the first snapshot, so the step reaches back to
    // the state before the whole change.
    if (m_pending)
        return;
    // The whole template is serialised, so new template data takes part in undo as soon as
    // ReportFormat writes and reads it.
    m_before = ReportFormat::Write(m_rep.Report());
    m_pending = true;
}

void TDesignerFrm::endChange(const QString& what, int mergeId)
{
    // Without a matching beginChange, m_before would be out of date, so nothing is recorded.
    if (!m_pending)
        return;
    m_pending = false;
    QByteArray after = ReportFormat::Write(m_rep.Report());
    // An edit that ends where it began, such as a drag back to the start, leaves no empty step
    // behind.
    if (after == m_before)
        return;
    // The push calls Snapshot's redo, which passes over its first call, or merges the step into
    // the last one if the ids agree.
    m_undo.push(new Snapshot(this, m_before, std::move(after), what, mergeId));
    refreshBands();
    loadProperties();
}

void TDesignerFrm::restore(const QByteArray& bytes)
{
    // The selection is only a pair of indexes, so it can outlive the reading, which may replace
    // the bands and objects behind any pointer.
    const TDesignCanvas::Selection sel = m_canvas->Selected();
    ReportFormat::Read(bytes, &m_rep.Report());
    m_canvas->Relayout();
    m_canvas->Select(sel);
    // Called explicitly because Select sends no signal when the indexes are the same, although the
    // values behind them may have changed.
    refreshBands();
    loadProperties();
}

TRptBand* TDesignerFrm::targetBand()
{
    TReportTemplate& t = m_rep.Report();
    // The selected band comes first, then the first data band, then simply the first band; null
    // means the template has no bands. SelectedBand also answers when one of its objects is
    // selected.
    if (TRptBand* b = m_canvas->SelectedBand())
        return b;
    for (TRptBand& b : t.bands)
        if (TReportTemplate::IsDataBand(b.kind))
            return &b;
    return t.bands.empty() ? nullptr : &t.bands.front();
}

void TDesignerFrm::AddObject(TObjectKind kind)
{
    beginChange();
    TReportTemplate& t = m_rep.Report();
    // An empty template gets a MasterData band on d0 first, within the same undo step as the
    // object.
    if (!targetBand()) {
        TRptBand b;
        b.kind = TBandKind::MasterData;
        b.dataSet = QStringLiteral("d0");
        t.bands.push_back(b);
    }
    // Asked again, because a band added above was not there for the first call, and push_back can
    // move the others.
    TRptBand* band = targetBand();
    TRptObject o;
    o.kind = kind;
    switch (kind) {
    case TObjectKind::Text:
        // Sizes are in mm, at the top left corner of the band.
        o.rect = QRectF(0, 0, 30, 6);
        o.text = QStringLiteral("文本");
        break;
    case TObjectKind::Picture:
        o.rect = QRectF(0, 0, 40, 30);
        break;
    case TObjectKind::Line:
        // A height of zero makes a horizontal line.
        o.rect = QRectF(0, 0, 50, 0);
        break;
    case TObjectKind::Rect:
        o.rect = QRectF(0, 0, 30, 15);
        // A new rectangle has no fill colour set here, so the four frame sides are what outlines
        // it.
        o.frame = {true, true, true, true};
        break;
    case TObjectKind::Barcode:
        o.rect = QRectF(0, 0, 40, 15);
        o.text = QStringLiteral("[d0.\"Code\"]");
        break;
    }
    band->objects.push_back(o);
    // The pointer leads into t.bands, so its distance from the start is the index. This holds only
    // as long as no band is added in between.
    const int b = int(band - t.bands.data());
    m_canvas->Relayout();
    m_canvas->Select({b, int(band->objects.size()) - 1});
    endChange(QStringLiteral("添加对象"));
    // Gives the arrow keys to the new object at once; after a click in a menu or panel the focus
    // may be elsewhere.
    m_canvas->setFocus();
}

void TDesignerFrm::AddBand(TBandKind kind)
{
    beginChange();
    TReportTemplate& t = m_rep.Report();
    TRptBand band;
    band.kind = kind;
    const TRptBand* selected = m_canvas->SelectedBand();
    if (TReportTemplate::UsesDataSet(kind)) {
        // Takes over the data set of the selected band, so a header or footer added next to its
        // data band belongs to the same data. Read it before the insert below, which can
        // invalidate the selected pointer.
        band.dataSet = selected && TReportTemplate::UsesDataSet(selected->kind) ? selected->dataSet
                                                                                : QStringLiteral("d0");
        // A detail band on d0 would repeat the usual master, so the second data set in the list is
        // taken if there is one: with d0 and d1 offered, it gets d1.
        if (kind == TBandKind::DetailData && band.dataSet == QLatin1String("d0") && ui->cmbDataSet1->count() > 1)
            band.dataSet = ui->cmbDataSet1->itemText(1);
    }
    // The new band goes right after the selected one, or to the end when nothing is selected.
    const int at = m_canvas->Selected().band < 0 ? int(t.bands.size()) : m_canvas->Selected().band + 1;
    t.bands.insert(t.bands.begin() + at, band);
    m_canvas->Relayout();
    m_canvas->Select({at, -1});
    endChange(QStringLiteral("添加报表区"));
}

void TDesignerFrm::DeleteSelected()
{
    const TDesignCanvas::Selection sel = m_canvas->Selected();
    if (sel.band < 0)
        return;
    beginChange();
    TReportTemplate& t = m_rep.Report();
    if (sel.object >= 0) {
        auto& objects = t.bands[size_t(sel.band)].objects;
        objects.erase(objects.begin() + sel.object);
        // The band stays selected after its object is gone, so the next Delete removes the band
        // itself.
        m_canvas->Select({sel.band, -1});
    } else {
        t.bands.erase(t.bands.begin() + sel.band);
        m_canvas->Select({});
    }
    m_canvas->Relayout();
    endChange(QStringLiteral("删除"));
}

void TDesignerFrm::MoveBand(int delta)
{
    const int b = m_canvas->Selected().band;
    TReportTemplate& t = m_rep.Report();
    const int to = b + delta;
    // Covers no selection as well as the first band moved up and the last one moved down. It
    // stands before beginChange, so no change is left open.
    if (b < 0 || to < 0 || to >= int(t.bands.size()))
        return;
    beginChange();
    std::swap(t.bands[size_t(b)], t.bands[size_t(to)]);
    m_canvas->Relayout();
    // The selection follows the band, so pressing the button again moves the same one further.
    m_canvas->Select({to, -1});
    endChange(QStringLiteral("移动报表区"));
}

void TDesignerFrm::InsertField(const QString& expression)
{
    if (expression.isEmpty())
        return;
    TRptObject* o = m_canvas->SelectedObject();
    if (!o) {
        // AddObject closes its own change and selects the new text, so setting the expression is a
        // second undo step: the first undo brings back the default text, the next removes the
        // object.
        AddObject(TObjectKind::Text);
        o = m_canvas->SelectedObject();
        beginChange();
        o->text = expression;
        endChange(QStringLiteral("插入数据"));
        return;
    }
    // Goes in at the text cursor and replaces selected text. The editor's textChanged then carries
    // it into the template and records the undo step, so none is opened here.
    ui->edtText1->insertPlainText(expression);
}

bool TDesignerFrm::OpenClick()
{
    // Must come before OpenFile, which may replace the template; this way even opening a file can
    // be undone.
    beginChange();
    const bool ok = m_rep.OpenFile(this);
    if (ok) {
        m_canvas->Select({});
        m_canvas->Relayout();
        endChange(QStringLiteral("打开"));
    } else {
        // Nothing was opened. The flag has to fall by hand, or the next edit would keep this old
        // snapshot as its starting point.
        m_pending = false;
    }
    return ok;
}

bool TDesignerFrm::SaveClick()
{
    if (!m_rep.Save())
        return false;
    // Marks the present step as saved; undoing or redoing back to it makes the stack clean again.
    m_undo.setClean();
    ui->lblStatus1->setText(QStringLiteral("报表模板已保存."));
    // cleanChanged comes only when the clean state flips, so the title is also set directly.
    updateTitle();
    return true;
}

bool TDesignerFrm::SaveAsClick()
{
    // Unlike SaveClick, this leaves the clean mark of the undo stack where it was.
    if (!m_rep.SaveAs(this))
        return false;
    ui->lblStatus1->setText(QStringLiteral("报表模板已保存到文件."));
    return true;
}

bool TDesignerFrm::PageSetupClick()
{
    // The dialog edits a copy, so cancelling leaves the template alone and no change has to be
    // undone.
    TRptPage page = m_rep.Report().page;
    if (!ReportPages::Ask(this, &page))
        return false;
    beginChange();
    m_rep.Report().page = page;
    m_canvas->Relayout();
    endChange(QStringLiteral("页面设置"));
    return true;
}

void TDesignerFrm::PreviewClick()
{
    // Previews the template as it stands in the designer, including changes not yet saved.
    TPreviewFrm preview(
        m_rep.Report(), m_rep.Sources(), [this](const QString& n, QVariant* v) { return m_rep.Lookup(n, v); },
        m_rep.Title(), this);
    ExecModal(&preview);
}

void TDesignerFrm::reject()
{
    // Read from the left: unmodified closes at once, a declined question closes without saving,
    // and a save that fails keeps the designer open.
    if (Modified() && Confirm(QStringLiteral("\r报表模板已修改, 要保存吗?")) && !SaveClick())
        return;
    QDialog::reject();
}

void TDesignerFrm::refreshBands()
{
    // The old value is put back at the end, so a call from within a loading phase does not end
    // that phase early.
    const bool loading = m_loading;
    m_loading = true;
    ui->lstBands1->clear();
    for (const TRptBand& b : m_rep.Report().bands) {
        QString s = TReportTemplate::BandKindCaption(b.kind);
        if (TReportTemplate::UsesDataSet(b.kind))
            s += QStringLiteral(" (%1)").arg(b.dataSet);
        if (!b.name.isEmpty())
            s += QStringLiteral(" %1").arg(b.name);
        ui->lstBands1->addItem(s);
    }
    // Without a selection the row is -1, which leaves the list with no current row.
    ui->lstBands1->setCurrentRow(m_canvas->Selected().band);
    m_loading = loading;
}

void TDesignerFrm::loadProperties()
{
    m_loading = true;
    const TRptObject* o = m_canvas->SelectedObject();
    const TRptBand* b = m_canvas->SelectedBand();
    if (o) {
        ui->stkProps1->setCurrentWidget(ui->pgObject1);
        const bool text = o->kind == TObjectKind::Text;
        const bool code = o->kind == TObjectKind::Barcode;
        const bool pic = o->kind == TObjectKind::Picture;
        const bool shape = o->kind == TObjectKind::Line || o->kind == TObjectKind::Rect;
        // Set only when different: setPlainText moves the cursor to the start, and as this runs
        // after each keystroke, typing would go in at the wrong place. The other text inputs below
        // are compared for the same reason.
        if (ui->edtText1->toPlainText() != o->text)
            ui->edtText1->setPlainText(o->text);
        ui->edtText1->setEnabled(!shape);
        ui->cmbField1->setEnabled(!shape);
        ui->btnInsertField1->setEnabled(!shape);
        ui->spnX1->setValue(o->rect.x());
        ui->spnY1->setValue(o->rect.y());
        ui->spnW1->setValue(o->rect.width());
        ui->spnH1->setValue(o->rect.height());
        // An empty family means the report's own font, so that one is shown.
        ui->cmbFont1->setCurrentFont(QFont(o->font.family.isEmpty() ? m_rep.Report().fontFamily : o->font.family));
        ui->spnFontSize1->setValue(o->font.size);
        ui->cbBold1->setChecked(o->font.bold);
        ui->cbItalic1->setChecked(o->font.italic);
        ui->cbUnderline1->setChecked(o->font.underline);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmbFont1, ui->spnFontSize1, ui->cbBold1, ui->cbItalic1,
                                                          ui->cbUnderline1})
            w->setEnabled(text || code);
        // Lines and rectangles are drawn in their frame colour, so the button shows that one for
        // them. pickColor makes the same choice.
        showColor(ui->btnColor1, shape ? o->frame.color : o->color);
        showColor(ui->btnFill1, o->fill);
        ui->btnFill1->setEnabled(text || o->kind == TObjectKind::Rect);
        ui->btnNoFill1->setEnabled(ui->btnFill1->isEnabled());
        ui->cmbHAlign1->setCurrentIndex(indexOf(kHAlign, o->align));
        ui->cmbVAlign1->setCurrentIndex(indexOf(kVAlign, o->align));
        ui->cbWordWrap1->setChecked(o->wordWrap);
        ui->cbStretch1->setChecked(o->stretch);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmbHAlign1, ui->cmbVAlign1, ui->cbWordWrap1,
                                                          ui->cbStretch1, ui->cmbFormatKind1, ui->cmbFormat1})
            w->setEnabled(text);
        ui->cbFrameLeft1->setChecked(o->frame.left);
        ui->cbFrameTop1->setChecked(o->frame.top);
        ui->cbFrameRight1->setChecked(o->frame.right);
        ui->cbFrameBottom1->setChecked(o->frame.bottom);
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui->cbFrameLeft1, ui->cbFrameTop1, ui->cbFrameRight1, ui->cbFrameBottom1})
            w->setEnabled(o->kind != TObjectKind::Line);
        ui->spnFrameWidth1->setValue(o->frame.width);
        // The enum value serves as the row, here and for the barcode kind, so the order in the
        // form must match the enums. applyObject converts back the same way.
        ui->cmbFormatKind1->setCurrentIndex(int(o->formatKind));
        if (ui->cmbFormat1->currentText() != o->format)
            ui->cmbFormat1->setCurrentText(o->format);
        ui->cmbBarcode1->setCurrentIndex(int(o->barcode));
        ui->cbShowText1->setChecked(o->showText);
        ui->cmbBarcode1->setEnabled(code);
        ui->cbShowText1->setEnabled(code);
        ui->btnLoadPicture1->setEnabled(pic);
        // Clearing makes sense only once a picture has been loaded.
        ui->btnClearPicture1->setEnabled(pic && !o->picture.isEmpty());
        ui->lblStatus1->setText(QStringLiteral("对象位置 %1, %2 mm, 大小 %3 × %4 mm")
                                    .arg(o->rect.x())
                                    .arg(o->rect.y())
                                    .arg(o->rect.width())
                                    .arg(o->rect.height()));
    } else if (b) {
        ui->stkProps1->setCurrentWidget(ui->pgBand1);
        ui->lblBandKind1->setText(TReportTemplate::BandKindCaption(b->kind));
        if (ui->edtBandName1->text() != b->name)
            ui->edtBandName1->setText(b->name);
        ui->spnBandHeight1->setValue(b->height);
        if (ui->cmbDataSet1->currentText() != b->dataSet)
            ui->cmbDataSet1->setCurrentText(b->dataSet);
        // Options without a meaning for this kind of band are greyed out but still filled, because
        // applyBand reads most of them back whatever the kind.
        ui->cmbDataSet1->setEnabled(TReportTemplate::UsesDataSet(b->kind));
        if (ui->edtCondition1->text() != b->condition)
            ui->edtCondition1->setText(b->condition);
        ui->edtCondition1->setEnabled(b->kind == TBandKind::GroupHeader);
        ui->cbCurrentOnly1->setChecked(b->currentOnly);
        ui->cbStartNewPage1->setChecked(b->startNewPage);
        ui->cbCurrentOnly1->setEnabled(b->kind == TBandKind::MasterData);
        ui->cbStartNewPage1->setEnabled(b->kind == TBandKind::MasterData);
        ui->cbRepeat1->setChecked(b->repeatOnNewPage);
        ui->cbRepeat1->setEnabled(b->kind == TBandKind::DataHeader || b->kind == TBandKind::GroupHeader);
        ui->cbFirstPage1->setChecked(b->printOnFirstPage);
        ui->cbFirstPage1->setEnabled(b->kind == TBandKind::PageHeader || b->kind == TBandKind::PageFooter);
        ui->cbAllowSplit1->setChecked(b->allowSplit);
        ui->cbAllowSplit1->setEnabled(b->kind != TBandKind::PageHeader && b->kind != TBandKind::PageFooter);
        ui->lblStatus1->clear();
    } else {
        ui->stkProps1->setCurrentWidget(ui->pgNone1);
        ui->lblStatus1->clear();
    }
    // Falls to false whatever it was before, unlike in refreshBands; that is why endChange calls
    // this one last.
    m_loading = false;
}

void TDesignerFrm::applyObject()
{
    // Writes back all the controls, not just the one that changed. They must therefore show the
    // selected object already, which loadProperties sees to after each selection change.
    TRptObject* o = m_canvas->SelectedObject();
    if (!o)
        return;
    const bool shape = o->kind == TObjectKind::Line || o->kind == TObjectKind::Rect;
    // A shape has its text editor disabled, so its text is left as it is.
    if (!shape)
        o->text = ui->edtText1->toPlainText();
    o->rect = QRectF(ui->spnX1->value(), ui->spnY1->value(), ui->spnW1->value(), ui->spnH1->value());
    const QString family = ui->cmbFont1->currentFont().family();
    // The report's own font is stored as empty, so the object keeps following the report font if
    // that changes later.
    o->font.family = family == m_rep.Report().fontFamily ? QString() : family;
    o->font.size = ui->spnFontSize1->value();
    o->font.bold = ui->cbBold1->isChecked();
    o->font.italic = ui->cbItalic1->isChecked();
    o->font.underline = ui->cbUnderline1->isChecked();
    // Joins one horizontal and one vertical flag; loadProperties takes them apart again with
    // indexOf.
    o->align = kHAlign[ui->cmbHAlign1->currentIndex()] | kVAlign[ui->cmbVAlign1->currentIndex()];
    o->wordWrap = ui->cbWordWrap1->isChecked();
    o->stretch = ui->cbStretch1->isChecked();
    o->frame.left = ui->cbFrameLeft1->isChecked();
    o->frame.top = ui->cbFrameTop1->isChecked();
    o->frame.right = ui->cbFrameRight1->isChecked();
    o->frame.bottom = ui->cbFrameBottom1->isChecked();
    o->frame.width = ui->spnFrameWidth1->value();
    o->formatKind = TFormatKind(ui->cmbFormatKind1->currentIndex());
    // Choosing no format kind also drops the format text, so no unused pattern stays in the
    // template.
    o->format = o->formatKind == TFormatKind::None ? QString() : ui->cmbFormat1->currentText();
    o->barcode = TBarcodeKind(ui->cmbBarcode1->currentIndex());
    o->showText = ui->cbShowText1->isChecked();
    m_canvas->update();
}

void TDesignerFrm::applyBand()
{
    TRptBand* b = m_canvas->SelectedBand();
    // SelectedBand is set for a selected object too. Without the second test, the band page, which
    // then still shows older values, would be written into that object's band.
    if (!b || m_canvas->SelectedObject())
        return;
    b->name = ui->edtBandName1->text();
    b->height = ui->spnBandHeight1->value();
    if (TReportTemplate::UsesDataSet(b->kind))
        b->dataSet = ui->cmbDataSet1->currentText().trimmed();
    b->condition = ui->edtCondition1->text();
    b->currentOnly = ui->cbCurrentOnly1->isChecked();
    b->startNewPage = ui->cbStartNewPage1->isChecked();
    b->repeatOnNewPage = ui->cbRepeat1->isChecked();
    b->printOnFirstPage = ui->cbFirstPage1->isChecked();
    b->allowSplit = ui->cbAllowSplit1->isChecked();
    // A new height moves the bands below, so the canvas has to be laid out again and not just
    // repainted.
    m_canvas->Relayout();
}

void TDesignerFrm::bindProperties()
{
    // Every edit is one undo step; repeated edits of one control on one
    // selection merge into it (typing a text is one step).
    int next = 1;
    // Builds the handler for one control. It holds its number and method as copies, so it goes on
    // working after this method has returned.
    auto edit = [this](int control, void (TDesignerFrm::*apply)()) {
        return [this, control, apply] {
            if (m_loading)
                return;
            // The selection is read before the edit, because it becomes part of the step's merge
            // id.
            const TDesignCanvas::Selection s = m_canvas->Selected();
            beginChange();
            (this->*apply)();
            m_loading = true;
            // Control 1 on band 0, object 2 gives 1000003; a band itself has object -1 and adds 0.
            // Another control or another selection gives another id and so starts a new step. The
            // ids stay distinct while band and object numbers remain below 999.
            endChange(QStringLiteral("修改属性"), control * 1000000 + s.band * 1000 + s.object + 1);
            m_loading = false;
        };
    };
    // Each connected control takes the next number, so a new one gets its own merge id without
    // further work.
    auto onObject = [&](auto* w, auto signal) { connect(w, signal, this, edit(next++, &TDesignerFrm::applyObject)); };
    auto onBand = [&](auto* w, auto signal) { connect(w, signal, this, edit(next++, &TDesignerFrm::applyBand)); };
    onObject(ui->edtText1, &QPlainTextEdit::textChanged);
    for (QDoubleSpinBox* s : {ui->spnX1, ui->spnY1, ui->spnW1, ui->spnH1, ui->spnFontSize1, ui->spnFrameWidth1})
        onObject(s, &QDoubleSpinBox::valueChanged);
    onObject(ui->cmbFont1, &QFontComboBox::currentFontChanged);
    for (QCheckBox* c : {ui->cbBold1, ui->cbItalic1, ui->cbUnderline1, ui->cbWordWrap1, ui->cbStretch1,
                         ui->cbFrameLeft1, ui->cbFrameTop1, ui->cbFrameRight1, ui->cbFrameBottom1, ui->cbShowText1})
        onObject(c, &QCheckBox::toggled);
    for (QComboBox* c : {ui->cmbHAlign1, ui->cmbVAlign1, ui->cmbFormatKind1, ui->cmbBarcode1})
        onObject(c, &QComboBox::currentIndexChanged);
    onObject(ui->cmbFormat1, &QComboBox::currentTextChanged);
    onBand(ui->edtBandName1, &QLineEdit::textChanged);
    onBand(ui->spnBandHeight1, &QDoubleSpinBox::valueChanged);
    onBand(ui->cmbDataSet1, &QComboBox::currentTextChanged);
    onBand(ui->edtCondition1, &QLineEdit::textChanged);
    for (QCheckBox* c : {ui->cbCurrentOnly1, ui->cbStartNewPage1, ui->cbRepeat1, ui->cbFirstPage1, ui->cbAllowSplit1})
        onBand(c, &QCheckBox::toggled);

    connect(ui->btnColor1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { pickColor(false); }); });
    connect(ui->btnFill1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { pickColor(true); }); });
    connect(ui->btnNoFill1, &QPushButton::clicked, this, [this] {
        if (TRptObject* o = m_canvas->SelectedObject()) {
            beginChange();
            // An invalid colour stands for no fill, and the canvas then skips painting the
            // background.
            o->fill = QColor();
            endChange(QStringLiteral("无底色"));
        }
    });
    connect(ui->btnLoadPicture1, &QPushButton::clicked, this, [this] {
        CommandRunner::run([this] {
            TRptObject* o = m_canvas->SelectedObject();
            if (!o)
                return;
            const QString file = FileDialogs::ask(
                {FileKind::Open,
                 QStringLiteral("载入图片"),
                 {},
                 QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp);;所有文件 (*.*)")});
            // An empty name means that no file was chosen.
            if (file.isEmpty())
                return;
            const QByteArray bytes = ReportFiles::Read(file);
            // The bytes must decode as an image before the template is touched, so a wrong file
            // leaves neither a change nor an undo step.
            if (QImage::fromData(bytes).isNull()) {
                ShowInfo(QStringLiteral("%1 不是可以读取的图片.").arg(file));
                return;
            }
            beginChange();
            // The file's bytes are stored as they are, not the decoded image; the canvas decodes
            // them when it paints.
            o->picture = bytes;
            endChange(QStringLiteral("载入图片"));
        });
    });
    connect(ui->btnClearPicture1, &QPushButton::clicked, this, [this] {
        if (TRptObject* o = m_canvas->SelectedObject()) {
            beginChange();
            o->picture.clear();
            endChange(QStringLiteral("清除图片"));
        }
    });
}

void TDesignerFrm::pickColor(bool fill)
{
    TRptObject* o = m_canvas->SelectedObject();
    if (!o)
        return;
    const bool shape = o->kind == TObjectKind::Line || o->kind == TObjectKind::Rect;
    // A reference into the selected object, kept while the dialog is open: nothing may add or
    // remove objects or bands until the colour is stored.
    QColor& target = fill ? o->fill : (shape ? o->frame.color : o->color);
    QColorDialog dialog(target.isValid() ? target : QColor(Qt::black), this);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    // Opened only after the dialog was accepted, so cancelling leaves no pending change.
    beginChange();
    target = dialog.currentColor();
    endChange(QStringLiteral("颜色"));
}
