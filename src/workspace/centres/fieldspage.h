#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

class TDataSet;
class TRecordChangeSlot;
class QLineEdit;

// A details page of read-only boxes, one per caption, over the current row
// of a data set, showing each field's text as the operator may see it. Each
// box is named "edt" + field + "1".
class TFieldsPage : public QWidget {
public:
    struct Entry {
        QString Caption;
        QString Field;
    };
    TFieldsPage(TDataSet* dataSet, const QList<Entry>& entries, int columns, QWidget* parent);
    ~TFieldsPage() override;
    // Re-reads every box; also run after each record change once linked.
    void Refresh();
    // Registers the refresh in a manager's slot (emptied when the page goes).
    void Link(TRecordChangeSlot* slot, std::function<void()> extra = {});
    QLineEdit* Box(const QString& field) const;
    // Places a box over the field at the next cell.
    void AddEntry(const Entry& entry);
    // Places a box of the caller's own at the next cell; refresh, when given,
    // runs with every refresh of the page.
    void AddBox(const QString& caption, QLineEdit* box, std::function<void()> refresh = {});

private:
    void showField(const QString& field, QLineEdit* box) const;
    TDataSet* m_ds;
    QList<QPair<QString, QLineEdit*>> m_boxes;
    QList<std::function<void()>> m_refreshers;
    TRecordChangeSlot* m_slot = nullptr;
    int m_columns;
    int m_cell = 0;
};
