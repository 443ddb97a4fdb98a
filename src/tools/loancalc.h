#pragma once
#include <QString>

#include "core/money.h"
#include "operations/rate.h"

// The formulas of the purchase calculator. Monthly repayments come from the
// loan tables (repayment per 10,000 yuan by term), not from an annuity
// formula. Every value stored back into money is rounded once to 1/10000,
// half to even.
namespace LoanCalc {

enum class Loan { Mortgage, Fund };
// Property kinds as the frames' kind box lists them.
inline constexpr int PersonalHousing = 0;  // "个人住房"
inline constexpr int Commercial = 1;       // "营业房"

// The loan table of a loan and property kind.
int TableOf(Loan loan, int propertyKind);
// "%d年(%d)期" of a table row.
QString TermText(const RRates& row);

// An amount kept in 1/100,000 yuan: the shares of the combined loan (a
// tenth of a money value) stay unrounded until they are shown.
class FineAmount {
public:
    static constexpr qint64 PerRaw = 10;
    constexpr FineAmount() = default;
    static constexpr FineAmount FromUnits(qint64 units)
    {
        FineAmount a;
        a.m_units = units;
        return a;
    }
    // value × tenths / 10, exact.
    static FineAmount Share(Money value, int tenths);
    static FineAmount Of(Money value) { return FromUnits(value.Raw() * PerRaw); }
    FineAmount operator-(FineAmount other) const { return FromUnits(m_units - other.m_units); }
    qint64 Units() const { return m_units; }
    // ",0.00", rounded half away from zero from the exact value.
    QString Output() const;

private:
    qint64 m_units = 0;
};

struct Figures {
    Money Loan;     // 贷款总额
    Money First;    // 首期付款
    Money Month;    // 月均还款
    Money Return;   // 还款总额
    Money Accrual;  // 支付息款
};

struct CombinedFigures {
    Money Loan;   // 贷款总额
    Money First;  // 首期付款
    Money Month;  // 月均总还款: both monthly repayments
    Money FundLoan, FundMonth, FundReturn;
    Money BankLoan, BankMonth, BankReturn;
    FineAmount FundFirst, FundAccrual, BankFirst, BankAccrual;
};

// Unit price × area.
Money TotalPrice(Money unitPrice, Money area);
// The loan of a total for a share in tenths ("成"): T × R / 10.
Money LoanOf(Money total, Money shareTenths);
// L × Returns / 10000.
Money MonthlyRepayment(Money loan, const RRates& term);
// A bank mortgage or a provident-fund loan.
Figures Single(Money total, Money shareTenths, const RRates& term);
// fundTenths: the provident share of the loan in tenths (1 for "10%"), 0
// when none is chosen.
CombinedFigures Combined(Money total, Money shareTenths, int fundTenths, const RRates& fundTerm,
                         const RRates& bankTerm);
// The calculator's output pattern ",0.00".
QString Output(Money value);
// The boxes' input pattern "#": no decimals, zero gives an empty text.
QString Input(Money value);

}  // namespace LoanCalc
