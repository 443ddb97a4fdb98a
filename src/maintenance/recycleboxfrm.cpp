#include "maintenance/recycleboxfrm.h"

#include <QToolButton>

#include "core/commandrunner.h"
#include "core/ui/helpviewer.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "ui_recycleboxfrm.h"
#include "workspace/grids/detailgrid.h"

TRecycleboxFrm::TRecycleboxFrm(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TRecycleboxFrm>()),
      m_houses(new THouseMgr(this)),
      m_clients(new TClientMgr(this))
{
    ui->setupUi(this);
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    ui->Panel1->layout()->addWidget(m_grid);
    m_houses->OpenRecycled();
    m_clients->OpenRecycled();

    const auto command = [this](void (TRecycleboxFrm::*cmd)()) {
        return [this, cmd] { CommandRunner::run([this, cmd] { (this->*cmd)(); }); };
    };
    connect(ui->ToolButton1, &QToolButton::clicked, this, command(&TRecycleboxFrm::ToolButton1Click));
    connect(ui->ToolButton2, &QToolButton::clicked, this, command(&TRecycleboxFrm::ToolButton2Click));
    connect(ui->tbDrop1, &QToolButton::clicked, this, command(&TRecycleboxFrm::DropClick));
    connect(ui->tbRecove1, &QToolButton::clicked, this, command(&TRecycleboxFrm::RecoverClick));
    connect(ui->ToolButton3, &QToolButton::clicked, this, command(&TRecycleboxFrm::ExportClick));
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button4, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("回收站")); }); });
    ToolButton1Click();
}

TRecycleboxFrm::~TRecycleboxFrm()
{
    // The grid lets go of the lists before the managers go.
    m_grid->SetDataSet(nullptr);
}

void TRecycleboxFrm::ToolButton1Click()
{
    m_showsHouses = true;
    ui->ToolButton1->setChecked(true);
    m_grid->SetHouseSet(m_houses);
}

void TRecycleboxFrm::ToolButton2Click()
{
    m_showsHouses = false;
    ui->ToolButton2->setChecked(true);
    m_grid->SetClientSet(m_clients);
}

void TRecycleboxFrm::DropClick()
{
    if (m_showsHouses)
        m_houses->DropClick();
    else
        m_clients->DropClick();
}

void TRecycleboxFrm::RecoverClick()
{
    // For a recycled row the recycle command restores without a question;
    // a restored row leaves the set, a refused one stays.
    TDataSet* shown = m_grid->DataSet();
    const int before = shown ? shown->RecordCount() : 0;
    if (m_showsHouses)
        m_houses->PutinRecycleClick();
    else
        m_clients->PutinRecycleClick();
    if (shown && shown->RecordCount() < before)
        m_restored = true;
}

void TRecycleboxFrm::ExportClick()
{
    // The grid's general export: over the rows shown, no stored column choice.
    m_grid->ExportClick();
}
