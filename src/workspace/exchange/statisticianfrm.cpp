/*
 * Counts records by a chosen attribute and shows the result twice, as pie slices and as grid rows
 * with a total. Choosing a table fills the list of attributes; choosing an attribute runs
 * ItemClick, which has the TCountSet count and then rebuilds the pie from its rows. The grid needs
 * no such step: its footer model listens to a model over the same data set and resets itself. The
 * constructor runs the first count, so the window opens with data, and printing draws the chart as
 * it stands.
 */
#include "workspace/exchange/statisticianfrm.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>

#include "core/commandrunner.h"
#include "core/datasetmodel.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/countset.h"
#include "data/shopset.h"
#include "ui_statisticianfrm.h"
#include "workspace/exchange/wizardpages.h"

// The counts with one more row below them: the total of the counts.
class TCountFooterModel : public QAbstractTableModel {
public:
    // Wraps a model it owns over the counted rows and passes nearly everything through, adding one
    // row that exists only here. The count set is borrowed and must outlive the model.
    TCountFooterModel(TCountSet* counts, QObject* parent)
        : QAbstractTableModel(parent), m_counts(counts), m_source(new TDataSetModel(counts->DataSet(), this))
    {
        // A count replaces every row at once.
        auto reset = [this] {
            beginResetModel();
            endResetModel();
        };
        // Any change to the rows alters the total, and a different row count also moves the
        // footer, so all four signals end in the same full reset.
        connect(m_source, &QAbstractItemModel::modelReset, this, reset);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, reset);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, reset);
        connect(m_source, &QAbstractItemModel::dataChanged, this, reset);
    }

    // Added up afresh on each call, so no stored total can go stale. A closed set gives 0, since
    // Active() is tested before RecordCount().
    int Sum() const
    {
        int sum = 0;
        TDataSet* ds = m_counts->DataSet();
        for (int r = 0; ds->Active() && r < ds->RecordCount(); ++r)
            sum += VarToInt(m_counts->CountField->ValueAt(r));
        return sum;
    }
    // The footer sits just past the last source row: with three counted rows it is row 3, with
    // none it is row 0.
    bool IsFooter(int row) const { return row == m_source->rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_source->rowCount() + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return m_source->columnCount(parent); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The source has no such row, so it is not asked for a title.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole && IsFooter(section))
            return QString();
        return m_source->headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Enabled so that it is not drawn greyed out, but not selectable: it stands for no record.
        return IsFooter(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!IsFooter(index.row()))
            return m_source->data(m_source->index(index.row(), index.column()), role);
        // Footer cells are matched by field, not by column number, so the total and its caption
        // stay under the right titles if the fields are reordered.
        const TField* f = m_source->fieldOfColumn(index.column());
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::TextAlignmentRole && f)
            return QVariant::fromValue(f->Alignment());
        if (role != Qt::DisplayRole)
            return {};
        if (f == m_counts->CountField)
            return Sum();
        return f == m_counts->ItemField ? QStringLiteral("合计") : QVariant();
    }

private:
    TCountSet* m_counts;
    TDataSetModel* m_source;
};

TStatisticianFrm::TStatisticianFrm(QWidget* mainWindow)
    : QDialog(mainWindow),
      ui(std::make_unique<Ui::TStatisticianFrm>()),
      m_counts(new TCountSet(this)),
      m_series(new QPieSeries(this))
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* chart = new QChart();
    // addSeries takes the series over from the window and setChart takes over the chart, so
    // m_series is from then on a borrowed pointer to an object the chart frees.
    chart->addSeries(m_series);
    chart->legend()->setAlignment(Qt::AlignRight);
    // The view comes with a chart of its own, which setChart hands back
    // without an owner.
    QChart* own = ui->Chart1->chart();
    ui->Chart1->setChart(chart);
    delete own;
    ui->Chart1->setRenderHint(QPainter::Antialiasing);

    m_footer = new TCountFooterModel(m_counts, this);
    ui->DBGrid1->setModel(m_footer);
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Both dates start at today without a limit: the first count covers
    // every row, as the cleared boxes say.
    for (auto* picker : {ui->dtpBeginDate1, ui->dtpEndDate1}) {
        picker->SetShowCheckbox(true);
        picker->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        picker->SetChecked(false);
    }

    ui->PageControl1->setCurrentIndex(0);
    ui->cmbTable1->addItems({QStringLiteral("房源"), QStringLiteral("客户")});
    ui->cmbShop1->addItem(QStringLiteral("不限"), -1);
    TShopSet& shops = SharedShopSet();
    // Each entry carries its shop's id as item data, which ItemClick reads back; the first entry
    // stands for no limit and carries -1.
    for (int r = 0; shops.DataSet()->Active() && r < shops.DataSet()->RecordCount(); ++r)
        ui->cmbShop1->addItem(shops.ShopNameFld->DisplayTextAt(r), VarToInt(shops.IdFld->ValueAt(r)));
    ui->cmbShop1->setCurrentIndex(0);

    connect(ui->cmbTable1, &QComboBox::currentIndexChanged, this, &TStatisticianFrm::TableChange);
    // A click counts again after the shop or dates changed; a move of the
    // current item (mouse or keys) counts the new item.
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this] {
        // Pressing the mouse on another item changes the current row, and releasing it gives
        // itemClicked as well. The flag lets the second signal know the count is already done, so
        // one click does not count twice.
        m_countedOnChange = true;
        CommandRunner::run([this] { ItemClick(); });
    });
    connect(ui->ListBox1, &QListWidget::itemClicked, this, [this] {
        if (!std::exchange(m_countedOnChange, false))
            CommandRunner::run([this] { ItemClick(); });
    });
    connect(ui->PrintBtn1, &QPushButton::clicked, this, WizardPages::Command(this, &TStatisticianFrm::PrintClick));

    ui->cmbTable1->setCurrentIndex(0);
    // Called by hand because the combo box already stands at 0 once it is filled, so setting the
    // index to 0 again sends no signal.
    TableChange(0);
    if (ui->ListBox1->count() > 0)
        ui->ListBox1->setCurrentRow(0);
    // Selecting the first row above has counted and set the flag. Without this reset the user's
    // first click on that row would be ignored.
    m_countedOnChange = false;
}

