/*
 * Shows one row per column item and edits only the tick text in the second cell, so the grid is
 * the working copy while the dialog is open. SetItems fills the grid and m_items together, row n
 * standing for item n. OK reads the ticks back by that position, and Cancel rejects without
 * touching m_items.
 */
#include "workspace/grids/xvisiblefrm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "core/commandrunner.h"
#include "ui_xvisiblefrm.h"

TxVisibleFrm::TxVisibleFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TxVisibleFrm>())
{
    ui->setupUi(this);
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->StringGrid1->verticalHeader()->hide();
    ConnectCommand(ui->StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { ToggleRow(row); });
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TxVisibleFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TxVisibleFrm::~TxVisibleFrm() = default;

void TxVisibleFrm::SetItems(const RColItems& items)
{
    m_items = items;
    QTableWidget* grid = ui->StringGrid1;
    grid->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(items[row].Caption));
        auto* tick = new QTableWidgetItem(items[row].Visible ? Tick : QString());
        tick->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, 1, tick);
    }
}

void TxVisibleFrm::ToggleRow(int row)
{
    // A row outside the grid has no item, so the toggle does nothing there, and RowTicked answers
    // false.
    QTableWidgetItem* tick = ui->StringGrid1->item(row, 1);
    if (tick)
        tick->setText(tick->text() == Tick ? QString() : Tick);
}

bool TxVisibleFrm::RowTicked(int row) const
{
    const QTableWidgetItem* tick = ui->StringGrid1->item(row, 1);
    return tick && tick->text() == Tick;
}

void TxVisibleFrm::OkBtnClick()
{
    // The ticks are copied before accept(), so a caller that sees Accepted finds them in Items().
    for (int row = 0; row < m_items.size(); ++row)
        m_items[row].Visible = RowTicked(row);
    accept();
}
