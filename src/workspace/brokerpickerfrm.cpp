#include "workspace/brokerpickerfrm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/dataset.h"
#include "core/field.h"
#include "core/messages.h"
#include "users/operatorset.h"
#include "workspace/detailgrid.h"

TBrokerPickerFrm::TBrokerPickerFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BrokerPickerFrm"));
    setWindowTitle(QStringLiteral("选择经纪人..."));
    resize(420, 360);
    m_operators = new TOperatorSet(this);
    auto* v = new QVBoxLayout(this);
    RadioButton1 = new QRadioButton(QStringLiteral("不指定经纪人"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("指定以下经纪人"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    v->addWidget(RadioButton1);
    v->addWidget(RadioButton2);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    m_grid = new TDetailGrid(panel);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    m_grid->SetOperatorSet(m_operators);
    pv->addWidget(m_grid);
    v->addWidget(panel, 1);
    cbUpdateAll1 = new QCheckBox(QStringLiteral("全部指定为该经纪人"), this);
    cbUpdateAll1->setObjectName(QStringLiteral("cbUpdateAll1"));
    v->addWidget(cbUpdateAll1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBtn1"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TBrokerPickerFrm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
    // The list counts only while an operator is to be picked.
    connect(RadioButton2, &QRadioButton::toggled, m_grid, &QWidget::setEnabled);
}

QString TBrokerPickerFrm::Broker() const
{
    TDataSet* ds = m_operators->DataSet();
    if (!RadioButton2->isChecked() || !ds->Active() || ds->IsEmpty())
        return {};
    return m_operators->LoginIdFld->AsString();
}

bool TBrokerPickerFrm::UpdateAll() const
{
    return cbUpdateAll1->isChecked();
}

void TBrokerPickerFrm::accept()
{
    TDataSet* ds = m_operators->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    if (cbUpdateAll1->isChecked()) {
        const QString name = RadioButton2->isChecked() ? m_operators->NameFld->AsString() : QString();
        if (!Confirm(QString(kConfirmAll).replace(QStringLiteral("%s"), name)))
            return;
    }
    QDialog::accept();
}
