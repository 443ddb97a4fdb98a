#pragma once
#include <QList>
#include <memory>

#include "operations/rate.h"
#include "tools/loancalc.h"
#include "tools/priceentryfra.h"

namespace Ui {
class TLoanFra;
}

// A bank mortgage or a provident-fund loan: the same page over different
// loan tables. L = T × R / 10, D = T − L, M = L × Returns / 10000,
// P = Months × M, I = P − L.
class TLoanFra : public TPriceEntryFra {
    Q_OBJECT
public:
    TLoanFra(LoanCalc::Loan loan, QWidget* parent);
    ~TLoanFra() override;

    // "计算"; with no term to choose nothing is computed.
    void CalculateClick();
    // "还款明细": computes, then lists the schedule month by month.
    void ScheduleClick();
    // The rows of the table behind the term list.
    const QList<RRates>& Terms() const { return m_rows; }

private:
    void loadTerms();
    bool calculate();
    std::unique_ptr<Ui::TLoanFra> ui;
    LoanCalc::Loan m_loan;
    QList<RRates> m_rows;
    LoanCalc::Figures m_figures;
};

// "按揭计算": the bank mortgage tables.
class TanjieFra : public TLoanFra {
    Q_OBJECT
public:
    explicit TanjieFra(QWidget* parent = nullptr) : TLoanFra(LoanCalc::Loan::Mortgage, parent) {}
};

// "公积金计算": the provident-fund tables.
class TgongjijinFra : public TLoanFra {
    Q_OBJECT
public:
    explicit TgongjijinFra(QWidget* parent = nullptr) : TLoanFra(LoanCalc::Loan::Fund, parent) {}
};
