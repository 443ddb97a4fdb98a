#pragma once
#include <QList>

#include "core/money.h"

// One month of a repayment schedule.
struct TRepayment {
    int Month = 0;
    Money Repayment;
    Money Principal;
    Money Interest;
    Money Remaining;  // principal still owed after this month
};

// The month-by-month schedule behind a loan table's monthly repayment
// ("还款明细"): buyers ask how much of each instalment is interest.
namespace RepaySchedule {
// The monthly rate at which months equal instalments repay the loan
// exactly; 0 when the instalments repay no more than the loan.
double ImpliedMonthlyRate(Money loan, Money monthly, int months);
// Equal instalments at the implied rate: each month's interest is the
// remaining principal times the rate, the rest of the instalment repays
// principal; the last month settles what rounding left, so the principal
// adds up to the loan and nothing remains.
QList<TRepayment> EqualInstalments(Money loan, Money monthly, int months);
// Two schedules added month by month (the combined loan; the terms may differ).
QList<TRepayment> Combine(const QList<TRepayment>& a, const QList<TRepayment>& b);
}  // namespace RepaySchedule
