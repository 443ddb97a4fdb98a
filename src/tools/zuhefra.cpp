/*
 * Works out one loan split between a provident-fund part and a bank part, and shows its figures or
 * its repayment schedule. A change in ComboBox1 reloads both rate lists and the two term boxes. A
 * calculation looks up the chosen rows in those lists, hands them with the total price to
 * LoanCalc::Combined and writes the result into the edits. The schedule runs the same calculation
 * first and builds on what it leaves in m_figures.
 */
#include "tools/zuhefra.h"

#include "core/commandrunner.h"
#include "tools/repayschedule.h"
#include "tools/schedulefrm.h"
#include "ui_zuhefra.h"

TzuheFra::TzuheFra(QWidget* parent) : TPriceEntryFra(parent), ui(std::make_unique<Ui::TzuheFra>())
{
    ui->setupUi(this);
    spinEdit(ui->UpDown1)->setObjectName(QStringLiteral("EdtRate1"));
    bindEntry(ui->RadioButton3, ui->RadioButton4, ui->EdtPrice1, ui->EdtArea1, ui->EdtHouse1);
    ui->CmbxGjRate1->setCurrentIndex(-1);
    loadTerms();
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { CommandRunner::run([this] { loadTerms(); }); });
    connect(ui->CmbxGjRate1, &QComboBox::currentIndexChanged, this, [this](int k) {
        // The bank share is what the fund share leaves of ten tenths: item 2 is 30% fund, so 9 - 2
        // = 7 gives "70%".
        ui->EdtAjRate1->setText(k < 0 ? QString() : QString::number(9 - k) + QStringLiteral("0%"));
    });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { CalculateClick(); }); });
    connect(ui->btnSchedule1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { ScheduleClick(); }); });
}

TzuheFra::~TzuheFra() = default;

void TzuheFra::loadTerms()
{
    const int kind = ui->ComboBox1->currentIndex();
    const TRate rate;
    // selectedTerm is given a box together with its list, so the lists and the boxes are renewed
    // in the same call.
    m_bankRows = rate.LoadRates(LoanCalc::TableOf(LoanCalc::Loan::Mortgage, kind));
    m_fundRows = rate.LoadRates(LoanCalc::TableOf(LoanCalc::Loan::Fund, kind));
    fillTerms(ui->CmBxAjYear1, m_bankRows);
    fillTerms(ui->CmBxGjYear1, m_fundRows);
}

int TzuheFra::fundTenths() const
{
    const int k = ui->CmbxGjRate1->currentIndex();
    return k < 0 ? 0 : k + 1;
}

bool TzuheFra::calculate()
{
    const RRates* fundTerm = selectedTerm(ui->CmBxGjYear1, m_fundRows);
    const RRates* bankTerm = selectedTerm(ui->CmBxAjYear1, m_bankRows);
    // Without a term for both parts nothing is computed; the edits and m_figures keep their former
    // values.
    if (!fundTerm || !bankTerm)
        return false;
    const Money total = totalPrice();
    m_figures = LoanCalc::Combined(total, readNumber(spinEdit(ui->UpDown1)), fundTenths(), *fundTerm, *bankTerm);
    const LoanCalc::CombinedFigures& f = m_figures;
    ui->EdtTotal1->setText(LoanCalc::Output(f.Loan));
    ui->EdtFirst1->setText(LoanCalc::Output(f.First));
    ui->EdtMonth1->setText(LoanCalc::Output(f.Month));
    ui->EdtGjFirst1->setText(f.FundFirst.Output());
    ui->EdtGjMonth1->setText(LoanCalc::Output(f.FundMonth));
    ui->EdtGjReturn1->setText(LoanCalc::Output(f.FundReturn));
    ui->EdtGjAccrual1->setText(f.FundAccrual.Output());
    ui->EdtAjFirst1->setText(f.BankFirst.Output());
    ui->EdtAjMonth1->setText(LoanCalc::Output(f.BankMonth));
    ui->EdtAjReturn1->setText(LoanCalc::Output(f.BankReturn));
    ui->EdtAjAccrual1->setText(f.BankAccrual.Output());
    return true;
}

void TzuheFra::CalculateClick()
{
    calculate();
}

void TzuheFra::ScheduleClick()
{
    if (!calculate())
        return;
    // calculate() returned true, so both lookups found a row and the pointers can be used without
    // another test.
    const RRates* fundTerm = selectedTerm(ui->CmBxGjYear1, m_fundRows);
    const RRates* bankTerm = selectedTerm(ui->CmBxAjYear1, m_bankRows);
    TScheduleFrm::Execute(
        this, QStringLiteral("组合贷款"),
        RepaySchedule::Combine(
            RepaySchedule::EqualInstalments(m_figures.FundLoan, m_figures.FundMonth, fundTerm->Months),
            RepaySchedule::EqualInstalments(m_figures.BankLoan, m_figures.BankMonth, bankTerm->Months)));
}
