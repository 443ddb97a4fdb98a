#pragma once
#include <QAbstractTableModel>
#include <QPointer>

#include "core/dataset.h"

// Presents any data set to a QTableView and follows its local changes.
// Only the rows the view asks for are read.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);
    TDataSet* dataSet() const { return m_ds; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    TField* fieldOfColumn(int column) const;

    // How many data() calls were served (the benchmark reads it).
    quint64 dataCalls() const { return m_calls; }

private:
    QPointer<TDataSet> m_ds;
    mutable quint64 m_calls = 0;
};
