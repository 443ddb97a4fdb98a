/*
 * Edits four numbering rules, each a prefix, a digit count and a suffix, and previews the first
 * code as the user types. The constructor parses the stored rules into the widgets and connects
 * the previews afterwards. CheckWidths is a separate step that the caller runs before Apply, since
 * Apply writes the rules unchecked.
 */
#include "core/ui/options/frasnoptions.h"

#include <QLineEdit>
#include <QSpinBox>

#include "core/errors.h"
#include "core/messages.h"
#include "core/options.h"
#include "operations/sn.h"
#include "ui_frasnoptions.h"

TfraSNOptions::TfraSNOptions(TOptions& options, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfraSNOptions>())
{
    ui->setupUi(this);
    m_rules = {Rule{CodeRules::House, ui->GroupBox1->title(), ui->edtSalePre1, ui->udSaleDigit1, ui->edtSalePost1,
                    ui->lblSalePreview1},
               Rule{CodeRules::RentHouse, ui->GroupBox2->title(), ui->edtRentPre1, ui->udRentDigit1, ui->edtRentPost1,
                    ui->lblRentPreview1},
               Rule{CodeRules::Client, ui->GroupBox3->title(), ui->edtBuyPre1, ui->udBuyDigit1, ui->edtBuyPost1,
                    ui->lblBuyPreview1},
               Rule{CodeRules::RentClient, ui->GroupBox4->title(), ui->edtBorrowPre1, ui->udBorrowDigit1,
                    ui->edtBorrowPost1, ui->lblBorrowPreview1}};
    // Same order as m_rules; the loop uses one index for both.
    const QStringList digitNames{QStringLiteral("edtSaleDigit1"), QStringLiteral("edtRentDigit1"),
                                 QStringLiteral("edtBuyDigit1"), QStringLiteral("edtBorrowDigit1")};
    QStringList unreadable;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const Rule& r = m_rules[i];
        // The line edit inside a spin box is made by Qt, not by the form, so it gets its name
        // here.
        r.Digits->findChild<QLineEdit*>()->setObjectName(digitNames[int(i)]);
        // A new object each turn, so a rule that fails to parse cannot show the values of the one
        // before.
        TSN sn;
        try {
            sn.Parse(options.GetList(r.List));
        } catch (const AgencyError& e) {
            // Shown empty, so the rule can be set right here.
            unreadable << r.Caption + QStringLiteral(": ") + e.message();
        }
        r.Prefix->setText(sn.Prefix);
        r.Digits->setValue(sn.Digits);
        r.Suffix->setText(sn.Suffix);
        showPreview(r);
    }
    // The change handlers come after loading.
    for (const Rule& r : m_rules) {
        // The lambda keeps a reference to the element of m_rules. That holds because the array is
        // a member of fixed size and its elements never move.
        connect(r.Prefix, &QLineEdit::textChanged, this, [this, &r] { showPreview(r); });
        connect(r.Digits, &QSpinBox::valueChanged, this, [this, &r] { showPreview(r); });
        connect(r.Suffix, &QLineEdit::textChanged, this, [this, &r] { showPreview(r); });
    }
    if (!unreadable.isEmpty())
        ShowInfo(unreadable.join(QStringLiteral("\r\n")));
}

TfraSNOptions::~TfraSNOptions() = default;

QString TfraSNOptions::Preview(const QString& prefix, int digits, const QString& suffix)
{
    // Prefix "S", 4 digits and suffix "A" give three zeros and "S0001A"; 0 digits give "S1A", as
    // qMax keeps the zero count from going negative.
    return prefix + QString(qMax(0, digits - 1), QLatin1Char('0')) + QLatin1Char('1') + suffix;
}

void TfraSNOptions::showPreview(const Rule& rule)
{
    rule.PreviewLabel->setText(Preview(rule.Prefix->text(), rule.Digits->value(), rule.Suffix->text()));
}

void TfraSNOptions::CheckWidths() const
{
    for (const Rule& r : m_rules) {
        // A prefix of 12, 6 digits and a suffix of 2 make exactly 20 and pass; one more is
        // refused.
        if (r.Prefix->text().size() + r.Digits->value() + r.Suffix->text().size() > CodeWidth) {
            ShowInfo(
                QStringLiteral("%1: 编号长度超过 %2 位,请减少前缀、中间位数或后缀.").arg(r.Caption).arg(CodeWidth));
            throw SilentAbort();
        }
    }
}

void TfraSNOptions::Apply(TOptions& options) const
{
    for (const Rule& r : m_rules) {
        TSN sn;
        sn.Prefix = r.Prefix->text();
        sn.Digits = r.Digits->value();
        sn.Suffix = r.Suffix->text();
        options.SetList(r.List, sn.RuleText());
    }
}
