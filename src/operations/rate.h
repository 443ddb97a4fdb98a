#pragma once
#include <QList>
#include <QString>

#include "core/money.h"

// One row of a loan table.
struct RRates {
    Money Rate;  // annual rate as entered, for display only
    int Years = 0;
    int Months = 0;  // number of monthly repayments
    Money Returns;   // monthly repayment per 10,000 yuan
};

// The loan tables of table rates: one row per table, each column one value
// per line with CR LF after every value.
class TRate {
public:
    // TypId of the four tables.
    static constexpr int CommercialMortgage = 0;
    static constexpr int HousingMortgage = 1;
    static constexpr int CommercialFund = 2;
    static constexpr int HousingFund = 3;

    // The rows in stored order; none when the table has no row. Malformed
    // numbers or a column with fewer lines than Rates are an AgencyError.
    QList<RRates> LoadRates(int typId) const;
    // Replaces the four texts of an existing table row; inserts nothing.
    void SaveRates(int typId, const QList<RRates>& rows) const;
};
