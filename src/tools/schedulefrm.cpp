/*
 * Shows a finished repayment schedule in a grid with a summary line and an export button. The
 * constructor defines the columns of a client data set, copies the rows into it, sums repayments
 * and interest on the way, and only then hands the data set to the grid. Execute wraps this in a
 * modal dialog; Rows gives access to the same data set.
 */
#include "tools/schedulefrm.h"

#include "core/commandrunner.h"
#include "core/recordset.h"
#include "core/ui/modaldialog.h"
#include "tools/loancalc.h"
#include "ui_schedulefrm.h"
#include "workspace/grids/gridexport.h"

namespace {
// Money columns shown, and exported, in the calculator's pattern.
class MoneyField : public TField {
public:
    MoneyField(const QString& name, const QString& label) : TField(TFieldKind::Float, name, -1, true, label)
    {
        SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetDisplayWidth(14);
    }
    QString FormatValue(const QVariant& v) const override
    {
        // A null cell stays empty instead of showing a zero; other values go back from double to
        // Money so that the calculator's own formatting applies.
        return v.isNull() ? QString() : LoanCalc::Output(Money::FromDouble(v.toDouble()));
    }
};
}  // namespace

TScheduleFrm::TScheduleFrm(const QString& term, const QList<TRepayment>& rows, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TScheduleFrm>()), m_rows(new TQxClientDataSet(this))
{
    ui->setupUi(this);
    TDataSet* d = m_rows->DataSet();
    // The fields are defined between Close and Open, and rows are appended only after Open.
    d->Close();
    TField* month = d->AddField(TFieldKind::Integer, QStringLiteral("Month"), -1, true, QStringLiteral("月份"));
    // The order of the pairs below fixes the indexes 0 to 3 used when the rows are filled, so a
    // change to one needs the same change to the other.
    QList<TField*> money;
    for (const auto& [name, label] : {std::pair{"Repayment", "还款额"}, std::pair{"Principal", "本金"},
                                      std::pair{"Interest", "利息"}, std::pair{"Remaining", "剩余本金"}})
        money << d->AddFieldT<MoneyField>(QString::fromLatin1(name), QString::fromUtf8(label));
    d->Open();
    // Summed as Money from the schedule itself, not from the doubles stored in the data set.
    Money repaid, interest;
    for (const TRepayment& r : rows) {
        d->Append();
        month->SetValue(r.Month);
        money[0]->SetValue(r.Repayment.ToDouble());
        money[1]->SetValue(r.Principal.ToDouble());
        money[2]->SetValue(r.Interest.ToDouble());
        money[3]->SetValue(r.Remaining.ToDouble());
        d->Post();
        repaid += r.Repayment;
        interest += r.Interest;
    }
    // Appending leaves the last month current; this takes the grid back to the first.
    d->First();
    ui->DBGrid1->SetDataSet(d);
    ui->lblSummary1->setText(QStringLiteral("%1  共 %2 期, 还款总额 %3 元, 其中利息 %4 元")
                                 .arg(term)
                                 .arg(rows.size())
                                 .arg(LoanCalc::Output(repaid), LoanCalc::Output(interest)));
    // The export dialog when the program has one installed, else the grid's own workbook export.
    connect(ui->ExportBtn1, &QPushButton::clicked, this, [this] {
        CommandRunner::run([this] {
            if (TGridExport::HasExportDialog())
                ui->DBGrid1->ExportClick();
            else
                ui->DBGrid1->SaveToExcelClick();
        });
    });
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TScheduleFrm::~TScheduleFrm() = default;

TDataSet* TScheduleFrm::Rows() const
{
    return m_rows->DataSet();
}

void TScheduleFrm::Execute(QWidget* parent, const QString& term, const QList<TRepayment>& rows)
{
    // The constructor copies the rows, so the dialog does not refer to the caller's list while it
    // is open.
    TScheduleFrm frm(term, rows, parent);
    ExecModal(&frm);
}
