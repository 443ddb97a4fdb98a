/*
 * Runs a calculator page for a single loan, with m_loan and the property kind choosing the rate
 * table. loadTerms keeps the table's rows in m_rows in the order of the term list, calculate finds
 * the chosen row by its position and fills m_figures and the output boxes, and the schedule is
 * built from those same figures.
 */
#include "tools/loanfra.h"

#include "core/commandrunner.h"
#include "tools/repayschedule.h"
#include "tools/schedulefrm.h"
#include "ui_loanfra.h"

TLoanFra::TLoanFra(LoanCalc::Loan loan, QWidget* parent)
    : TPriceEntryFra(parent), ui(std::make_unique<Ui::TLoanFra>()), m_loan(loan)
{
    ui->setupUi(this);
    spinEdit(ui->UpDown1)->setObjectName(QStringLiteral("EdtRate1"));
    bindEntry(ui->RadioButton3, ui->RadioButton4, ui->EdtPrice1, ui->EdtArea1, ui->EdtHouse1);
    // Loaded once by hand, as the combo's signal is not connected until the next statement.
    loadTerms();
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { CommandRunner::run([this] { loadTerms(); }); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { CalculateClick(); }); });
    connect(ui->btnSchedule1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { ScheduleClick(); }); });
}

TLoanFra::~TLoanFra() = default;

void TLoanFra::loadTerms()
{
    // Rows and list are replaced together because selectedTerm matches them by position. Pointers
    // it returned earlier do not survive this.
    m_rows = TRate().LoadRates(LoanCalc::TableOf(m_loan, ui->ComboBox1->currentIndex()));
    fillTerms(ui->CmBxYear1, m_rows);
}

bool TLoanFra::calculate()
{
    const RRates* term = selectedTerm(ui->CmBxYear1, m_rows);
    // Without a term the boxes and m_figures keep their earlier contents.
    if (!term)
        return false;
    const Money total = totalPrice();
    m_figures = LoanCalc::Single(total, readNumber(spinEdit(ui->UpDown1)), *term);
    ui->EdtTotal1->setText(LoanCalc::Output(m_figures.Loan));
    ui->EdtFirst1->setText(LoanCalc::Output(m_figures.First));
    ui->EdtMonth1->setText(LoanCalc::Output(m_figures.Month));
    ui->EdtReturn1->setText(LoanCalc::Output(m_figures.Return));
    ui->EdtAccrual1->setText(LoanCalc::Output(m_figures.Accrual));
    return true;
}

void TLoanFra::CalculateClick()
{
    calculate();
}

void TLoanFra::ScheduleClick()
{
    // Computes afresh so that the schedule fits what the boxes hold now.
    if (!calculate())
        return;
    // Not null here: calculate has just found a term in the same list.
    const RRates* term = selectedTerm(ui->CmBxYear1, m_rows);
    TScheduleFrm::Execute(this, ui->CmBxYear1->currentText(),
                          RepaySchedule::EqualInstalments(m_figures.Loan, m_figures.Month, term->Months));
}
