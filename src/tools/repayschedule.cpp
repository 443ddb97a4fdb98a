/*
 * Turns a loan's fixed monthly repayment into a month-by-month table. EqualInstalments first has
 * ImpliedMonthlyRate find the rate, which bisects on presentValue, and then pays the remaining
 * principal down month after month. Combine works on two finished schedules and needs no rate of
 * its own.
 */
#include "tools/repayschedule.h"

#include <cmath>

namespace RepaySchedule {

namespace {
// What the instalments are worth today at monthly rate r.
long double presentValue(long double monthly, int months, long double r)
{
    // The formula below divides by r, so a zero rate is the plain sum: 12 instalments of 100 are
    // worth 1200.
    if (r == 0)
        return monthly * months;
    return monthly * (1 - std::pow(1 + r, -months)) / r;
}
}  // namespace

double ImpliedMonthlyRate(Money loan, Money monthly, int months)
{
    const long double l = loan.ToDouble(), m = monthly.ToDouble();
    if (months <= 0 || l <= 0 || m <= 0 || presentValue(m, months, 0) <= l)
        return 0;
    // The present value falls as the rate rises: bisect.
    long double lo = 0, hi = 1;
    // Widens the bracket until the present value at hi is no more than the loan, so the solution
    // lies between lo and hi.
    while (presentValue(m, months, hi) > l)
        hi *= 2;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        if (presentValue(m, months, mid) > l)
            lo = mid;
        else
            hi = mid;
    }
    return double((lo + hi) / 2);
}

QList<TRepayment> EqualInstalments(Money loan, Money monthly, int months)
{
    QList<TRepayment> rows;
    if (months <= 0 || loan <= Money())
        return rows;
    const double rate = ImpliedMonthlyRate(loan, monthly, months);
    Money remaining = loan;
    rows.reserve(months);
    for (int month = 1; month <= months && remaining > Money(); ++month) {
        TRepayment r;
        r.Month = month;
        r.Interest = Money::FromDouble(remaining.ToDouble() * rate);
        r.Principal = monthly - r.Interest;
        // Rounding rarely lands on zero by itself. With 99.98 left, an instalment of 100 and 0.50
        // interest, the principal would be 99.50; in the last month it becomes 99.98 and the
        // repayment 100.48.
        if (month == months || r.Principal > remaining)
            r.Principal = remaining;
        r.Repayment = r.Principal + r.Interest;
        remaining = remaining - r.Principal;
        r.Remaining = remaining;
        rows.append(r);
    }
    return rows;
}

QList<TRepayment> Combine(const QList<TRepayment>& a, const QList<TRepayment>& b)
{
    QList<TRepayment> rows;
    const qsizetype n = qMax(a.size(), b.size());
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        TRepayment r;
        r.Month = int(i) + 1;
        for (const QList<TRepayment>* part : {&a, &b}) {
            // The shorter schedule adds nothing past its end: terms of 120 and 240 months give 240
            // rows, the last 120 from the longer loan alone.
            if (i >= part->size())
                continue;
            const TRepayment& p = part->at(i);
            r.Repayment += p.Repayment;
            r.Principal += p.Principal;
            r.Interest += p.Interest;
            r.Remaining += p.Remaining;
        }
        rows.append(r);
    }
    return rows;
}

}  // namespace RepaySchedule
