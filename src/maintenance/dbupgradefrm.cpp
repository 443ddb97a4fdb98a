#include "maintenance/dbupgradefrm.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "ui_dbupgradefrm.h"

TDBUpgradeFrm::TDBUpgradeFrm(TDatabase& db, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDBUpgradeFrm>()), m_choices(new QButtonGroup(this)), m_upgrader(db)
{
    ui->setupUi(this);
    const QList<TDBUpgrader::Choice>& choices = TDBUpgrader::Choices();
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices.at(i).caption, ui->RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        ui->RadioGroup1->layout()->addWidget(b);
        m_choices->addButton(b, i);
    }
    connect(ui->RadioButton2, &QRadioButton::toggled, ui->RadioGroup1, &QWidget::setEnabled);
    connect(ui->OkBtn1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { OkBtn1Click(); }); });
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("升级")); }); });
}

TDBUpgradeFrm::~TDBUpgradeFrm() = default;

int TDBUpgradeFrm::Choice() const
{
    return m_choices->checkedId();
}

void TDBUpgradeFrm::OkBtn1Click()
{
    if (ui->RadioButton1->isChecked()) {
        accept();
        return;
    }
    if (Choice() < 0) {
        ShowMessage(QStringLiteral("必须选择升级方式"));
        return;
    }
    const auto progress = [this](int position, int maximum) {
        ui->ProgressBar1->setMaximum(maximum);
        ui->ProgressBar1->setValue(position);
        ui->ProgressBar1->repaint();
    };
    if (m_upgrader.Run(Choice(), progress) == TDBUpgrader::Result::Succeeded)
        accept();
}
