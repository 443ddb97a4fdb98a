/*
 * Implements the dialog for a follow-up visit: its date, type, handler, details and an optional
 * reminder. The constructor sets defaults, fills the operator list and hands the reminder's three
 * controls to TReminderSwitch, which ties the date and day boxes to the check box. Values are kept
 * in the controls themselves, so the getters read what is on screen. The free functions at the top
 * are helpers for enabling boxes, limiting combo texts and listing operators.
 */
#include "workspace/editors/visiteditorfrm.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSqlQuery>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/utils.h"
#include "ui_visiteditorfrm.h"
#include "workspace/editors/qxctrls.h"

// A disabled box takes the form's background colour. Both colours come from the window's palette
// and not from the box, so repeated switching cannot carry the grey over into the enabled state.
void SetBoxEnabled(QWidget* box, bool on)
{
    box->setEnabled(on);
    // The picker paints its inner editor; everything else paints itself.
    QWidget* target = box;
    if (auto* picker = qobject_cast<TqxDateTimePicker*>(box))
        target = picker->editor();
    QPalette p = target->palette();
    const QPalette form = box->window()->palette();
    p.setColor(QPalette::Base, on ? form.color(QPalette::Active, QPalette::Base) : form.color(QPalette::Window));
    target->setPalette(p);
}

void LimitComboTexts(QWidget* form)
{
    for (TqxComboBox* box : form->findChildren<TqxComboBox*>()) {
        // QComboBox has no maxLength of its own; the form sets it as a dynamic property, and it is
        // applied to the inner line edit. A pick-only box has none and is skipped.
        const QVariant width = box->property("maxLength");
        if (width.isValid() && box->lineEdit())
            box->lineEdit()->setMaxLength(width.toInt());
    }
}

void FillWithOperators(TqxComboBox* box)
{
    box->clear();
    QSqlQuery q = Database().Select(QStringLiteral("select LoginId from operator order by LoginId"));
    while (q.next())
        box->addItem(q.value(0).toString());
    // The first item added becomes the current one; this leaves the box without a choice.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Must run before the other methods, which use the three pointers unchecked. The controls stay
// owned by the form.
void TReminderSwitch::Bind(QCheckBox* check, TqxDateTimePicker* date, TqxEdit* days)
{
    m_check = check;
    m_date = date;
    m_days = days;
    m_date->SetShowCheckbox(false);
    m_date->SetDisplayFormat(kDateFormat);
    m_date->SetAsDateTime(QDate::currentDate().startOfDay());
    m_days->SetEditType(TqxEdit::EditType::Integer);
    m_days->SetAsInteger(3);
    m_check->setChecked(false);
    // Called directly, because unchecking a box that is already unchecked emits no signal.
    Apply();
}

void TReminderSwitch::Apply()
{
    const bool on = m_check->isChecked();
    SetBoxEnabled(m_date, on);
    SetBoxEnabled(m_days, on);
}

QVariant TReminderSwitch::HintDate() const
{
    if (!m_check->isChecked())
        return {};
    return m_date->AsDate();
}

void TReminderSwitch::SetHintDate(const QVariant& v)
{
    // A null date only switches the reminder off; the date box keeps what it showed.
    if (VarIsNull(v)) {
        m_check->setChecked(false);
    } else {
        m_date->SetAsDateTime(VarToDateTime(v));
        m_check->setChecked(true);
    }
    Apply();
}

int TReminderSwitch::HintDays() const
{
    // Read whether or not the reminder is on: empty gives 0, and text that is no whole number
    // throws InputError.
    return m_days->AsInteger();
}

void TReminderSwitch::SetHintDays(int v)
{
    m_days->SetAsInteger(v);
}

TVisitEditorFrm::TVisitEditorFrm(QWidget* parent) : TvEditorFrm(parent), ui(std::make_unique<Ui::TVisitEditorFrm>())
{
    ui->setupUi(this);
    bindButtons(QStringLiteral("跟进"));
    LimitComboTexts(this);
    ui->dtpVizDate1->SetShowCheckbox(false);
    ui->dtpVizDate1->SetAsDateTime(QDate::currentDate().startOfDay());
    ui->cmbVizType1->setCurrentIndex(-1);
    ui->cmbVizType1->setEditText(QString());
    FillWithOperators(ui->cmbHandman1);
    m_reminder.Bind(ui->CheckBox1, ui->dtpHintDate1, ui->edtHintDays1);
    // Connected after Bind, so the initial unchecking there does not reach the slot.
    ConnectCommand(ui->CheckBox1, &QCheckBox::toggled, this, &TVisitEditorFrm::CheckBox1Click);
    setFocusControls(ui->cmbVizType1, ui->MmDetails1);
}

TVisitEditorFrm::~TVisitEditorFrm() = default;

QDateTime TVisitEditorFrm::VisDate() const
{
    return ui->dtpVizDate1->AsDateTime();
}
void TVisitEditorFrm::SetVisDate(const QDateTime& v)
{
    // A null v shows the current date and time, unlike the constructor's default of today at
    // midnight.
    ui->dtpVizDate1->SetAsDateTime(v);
}
QString TVisitEditorFrm::VizType() const
{
    return ui->cmbVizType1->currentText();
}
void TVisitEditorFrm::SetVizType(const QString& v)
{
    // Sets the text directly, so a type that is not in the list is still shown and read back.
    ui->cmbVizType1->setEditText(v);
}
QString TVisitEditorFrm::Handman() const
{
    return ui->cmbHandman1->currentText();
}
void TVisitEditorFrm::SetHandman(const QString& v)
{
    ui->cmbHandman1->setEditText(v);
}
QString TVisitEditorFrm::Details() const
{
    return MemoText(ui->MmDetails1);
}
void TVisitEditorFrm::SetDetails(const QString& v)
{
    ui->MmDetails1->setPlainText(v);
}
