#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TBrokerPickerFrm;
}
class TDetailGrid;
class TOperatorSet;

// "选择经纪人...": an operator chosen from the list, or no broker; and
// whether the whole list is to get it.
class TBrokerPickerFrm : public QDialog {
    Q_OBJECT
public:
    explicit TBrokerPickerFrm(QWidget* parent = nullptr);
    ~TBrokerPickerFrm() override;

    static inline const QString kConfirmAll = QStringLiteral("确定要将当前列表中的房源全部指定给%s吗?");
    // "不指定经纪人" for the whole list clears every broker.
    static inline const QString kConfirmClearAll = QStringLiteral("确定要清除当前列表中房源的经纪人吗?");

    // After OK: the operator's login id, or empty for "不指定经纪人".
    QString Broker() const;
    bool UpdateAll() const;
    TOperatorSet* Operators() const { return m_operators; }
    TDetailGrid* Grid() const { return m_grid; }

    void accept() override;

private:
    std::unique_ptr<Ui::TBrokerPickerFrm> ui;
    TOperatorSet* m_operators;
    TDetailGrid* m_grid;
};
