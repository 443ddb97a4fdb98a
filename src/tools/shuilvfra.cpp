/*
 * Computes the taxes of a purchase from the entered price and area and shows them in a grid with a
 * separate one-row table as footer. A click on the button reads the boxes, lets the tax set fill
 * its two amount columns, and then showFooter adds those columns up. The footer uses the same
 * column indexes as the grid's model, and the constructor ties its widths and scrolling to the
 * grid.
 */
#include "tools/shuilvfra.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/commandrunner.h"
#include "core/datasetmodel.h"
#include "core/utils.h"
#include "data/taxset.h"
#include "tools/loancalc.h"
#include "ui_shuilvfra.h"

namespace {
QString amountText(double v)
{
    // The value passes through text with six decimals to become Money; one that Money cannot parse
    // is shown with up to 15 significant digits instead.
    Money m;
    return Money::TryParse(QString::number(v, 'f', 6), &m) ? LoanCalc::Output(m) : QString::number(v, 'g', 15);
}

// The amount columns in the calculator's pattern.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // A row without an amount shows an empty cell; text that is not a number falls through to
        // the default display.
        if (value.toString().isEmpty())
            return {};
        bool ok = false;
        const double v = value.toString().toDouble(&ok);
        return ok ? amountText(v) : QStyledItemDelegate::displayText(value, locale);
    }
};
}  // namespace

TshuilvFra::TshuilvFra(QWidget* parent)
    : TPriceEntryFra(parent), ui(std::make_unique<Ui::TshuilvFra>()), m_taxes(new TTaxSet(this))
{
    ui->setupUi(this);
    // The base class receives the boxes themselves, so this has to follow setupUi, which creates
    // them.
    bindEntry(ui->RadioButton3, ui->RadioButton4, ui->EdtPrice1, ui->EdtArea1, ui->EdtHouse1);
    m_model = new TDataSetModel(m_taxes->DataSet(), this);
    ui->DBGrid1->setModel(m_model);
    ui->DBGrid1->verticalHeader()->hide();
    auto* amounts = new AmountDelegate(this);
    ui->FooterGrid1->setColumnCount(m_model->columnCount());
    ui->FooterGrid1->setRowCount(1);
    ui->FooterGrid1->horizontalHeader()->hide();
    ui->FooterGrid1->verticalHeader()->hide();
    ui->FooterGrid1->setFixedHeight(ui->FooterGrid1->verticalHeader()->defaultSectionSize() + 4);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TField* f = m_model->fieldOfColumn(c);
        const bool shown = f && f->Visible();
        ui->DBGrid1->setColumnHidden(c, !shown);
        // Hidden columns exist in the footer too, so that column c means the same field in both
        // tables.
        ui->FooterGrid1->setColumnHidden(c, !shown);
        if (f == m_taxes->LiveTaxFund || f == m_taxes->UnLiveTaxFund)
            ui->DBGrid1->setItemDelegateForColumn(c, amounts);
        // Every column gets an item, hidden ones included, because showFooter uses item(0, c)
        // without a null test.
        ui->FooterGrid1->setItem(0, c, new QTableWidgetItem());
    }
    // The footer follows the grid's columns.
    connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int size) { ui->FooterGrid1->setColumnWidth(c, size); });
    connect(ui->DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, ui->FooterGrid1->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The signal above reports later changes only, so the present widths are copied once here.
    for (int c = 0; c < m_model->columnCount(); ++c)
        ui->FooterGrid1->setColumnWidth(c, ui->DBGrid1->columnWidth(c));
    showFooter();
    connect(ui->Button1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { CalculateClick(); }); });
}

TshuilvFra::~TshuilvFra() = default;

void TshuilvFra::CalculateClick()
{
    // Area and total are both read before the taxes are computed, so a box that ends the command
    // leaves the earlier amounts and the footer's sums as they were.
    const Money area = readNumber(ui->EdtArea1);
    const Money total = totalPrice();
    m_taxes->ComputeTaxes(total.ToDouble(), area.ToDouble());
    showFooter();
}

void TshuilvFra::showFooter()
{
    m_liveTotal = m_unLiveTotal = 0;
    TDataSet* ds = m_taxes->DataSet();
    // Tells "no amounts yet" from a sum of zero. If all cells are null, both sums stay blank; a
    // single row with null and 0 is enough to show a zero in both columns.
    bool any = false;
    // A closed data set skips the loop, which leaves both sums at 0 and only the label in the
    // footer.
    for (int r = 0; ds->Active() && r < ds->RecordCount(); ++r) {
        const QVariant live = m_taxes->LiveTaxFund->ValueAt(r), unLive = m_taxes->UnLiveTaxFund->ValueAt(r);
        any = any || !VarIsNull(live) || !VarIsNull(unLive);
        m_liveTotal += VarToFloat(live);
        m_unLiveTotal += VarToFloat(unLive);
    }
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TField* f = m_model->fieldOfColumn(c);
        QString text;
        if (f == m_taxes->TaxNameFld)
            text = QStringLiteral("合计");
        else if (any && f == m_taxes->LiveTaxFund)
            text = amountText(m_liveTotal);
        else if (any && f == m_taxes->UnLiveTaxFund)
            text = amountText(m_unLiveTotal);
        ui->FooterGrid1->item(0, c)->setText(text);
    }
}
