/*
 * Shows the tax set in a grid and keeps the grid's current row and the set's current record in
 * step, in both directions. The buttons run their actions through CommandRunner, and the actions
 * leave the changes to TTaxSet, which works on its own current record; edit and delete therefore
 * carry the grid's row over first.
 */
#include "tools/frataxcfgor.h"

#include <QHeaderView>

#include "core/commandrunner.h"
#include "core/datasetmodel.h"
#include "data/taxset.h"
#include "tools/taxeditorfrm.h"
#include "ui_frataxcfgor.h"

TfraTaxCfgor::TfraTaxCfgor(TTaxSet& taxes, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfraTaxCfgor>()), m_taxes(taxes)
{
    ui->setupUi(this);
    m_model = new TDataSetModel(taxes.DataSet(), this);
    ui->DBGrid1->setModel(m_model);
    ui->DBGrid1->verticalHeader()->hide();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TField* f = m_model->fieldOfColumn(c);
        // The amounts belong to the calculator.
        const bool shown = f->Visible() && f != taxes.LiveTaxFund && f != taxes.UnLiveTaxFund;
        ui->DBGrid1->setColumnHidden(c, !shown);
    }
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // setModel gives the view a new selection model, so this connection has to follow it.
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfraTaxCfgor::followGrid);
    // The grid shows the set's current row, and the other way round.
    connect(taxes.DataSet(), &TDataSet::currentChanged, this, [this](int row) {
        // The comparison ends the circle: selecting the row calls followGrid, which finds the set
        // already there and does nothing.
        if (row >= 0 && ui->DBGrid1->currentIndex().row() != row)
            ui->DBGrid1->setCurrentIndex(m_model->index(row, 1));
    });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { AddClick(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { EditClick(); }); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { DeleteClick(); }); });
}

TfraTaxCfgor::~TfraTaxCfgor() = default;

void TfraTaxCfgor::followGrid()
{
    const int row = ui->DBGrid1->currentIndex().row();
    TDataSet* ds = m_taxes.DataSet();
    // Rows and record numbers both count from zero here. The record moves only in browse state, so
    // a selection change during an insert or edit leaves the set where it is; row -1, no current
    // cell, is ignored.
    if (row >= 0 && row < ds->RecordCount() && row != ds->RecNo() && ds->state() == TDataSet::dsBrowse)
        ds->SetRecNo(row);
}

void TfraTaxCfgor::AddClick()
{
    TTaxEditorFrm editor(this);
    m_taxes.AddWithEditor(editor);
}

void TfraTaxCfgor::EditClick()
{
    // Without this a grid row that was not followed earlier would leave another record to be
    // edited.
    followGrid();
    TTaxEditorFrm editor(this);
    m_taxes.EditWithEditor(editor);
}

void TfraTaxCfgor::DeleteClick()
{
    followGrid();
    m_taxes.DeleteTax();
}
