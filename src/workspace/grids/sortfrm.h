#pragma once
#include <QDialog>
#include <memory>

class TDataSet;
class QTreeWidgetItem;

namespace Ui {
class TSortFrm;
}

// The sort dialog: one row per data field with its direction; sorted
// fields first, in their order. OK builds the sort text from the rows.
class TSortFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSortFrm(TDataSet* dataSet, QWidget* parent = nullptr);
    ~TSortFrm() override;

    // Reads a sort text ("Code DESC , BillTime", "Code ASC,BillTime DESC";
    // see ParseSortText): each named field takes its direction (none
    // written: ascending) and moves up behind the fields read before it.
    void SetSortText(const QString& sortText);
    // "Code ASC,BillTime DESC" from the rows that carry a direction.
    QString SortText() const;
    // The same with display labels and "升序" / "降序".
    QString SortLabels() const;

    int RowCount() const;
    QString RowField(int row) const;
    QString RowDirection(int row) const;  // "ASC", "DESC" or empty
    // empty -> ASC -> DESC -> empty
    void CycleDirection(int row);
    void SetCurrentRow(int row);

private Q_SLOTS:
    void UpClick();
    void DownClick();
    void updateButtons();

private:
    void setDirection(QTreeWidgetItem* item, const QString& direction);
    void moveRow(int from, int to);
    std::unique_ptr<Ui::TSortFrm> ui;
};
