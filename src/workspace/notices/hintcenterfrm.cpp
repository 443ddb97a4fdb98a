/*
 * Shows one of three reminder lists held by a THintMgr in a single grid, switched by radio
 * buttons. Prepare refreshes the manager and then rewrites the captions, while ShowCounts only
 * rewrites them.
 */
#include "workspace/notices/hintcenterfrm.h"

#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/ui/helpviewer.h"
#include "operations/hintmgr.h"
#include "ui_hintcenterfrm.h"
#include "workspace/grids/detailgrid.h"

// A manager made here is a child of the dialog, so Qt deletes it after the destructor body has
// released the grid.
THintCenterFrm::THintCenterFrm(THintMgr* mgr, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::THintCenterFrm>()), m_mgr(mgr ? mgr : new THintMgr(this))
{
    ui->setupUi(this);
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    ui->Panel1->layout()->addWidget(m_grid);
    for (QRadioButton* b : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3})
        connect(b, &QRadioButton::clicked, this, [this] { CommandRunner::run([this] { RadioButtonClick(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { done(CloseResult); });
    HelpViewer::BindButton(ui->Button4, QStringLiteral("事务提醒"));
    ui->RadioButton1->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to show the first list.
    RadioButtonClick();
}

THintCenterFrm::~THintCenterFrm()
{
    // The grid lets go of the lists before a manager of our own goes.
    m_grid->SetDataSet(nullptr);
}

bool THintCenterFrm::Prepare()
{
    const bool due = m_mgr->Refresh();
    ShowCounts();
    return due;
}

void THintCenterFrm::ShowCounts()
{
    const QStringList captions = m_mgr->Captions();
    const QList<QRadioButton*> buttons{ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
    // value() gives an empty caption if the manager returns fewer than three.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(captions.value(i));
}

void THintCenterFrm::RadioButtonClick()
{
    if (ui->RadioButton1->isChecked())
        m_grid->SetHouseVisitHints(m_mgr->VisitHintSet);
    else if (ui->RadioButton2->isChecked())
        m_grid->SetDealHints(m_mgr->DealHintSet);
    else
        m_grid->SetClientVisitHintSet(m_mgr->ClientVisitHintSet);
}
