/*
 * Turns a data set's change signals into the begin and end calls Qt's item models require, and
 * answers the view's requests straight from the set. No rows or values are cached here, so a view
 * sees what the set holds at the moment it asks. Cell and column header reads find their field
 * through one bounds check.
 */
#include "core/datasetmodel.h"

TDataSetModel::TDataSetModel(TDataSet* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // Qt needs the begin call before the rows change and the end call after, so these signals must
    // arrive in matching pairs.
    connect(ds, &TDataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(ds, &TDataSet::resetDone, this, [this] { endResetModel(); });
    connect(ds, &TDataSet::aboutToInsert, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(ds, &TDataSet::inserted, this, [this](int) { endInsertRows(); });
    // A list still loading grows at its end; the view keeps its place.
    connect(ds, &TDataSet::aboutToAppend, this, [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(ds, &TDataSet::appended, this, [this](int, int) { endInsertRows(); });
    connect(ds, &TDataSet::aboutToRemove, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(ds, &TDataSet::removed, this, [this](int) { endRemoveRows(); });
    connect(ds, &TDataSet::rowChanged, this, [this](int row) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, hence 0 under a valid parent. m_ds turns null once the set is
    // destroyed, which leaves an empty table.
    return parent.isValid() || !m_ds ? 0 : m_ds->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds ? 0 : m_ds->FieldCount();
}

TField* TDataSetModel::fieldOfColumn(int column) const
{
    if (!m_ds || column < 0 || column >= m_ds->FieldCount())
        return nullptr;
    return m_ds->Field(column);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    TField* f = fieldOfColumn(index.column());
    // A found field proves m_ds is not null, so it can be used here.
    if (!f || index.row() < 0 || index.row() >= m_ds->RecordCount())
        return {};
    ++m_calls;
    switch (role) {
    case Qt::DisplayRole:
        return f->DisplayTextAt(index.row());
    case Qt::EditRole:
        // A filtered value (a masked one, say) is never handed out raw.
        return f->HasShowFilter() ? QVariant(f->DisplayTextAt(index.row())) : f->ValueAt(index.row());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(f->Alignment());
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row 0 is headed 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    TField* f = fieldOfColumn(section);
    return f ? f->DisplayLabel() : QVariant();
}
