/*
 * Shows four purchase calculators as tabs of one modal dialog and can fill them with the same area
 * and price. The static entry points build a new dialog for each call, so no input carries over,
 * and ExecuteForHouse sets the values before the dialog opens.
 */
#include "tools/calculatorfrm.h"

#include <cmath>

#include "core/commandrunner.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "tools/loanfra.h"
#include "tools/shuilvfra.h"
#include "tools/zuhefra.h"
#include "ui_calculatorfrm.h"

TCalculatorFrm::TCalculatorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TCalculatorFrm>())
{
    ui->setupUi(this);
    // Qt owns the pages through their parent, so the plain pointers need no delete.
    m_anjie = new TanjieFra(this);
    m_gongjijin = new TgongjijinFra(this);
    m_zuhe = new TzuheFra(this);
    m_shuilv = new TshuilvFra(this);
    m_anjie->setObjectName(QStringLiteral("anjieFra1"));
    m_gongjijin->setObjectName(QStringLiteral("gongjijinFra1"));
    m_zuhe->setObjectName(QStringLiteral("zuheFra1"));
    m_shuilv->setObjectName(QStringLiteral("shuilvFra1"));
    ui->PageControl1->addTab(m_anjie, QStringLiteral("按揭计算"));
    ui->PageControl1->addTab(m_gongjijin, QStringLiteral("公积金计算"));
    ui->PageControl1->addTab(m_zuhe, QStringLiteral("组合计算"));
    ui->PageControl1->addTab(m_shuilv, QStringLiteral("税费计算"));
    // Closing by the button counts as acceptance; Execute and ExecuteForHouse ignore the result.
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("购房计算器")); }); });
}

TCalculatorFrm::~TCalculatorFrm() = default;

QList<TPriceEntryFra*> TCalculatorFrm::frames() const
{
    // Every page in this list receives the area and price; a new page must be added here as well
    // as to the tabs.
    return {m_anjie, m_gongjijin, m_zuhe, m_shuilv};
}

void TCalculatorFrm::SetArea(Money area)
{
    for (TPriceEntryFra* f : frames())
        f->SetArea(area);
}

void TCalculatorFrm::SetPrice(Money unitPrice)
{
    for (TPriceEntryFra* f : frames())
        f->SetPrice(unitPrice);
}

void TCalculatorFrm::Execute(QWidget* parent)
{
    TCalculatorFrm frm(parent);
    ExecModal(&frm);
}

void TCalculatorFrm::ExecuteForHouse(QWidget* parent, double buildArea, double unitPrice)
{
    TCalculatorFrm frm(parent);
    // Round to nearest, ties to even, as the pages show no decimals.
    frm.SetArea(Money::FromDouble(std::nearbyint(buildArea)));
    // Ties go to the even neighbour in the default rounding mode: 10000.5 becomes 10000 and
    // 10001.5 becomes 10002.
    frm.SetPrice(Money::FromDouble(std::nearbyint(unitPrice)));
    ExecModal(&frm);
}
