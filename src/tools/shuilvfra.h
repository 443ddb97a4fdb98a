#pragma once
#include <memory>

#include "tools/priceentryfra.h"

class TDataSetModel;
class TTaxSet;

namespace Ui {
class TshuilvFra;
}

// "税费计算": the taxes and fees of a purchase from the tax list, with a
// footer row summing the residential and non-residential amounts. The
// amounts live in the local rows only.
class TshuilvFra : public TPriceEntryFra {
    Q_OBJECT
public:
    explicit TshuilvFra(QWidget* parent = nullptr);
    ~TshuilvFra() override;

    // Needs a number in the area box in both modes (the per-square-metre fees).
    void CalculateClick();
    TTaxSet& Taxes() const { return *m_taxes; }
    // The footer's sums of the two amount columns.
    double LiveTotal() const { return m_liveTotal; }
    double UnLiveTotal() const { return m_unLiveTotal; }

private:
    void showFooter();
    std::unique_ptr<Ui::TshuilvFra> ui;
    TTaxSet* m_taxes;
    TDataSetModel* m_model;
    double m_liveTotal = 0;
    double m_unLiveTotal = 0;
};
