#pragma once
#include <QStringList>
#include <functional>

#include "core/reportsource.h"
#include "reports/engine/reportdata.h"

class TDataSet;

// A list as a report reads it: every field of the data set (calculated and
// lookup fields too) and its rows in the order the list shows them. A cell
// the list shows masked (the field's show filter) prints as the list shows
// it, and so does a column the mask names for its row: never the value.
class TDataSetReportData : public IReportData {
public:
    // The names of the fields masked in a row (logical row of the data set).
    using MaskFn = TReportSource::MaskFn;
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
