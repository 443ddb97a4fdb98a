/*
 * Two table models show import data: one holds its own copy of a sheet and only reads it, the
 * other sits on a data set and writes edits back. Both go through DataImport, the first to turn a
 * raw sheet value into text, the second to turn typed text into a value the field accepts.
 */
#include "workspace/exchange/importmodels.h"

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "data/dataimport.h"

void TSheetModel::SetSheet(const TSheetTable& sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

int TSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.RowCount();
}

int TSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sheet.Columns.size());
}

QVariant TSheetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return DataImport::CellText(m_sheet.Value(index.row(), index.column()));
}

QVariant TSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_sheet.Columns.size() ? m_sheet.Columns[section] : QVariant();
}

Qt::ItemFlags TPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TDataSetModel::flags(index);
    const TField* field = fieldOfColumn(index.column());
    if (field && !field->IsCalculated() && field->Kind() != TFieldKind::Blob)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TPreviewModel::data(const QModelIndex& index, int role) const
{
    return TDataSetModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
}

bool TPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = fieldOfColumn(index.column());
    TDataSet* ds = dataSet();
    if (role != Qt::EditRole || !field || !ds || index.row() < 0 || index.row() >= ds->RecordCount())
        return false;
    QVariant v;
    // Converted before the data set is touched: text that does not fit leaves the current record
    // and its state as they were. The message counts rows from 1, so index row 4 is named as row
    // 5.
    try {
        v = DataImport::Convert(value, field);
    } catch (const AgencyError& e) {
        ShowInfo(DataImport::RowError(index.row() + 1, field, e.message()));
        return false;
    }
    return CommandRunner::run([&] {
        // SetValue takes no row, so the edited row must be made current first.
        ds->SetRecNo(index.row());
        ds->EditRecord();
        field->SetValue(v);
        ds->Post();
    });
}
