/*
 * Resolves field names to positions and guards cell access, so a position outside the stored data
 * reads as an invalid QVariant.
 */
#include "reports/engine/reportdata.h"

int IReportData::FindField(const QString& name) const
{
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TReportTable::FieldLabel(int field) const
{
    const QString label = m_labels.value(field);
    return label.isEmpty() ? FieldName(field) : label;
}

int TReportTable::CurrentRow() const
{
    if (m_rows.empty())
        return -1;
    // A selection outside the rows moves to the nearest one: 7 with three rows gives 2.
    return qBound(0, m_current, RowCount() - 1);
}

QVariant TReportTable::Value(int row, int field) const
{
    if (row < 0 || row >= RowCount() || field < 0)
        return {};
    const std::vector<QVariant>& r = m_rows[size_t(row)];
    return size_t(field) < r.size() ? r[size_t(field)] : QVariant();
}
