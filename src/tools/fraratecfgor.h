#pragma once
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

#include "operations/rate.h"

namespace Ui {
class TfraRateCfgor;
}

// "利率设置": the four loan tables, edited on working copies that reach the
// database only when the options dialog is confirmed. The grid shows one
// table (rate "#.0000", years, months, monthly repayment "#.00"); rows are
// neither added nor removed here.
class TfraRateCfgor : public QWidget {
    Q_OBJECT
public:
    // The tables in the order of ComboBox1.
    static constexpr std::array<int, 4> Tables{TRate::HousingMortgage, TRate::CommercialMortgage, TRate::HousingFund,
                                               TRate::CommercialFund};

    // Loads the four tables; a stored text that is no number is an AgencyError.
    explicit TfraRateCfgor(QWidget* parent = nullptr);
    ~TfraRateCfgor() override;

    // Reads the grid back into the shown table's working copy. A value that
    // does not convert is an AgencyError: the copy stays as it was and the
    // grid shows it again. Runs by itself when the grid loses the focus.
    void ReadGrid();
    // Saves the four working copies: tables 1, 0, 3, 2 in that order.
    void Apply();
    const QList<RRates>& Working(int typId) const { return m_tables[typId]; }
    int ShownTable() const { return m_shown; }

private:
    void showTable(int typId);
    void focusMoved(QWidget* old, QWidget* now);
    void readGridTelling();
    bool inGrid(const QWidget* w) const;
    std::unique_ptr<Ui::TfraRateCfgor> ui;
    std::array<QList<RRates>, 4> m_tables;
    int m_shown = -1;
    bool m_reading = false;
};
