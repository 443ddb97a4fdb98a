/*
 * Computes the purchase calculator's loan, down payment, repayment and interest from fixed-point
 * money. Single and Combined take the loan as a share of the total, the down payment as the rest
 * and the monthly repayment from a table row. Combined also splits these between fund and bank,
 * keeping the shares as FineAmount so that they are rounded only for display.
 */
#include "tools/loancalc.h"

namespace LoanCalc {

int TableOf(Loan loan, int propertyKind)
{
    // Any other kind, including the -1 of a combo without a selection, counts as housing.
    const bool commercial = propertyKind == Commercial;
    if (loan == Loan::Mortgage)
        return commercial ? TRate::CommercialMortgage : TRate::HousingMortgage;
    return commercial ? TRate::CommercialFund : TRate::HousingFund;
}

QString TermText(const RRates& row)
{
    return QStringLiteral("%1年(%2)期").arg(row.Years).arg(row.Months);
}

FineAmount FineAmount::Share(Money value, int tenths)
{
    // value × tenths / 10 in units of a tenth of a raw step is value.raw × tenths.
    return FromUnits(value.Raw() * tenths);
}

QString FineAmount::Output() const
{
    // Units per cent: 1/100,000 yuan against 1/100.
    constexpr qint64 perCent = 1000;
    // Integer division cuts toward zero, so the sign is taken off first: 1499 units give 1 cent,
    // 1500 give 2 and -1500 give -2.
    const qint64 a = m_units < 0 ? -m_units : m_units;
    qint64 cents = (a + perCent / 2) / perCent;
    if (m_units < 0)
        cents = -cents;
    return Money::FromRaw(cents * (Money::Scale / 100)).Format(QStringLiteral(",0.00"));
}

Money TotalPrice(Money unitPrice, Money area)
{
    return unitPrice * area;
}

Money LoanOf(Money total, Money shareTenths)
{
    return Money::MulDiv(total, shareTenths, 10);
}

Money MonthlyRepayment(Money loan, const RRates& term)
{
    // A loan of 200,000 with Returns 50 gives 1,000 a month.
    return Money::MulDiv(loan, term.Returns, 10000);
}

Figures Single(Money total, Money shareTenths, const RRates& term)
{
    Figures f;
    f.Loan = LoanOf(total, shareTenths);
    // Taken as the rest, so loan and down payment add up to the total exactly.
    f.First = total - f.Loan;
    f.Month = MonthlyRepayment(f.Loan, term);
    // Uses the monthly amount already rounded, so its rounding is multiplied by the number of
    // months.
    f.Return = Money(term.Months) * f.Month;
    f.Accrual = f.Return - f.Loan;
    return f;
}

CombinedFigures Combined(Money total, Money shareTenths, int fundTenths, const RRates& fundTerm, const RRates& bankTerm)
{
    CombinedFigures f;
    const int bankTenths = 10 - fundTenths;
    f.Loan = LoanOf(total, shareTenths);
    f.First = total - f.Loan;
    f.FundLoan = Money::MulDiv(f.Loan, Money(fundTenths), 10);
    // The rest again: no rounding is lost between the two loans, and fundTenths 0 leaves the whole
    // loan to the bank.
    f.BankLoan = f.Loan - f.FundLoan;

    f.FundMonth = MonthlyRepayment(f.FundLoan, fundTerm);
    f.FundReturn = Money(fundTerm.Months) * f.FundMonth;
    f.FundFirst = FineAmount::Share(f.First, fundTenths);
    // Subtracts the exact share, not FundLoan, which is already rounded to a raw step.
    f.FundAccrual = FineAmount::Of(f.FundReturn) - FineAmount::Share(f.Loan, fundTenths);

    f.BankMonth = MonthlyRepayment(f.BankLoan, bankTerm);
    f.BankReturn = Money(bankTerm.Months) * f.BankMonth;
    f.BankFirst = FineAmount::Share(f.First, bankTenths);
    f.BankAccrual = FineAmount::Of(f.BankReturn) - FineAmount::Share(f.Loan, bankTenths);

    f.Month = f.FundMonth + f.BankMonth;
    return f;
}

QString Output(Money value)
{
    return value.Format(QStringLiteral(",0.00"));
}

QString Input(Money value)
{
    return value.Format(QStringLiteral("#"));
}

}  // namespace LoanCalc