TStatisticianFrm::~TStatisticianFrm() = default;

TStatisticianFrm* TStatisticianFrm::Open(QWidget* mainWindow)
{
    auto* frm = new TStatisticianFrm(mainWindow);
    frm->show();
    return frm;
}

void TStatisticianFrm::showEvent(QShowEvent* event)
{
    ui->dtpBeginDate1->SetChecked(false);
    ui->dtpEndDate1->SetChecked(false);
    // Puts the middle of the window over the middle of its parent: a 400 by 300 window over an 800
    // by 600 one at (100, 100) lands at (300, 250).
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TStatisticianFrm::TableChange(int index)
{
    QStringList items;
    m_counts->ListItems(index, items);
    // Clearing and filling the list must not count: the current item would change half-way
    // through. Nothing is counted for the new table until an item is chosen.
    const QSignalBlocker block(ui->ListBox1);
    ui->ListBox1->clear();
    ui->ListBox1->addItems(items);
}

int TStatisticianFrm::FooterSum() const
{
    return m_footer->Sum();
}

void TStatisticianFrm::ItemClick()
{
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    if (!item)
        return;
    // Both the first entry and an empty choice (index -1) mean every shop.
    const int shopId = ui->cmbShop1->currentIndex() <= 0 ? -1 : ui->cmbShop1->currentData().toInt();
    m_counts->Count(ui->cmbTable1->currentIndex(), item->text(), ui->dtpBeginDate1->AsDate(), ui->dtpEndDate1->AsDate(),
                    shopId);

    // Clearing also frees the old slices, so no slice pointer may be kept from one count to the
    // next.
    m_series->clear();
    TDataSet* ds = m_counts->DataSet();
    for (int r = 0; ds->Active() && r < ds->RecordCount(); ++r) {
        const QString itm = m_counts->ItemField->DisplayTextAt(r);
        const int cnt = VarToInt(m_counts->CountField->ValueAt(r));
        // The count is part of the label, as in "A 12"; a row without text is labelled with the
        // number alone.
        QPieSlice* slice = m_series->append(
            itm.isEmpty() ? QString::number(cnt) : itm + QLatin1Char(' ') + QString::number(cnt), cnt);
        slice->setLabelVisible(true);
    }
    ui->Chart1->chart()->setTitle(ui->cmbTable1->currentText() + QStringLiteral(" . ") + item->text());
}

void TStatisticianFrm::PrintChart(QPrinter* printer)
{
    QPainter painter;
    // begin fails when the printer or the output file cannot be opened; the user is told and
    // nothing is drawn.
    if (!painter.begin(printer)) {
        ShowInfo(QStringLiteral("无法打印: 打印机没有准备好."));
        return;
    }
    const QRect page = painter.viewport();
    // Only the visible chart area is taken, scaled by the smaller of the two ratios: 400 by 300 on
    // a page of 2000 by 1000 becomes about 1333 by 1000.
    ui->Chart1->render(&painter, QRectF(page), ui->Chart1->viewport()->rect(), Qt::KeepAspectRatio);
    painter.end();
}

void TStatisticianFrm::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(ui->Chart1->chart()->title());
    // The dialog works on this same printer object, so what the user picks there, the orientation
    // included, is what PrintChart draws with.
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle(QStringLiteral("打印"));
    if (ExecModal(&dlg) == QDialog::Accepted)
        PrintChart(&printer);
}
