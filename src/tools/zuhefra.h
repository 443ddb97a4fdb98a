#pragma once
#include <QList>
#include <memory>

#include "operations/rate.h"
#include "tools/loancalc.h"
#include "tools/priceentryfra.h"

namespace Ui {
class TzuheFra;
}

// "组合计算": one loan, part provident fund and part bank mortgage, each
// part on its own table and term.
class TzuheFra : public TPriceEntryFra {
    Q_OBJECT
public:
    explicit TzuheFra(QWidget* parent = nullptr);
    ~TzuheFra() override;

    void CalculateClick();
    void ScheduleClick();
    const QList<RRates>& FundTerms() const { return m_fundRows; }
    const QList<RRates>& BankTerms() const { return m_bankRows; }

private:
    void loadTerms();
    // The provident share in tenths: 1 for "10%", 0 when none is chosen.
    int fundTenths() const;
    bool calculate();
    std::unique_ptr<Ui::TzuheFra> ui;
    QList<RRates> m_fundRows;
    QList<RRates> m_bankRows;
    LoanCalc::CombinedFigures m_figures;
};
