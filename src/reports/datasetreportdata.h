#pragma once
#include <QStringList>
#include <functional>

#include "reports/engine/reportdata.h"

class TDataSet;

// A list as a report reads it: every field of the data set (calculated and
// lookup fields too) and its rows in the order the list shows them. Columns
// an operator may not see in a row print as the mask, never as the value.
class TDataSetReportData : public IReportData {
public:
    // The names of the fields masked in a row (logical row of the data set).
    using MaskFn = std::function<QStringList(int row)>;
    static inline const QString Mask = QStringLiteral("***");

    explicit TDataSetReportData(const TDataSet* dataSet, MaskFn mask = {});

    int FieldCount() const override;
    QString FieldName(int field) const override;
    QString FieldLabel(int field) const override;
    int RowCount() const override;
    int CurrentRow() const override;
    QVariant Value(int row, int field) const override;

private:
    const TDataSet* m_ds;
    MaskFn m_mask;
    mutable int m_maskRow = -1;
    mutable QStringList m_masked;
};
