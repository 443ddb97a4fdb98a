/*
 * Maps the boxes of the deal dialog to plain values and back. The constructor sets up the widgets,
 * fills the operator list and binds the reminder; after that each getter reads its box directly
 * and each setter writes it, so no second copy of the values has to be kept in step.
 */
#include "workspace/editors/dealeditorfrm.h"

#include <QCheckBox>

#include "core/commandrunner.h"
#include "core/utils.h"
#include "ui_dealeditorfrm.h"

TDealEditorFrm::TDealEditorFrm(QWidget* parent) : TvEditorFrm(parent), ui(std::make_unique<Ui::TDealEditorFrm>())
{
    ui->setupUi(this);
    bindButtons(QStringLiteral("成交"));
    LimitComboTexts(this);
    ui->dtpSignDate1->SetShowCheckbox(false);
    ui->dtpSignDate1->SetDisplayFormat(kDateFormat);
    ui->dtpSignDate1->SetAsDateTime(QDateTime::currentDateTime());
    FillWithOperators(ui->cmbHandman1);
    // The reminder can be bound only after setupUi has created its three widgets. Later toggles
    // reach it through CheckBox1Click.
    m_reminder.Bind(ui->CheckBox1, ui->dtpHintDate1, ui->edtHintDays1);
    ConnectCommand(ui->CheckBox1, &QCheckBox::toggled, this, &TDealEditorFrm::CheckBox1Click);
    setFocusControls(ui->edtClientName1, ui->memContent1);
}

TDealEditorFrm::~TDealEditorFrm() = default;

QString TDealEditorFrm::HouseCode() const
{
    return ui->edtHouseCode1->text();
}
void TDealEditorFrm::SetHouseCode(const QString& v)
{
    ui->edtHouseCode1->setText(v);
}

QString TDealEditorFrm::DealType() const
{
    // The second caption carries a trailing blank that is not stored.
    return ui->RadioButton1->isChecked() ? ui->RadioButton1->text() : ui->RadioButton2->text().trimmed();
}

void TDealEditorFrm::SetDealType(const QString& v)
{
    // The caption itself is the stored value, so changing the button text in the form also changes
    // what is saved and recognised.
    if (v == ui->RadioButton1->text())
        ui->RadioButton1->setChecked(true);
    else
        ui->RadioButton2->setChecked(true);
}

QString TDealEditorFrm::ClientName() const
{
    return ui->edtClientName1->text();
}
void TDealEditorFrm::SetClientName(const QString& v)
{
    ui->edtClientName1->setText(v);
}
QString TDealEditorFrm::ClientTel() const
{
    return ui->edtClientTel1->text();
}
void TDealEditorFrm::SetClientTel(const QString& v)
{
    ui->edtClientTel1->setText(v);
}
QString TDealEditorFrm::ClientNote() const
{
    return ui->edtClientNote1->text();
}
void TDealEditorFrm::SetClientNote(const QString& v)
{
    ui->edtClientNote1->setText(v);
}
QDate TDealEditorFrm::SignDate() const
{
    return ui->dtpSignDate1->AsDate();
}
QDateTime TDealEditorFrm::SignDateTime() const
{
    const QDate d = SignDate();
    // Tested first, so that a picker without a date yields an invalid date-time.
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
void TDealEditorFrm::SetSignDate(const QDateTime& v)
{
    ui->dtpSignDate1->SetAsDateTime(v);
}
QString TDealEditorFrm::Content() const
{
    return MemoText(ui->memContent1);
}
void TDealEditorFrm::SetContent(const QString& v)
{
    ui->memContent1->setPlainText(v);
}
QString TDealEditorFrm::Handman() const
{
    return ui->cmbHandman1->currentText();
}
void TDealEditorFrm::SetHandman(const QString& v)
{
    // Writes the edit line without choosing a list item, so a name that is missing from the
    // operator list still shows.
    ui->cmbHandman1->setEditText(v);
}
