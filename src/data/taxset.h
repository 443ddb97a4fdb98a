#pragma once
#include "core/recordset.h"

// Tax and fee rules. The two TaxFund fields only hold amounts that
// ComputeTaxes works out in the local rows; no statement writes them.
class TTaxSet : public TRecordSet {
    Q_OBJECT
public:
    // How a rate applies.
    enum Unit { PercentOfPrice = 0, PerSquareMetre = 1, FixedAmount = 2 };

    explicit TTaxSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* TaxNameFld;
    TField* LiveRateFld;
    TField* LiveUnitCalcFld;
    TField* LiveTaxFund;
    TField* UnLiveRateFld;
    TField* UnLiveUnitCalcFld;
    TField* UnLiveTaxFund;

    void Save();
    void DeleteTax();
    // Fills both amounts of every row for a price (yuan) and an area (m²),
    // then goes back to the first row.
    void ComputeTaxes(double price, double area);

    // "1.5%", "3元/平方米", "80元", or "未知" for an unknown unit.
    static QString UnitText(const QVariant& rate, const QVariant& unitId);
    // The amount of a rate by its unit; Null for an unknown unit.
    static QVariant Amount(double rate, int unitId, double price, double area);

private:
    TField* m_liveUnitIdFld;
    TField* m_unLiveUnitIdFld;
};
