#pragma once
#include <QDialog>
#include <memory>

#include "core/money.h"

class TanjieFra;
class TgongjijinFra;
class TPriceEntryFra;
class TshuilvFra;
class TzuheFra;

namespace Ui {
class TCalculatorFrm;
}

// "购房计算器": bank mortgage, provident fund, combined loan, and the taxes
// and fees of a purchase, one page each. The loan tables and the tax list
// are read when it opens, so changes made in "选项" show the next time.
class TCalculatorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCalculatorFrm(QWidget* parent = nullptr);
    ~TCalculatorFrm() override;

    // Fill all four pages at once.
    void SetArea(Money area);
    void SetPrice(Money unitPrice);

    TanjieFra* Anjie() const { return m_anjie; }
    TgongjijinFra* Gongjijin() const { return m_gongjijin; }
    TzuheFra* Zuhe() const { return m_zuhe; }
    TshuilvFra* Shuilv() const { return m_shuilv; }

    // From the tool menu: empty boxes.
    static void Execute(QWidget* parent);
    // From a house: its build area and unit price, each rounded to an integer.
    static void ExecuteForHouse(QWidget* parent, double buildArea, double unitPrice);

private:
    QList<TPriceEntryFra*> frames() const;
    std::unique_ptr<Ui::TCalculatorFrm> ui;
    TanjieFra* m_anjie;
    TgongjijinFra* m_gongjijin;
    TzuheFra* m_zuhe;
    TshuilvFra* m_shuilv;
};
