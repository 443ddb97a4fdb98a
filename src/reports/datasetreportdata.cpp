/*
 * Presents a data set's rows and fields to the report engine. Value turns a logical row into a
 * physical one, applies the row's mask first and the field's show filter second, and otherwise
 * returns the raw value.
 */
#include "reports/datasetreportdata.h"

#include "core/dataset.h"

TDataSetReportData::TDataSetReportData(const TDataSet* dataSet, MaskFn mask) : m_ds(dataSet), m_mask(std::move(mask)) {}

int TDataSetReportData::FieldCount() const
{
    return m_ds->FieldCount();
}

QString TDataSetReportData::FieldName(int field) const
{
    return m_ds->Field(field)->FieldName();
}

QString TDataSetReportData::FieldLabel(int field) const
{
    return m_ds->Field(field)->DisplayLabel();
}

int TDataSetReportData::RowCount() const
{
    return m_ds->Active() ? m_ds->RecordCount() : 0;
}

int TDataSetReportData::CurrentRow() const
{
    // RecNo is clamped into the rows that exist: with 3 rows, a RecNo of 5 gives row 2. Without
    // rows the answer is -1.
    return RowCount() > 0 ? qBound(0, m_ds->RecNo(), RowCount() - 1) : -1;
}

QVariant TDataSetReportData::Value(int row, int field) const
{
    if (row < 0 || row >= RowCount() || field < 0 || field >= FieldCount())
        return {};
    const TField* f = m_ds->Field(field);
    if (m_mask) {
        // One row's fields are read together: ask once per row.
        if (row != m_maskRow) {
            m_masked = m_mask(row);
            m_maskRow = row;
        }
        if (m_masked.contains(f->FieldName(), Qt::CaseInsensitive)) {
            const QVariant v = f->ValueAtPhys(m_ds->PhysOf(row));
            // A blank cell stays null even when masked, so the stars don't suggest a value that
            // isn't there.
            return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(Mask);
        }
    }
    const int phys = m_ds->PhysOf(row);
    const QVariant v = f->ValueAtPhys(phys);
    if (f->HasShowFilter()) {
        // The list's own masking: what it shows instead of the value prints.
        const QString plain = f->FormatValue(v);
        const QString shown = f->DisplayTextAtPhys(phys);
        if (shown != plain)
            return shown;
    }
    return v;
}
