#pragma once
#include <QDialog>
#include <QList>
#include <memory>

#include "tools/repayschedule.h"

class TDataSet;
class TQxClientDataSet;

namespace Ui {
class TScheduleFrm;
}

// "还款明细": a loan's repayments month by month (month, repayment,
// principal, interest, remaining), exportable through the export dialog
// and the grid's own exports.
class TScheduleFrm : public QDialog {
    Q_OBJECT
public:
    TScheduleFrm(const QString& term, const QList<TRepayment>& rows, QWidget* parent = nullptr);
    ~TScheduleFrm() override;

    static void Execute(QWidget* parent, const QString& term, const QList<TRepayment>& rows);
    TDataSet* Rows() const;

private:
    std::unique_ptr<Ui::TScheduleFrm> ui;
    TQxClientDataSet* m_rows;
};
