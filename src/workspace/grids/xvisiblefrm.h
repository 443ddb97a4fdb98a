#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

namespace Ui {
class TxVisibleFrm;
}

// One column as the column chooser shows it.
struct RColItem {
    int Index = 0;
    QString Caption;
    bool Visible = true;
};
using RColItems = QList<RColItem>;

// The column chooser: caption and a tick ("√") per column; a click on a row
// toggles its tick; OK copies the ticks into the items.
class TxVisibleFrm : public QDialog {
    Q_OBJECT
public:
    explicit TxVisibleFrm(QWidget* parent = nullptr);
    ~TxVisibleFrm() override;

    static inline const QString Tick = QStringLiteral("√");

    void SetItems(const RColItems& items);
    // The items; after OK with the ticks as the user left them.
    RColItems Items() const { return m_items; }
    void ToggleRow(int row);
    bool RowTicked(int row) const;

private Q_SLOTS:
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TxVisibleFrm> ui;
    RColItems m_items;
};
