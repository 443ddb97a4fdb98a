/*
 * Lets the user pick an operator from a grid, or none, and optionally apply the choice to a whole
 * list. The radio button decides whether the grid's current row counts. Callers read Broker and
 * UpdateAll after an accepted close; this form changes no listing itself.
 */
#include "workspace/pickers/brokerpickerfrm.h"

#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/field.h"
#include "core/messages.h"
#include "ui_brokerpickerfrm.h"
#include "users/operatorset.h"
#include "workspace/grids/detailgrid.h"

TBrokerPickerFrm::TBrokerPickerFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TBrokerPickerFrm>())
{
    ui->setupUi(this);
    m_operators = new TOperatorSet(this);
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    m_grid->SetOperatorSet(m_operators);
    ui->Panel1->layout()->addWidget(m_grid);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TBrokerPickerFrm::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // The list counts only while an operator is to be picked.
    connect(ui->RadioButton2, &QRadioButton::toggled, m_grid, &QWidget::setEnabled);
}

TBrokerPickerFrm::~TBrokerPickerFrm() = default;

// The current row's login id is given only while the operator choice is on; otherwise the answer
// is empty, though the grid still has a current row.
QString TBrokerPickerFrm::Broker() const
{
    TDataSet* ds = m_operators->DataSet();
    if (!ui->RadioButton2->isChecked() || !ds->Active() || ds->IsEmpty())
        return {};
    return m_operators->LoginIdFld->AsString();
}

bool TBrokerPickerFrm::UpdateAll() const
{
    return ui->cbUpdateAll1->isChecked();
}

// Returning without calling the base leaves the dialog open, which is how a declined question
// keeps the user's choices.
void TBrokerPickerFrm::accept()
{
    TDataSet* ds = m_operators->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    if (ui->cbUpdateAll1->isChecked()) {
        // The constant is copied because replace changes its string in place; %s is not a marker
        // that QString::arg knows.
        const QString question =
            ui->RadioButton2->isChecked()
                ? QString(kConfirmAll).replace(QStringLiteral("%s"), m_operators->NameFld->AsString())
                : kConfirmClearAll;
        if (!Confirm(question))
            return;
    }
    QDialog::accept();
}
