#pragma once
#include <QAbstractTableModel>

#include "core/datasetmodel.h"
#include "data/workbookreader.h"

// A sheet read for import, shown as it will be imported (read-only).
class TSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSheetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void SetSheet(const TSheetTable& sheet);
    const TSheetTable& Sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TSheetTable m_sheet;
};

// The import preview: the target set's local rows, editable cell by cell.
// A typed value is converted as a sheet value is; one that does not fit
// is refused with its row and column named.
class TPreviewModel : public TDataSetModel {
    Q_OBJECT
public:
    using TDataSetModel::TDataSetModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edited as the text shown, whatever the column's type.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
};
