/*
 * Fills the editor form of one client and hands its values back. The constructor binds the buttons
 * and confidential boxes, loads the option lists and then blanks the combo boxes; from there on
 * the widgets are the sole store, and the property methods read and write them directly. canClose
 * checks the required entries, letting a value withheld from the operator count as present.
 * Amounts pass through readMoney and writeMoney, which treat an empty box and a default Money as
 * the same thing.
 */
#include "workspace/editors/clienteditorfrm.h"

#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/utils.h"
#include "ui_clienteditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"

TClientEditorFrm::TClientEditorFrm(TOptions* options, QWidget* parent)
    : TvEditorFrm(parent), ui(std::make_unique<Ui::TClientEditorFrm>())
{
    ui->setupUi(this);
    bindButtons(QStringLiteral("客户"));
    LimitComboTexts(this);
    setFocusControls(ui->edtCode1, ui->cmbDistrict1);
    bindConfidential(nullptr, ui->edtLinkman1, ui->edtLinkTel1, ui->memLinkNote1);
    // The code can be typed just while the FullAutoCode setting is off.
    SetBoxEnabled(ui->edtCode1, !TKeyValue::GetBool(Keys::FullAutoCode));

    // Declared outside the if, so that the editor's own lists live until the loop below has read
    // them.
    std::unique_ptr<TOptions> own;
    if (!options) {
        own = std::make_unique<TOptions>();
        options = own.get();
    }
    // The number is the one under which GetList finds the box's list, so box and number have to
    // move together. The sex box is not in this table and takes nothing from the options.
    const std::pair<TqxComboBox*, int> lists[] = {
        {ui->cmbCity1, 48},     {ui->cmbDistrict1, 0},   {ui->cmbHouseType1, 1},
        {ui->cmbDirection1, 3}, {ui->cmbDecoration1, 4}, {ui->cmbPurpose1, 9},
        {ui->cmbComeFrom1, 33}, {ui->cmbState1, 43},     {ui->cmbIndustry1, 46},
    };
    for (const auto& [box, list] : lists)
        box->SetItemsFromList(options->GetList(list));
    // A new client starts with every combo text empty, the sex included.
    for (TqxComboBox* box : findChildren<TqxComboBox*>()) {
        // Has to follow the filling of the lists, so that no selection made by it remains. The
        // search reaches all combo boxes of the form, also those without an option list.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

TClientEditorFrm::~TClientEditorFrm() = default;

// Sex and district need text in every case; name and telephone may be empty just when they are
// withheld. With a name, sex and district given and a telephone of two blanks, the trimmed
// telephone is empty, so the message appears and the result is false.
bool TClientEditorFrm::canClose()
{
    // Only the telephone is trimmed: a name of blanks is accepted. A value
    // withheld from the operator is there all the same.
    if ((LinkTel().trimmed().isEmpty() && !isWithheld(ui->edtLinkTel1)) ||
        (Linkman().isEmpty() && !isWithheld(ui->edtLinkman1)) || Sex().isEmpty() || District().isEmpty()) {
        ShowInfo(kRequiredText);
        return false;
    }
    return true;
}

// Names are compared exactly, case included. The two boxes known here are tried first, and any
// other property is left to the base class.
QWidget* TClientEditorFrm::confidentialBox(const QString& property) const
{
    if (property == QLatin1String("IdCode"))
        return ui->edtIdCode1;
    if (property == QLatin1String("Address"))
        return ui->edtAddress1;
    return TvEditorFrm::confidentialBox(property);
}

QString TClientEditorFrm::Code() const
{
    return ui->edtCode1->text();
}
// Writes the box whether or not the constructor left it open for typing.
void TClientEditorFrm::SetCode(const QString& v)
{
    ui->edtCode1->setText(v);
}
QString TClientEditorFrm::State() const
{
    return ui->cmbState1->currentText();
}
void TClientEditorFrm::SetState(const QString& v)
{
    // Sets the text and not an index, as the other combo setters do, so a value missing from the
    // option list needs no matching item. This relies on an editable box, since setEditText does
    // nothing on any other.
    ui->cmbState1->setEditText(v);
}
QString TClientEditorFrm::ComeFrom() const
{
    return ui->cmbComeFrom1->currentText();
}
void TClientEditorFrm::SetComeFrom(const QString& v)
{
    ui->cmbComeFrom1->setEditText(v);
}
QString TClientEditorFrm::Billman() const
{
    return ui->edtBillman1->text();
}
void TClientEditorFrm::SetBillman(const QString& v)
{
    ui->edtBillman1->setText(v);
}
QDate TClientEditorFrm::BillTime() const
{
    return ui->edtBillTime1->AsDate();
}
// The box holds text: what FormatDate writes here is what AsDate has to parse in BillTime, so the
// two must agree on the format.
void TClientEditorFrm::SetBillTime(const QDate& v)
{
    ui->edtBillTime1->setText(FormatDate(v));
}
QString TClientEditorFrm::Broker() const
{
    return ui->edtBroker1->text();
}
void TClientEditorFrm::SetBroker(const QString& v)
{
    ui->edtBroker1->setText(v);
}
QString TClientEditorFrm::Sex() const
{
    return ui->cmbSex1->currentText();
}
void TClientEditorFrm::SetSex(const QString& v)
{
    ui->cmbSex1->setEditText(v);
}
QString TClientEditorFrm::IdCode() const
{
    return ui->edtIdCode1->text();
}
void TClientEditorFrm::SetIdCode(const QString& v)
{
    ui->edtIdCode1->setText(v);
}
QString TClientEditorFrm::Address() const
{
    return ui->edtAddress1->text();
}
void TClientEditorFrm::SetAddress(const QString& v)
{
    ui->edtAddress1->setText(v);
}
QString TClientEditorFrm::Industry() const
{
    return ui->cmbIndustry1->currentText();
}
void TClientEditorFrm::SetIndustry(const QString& v)
{
    ui->cmbIndustry1->setEditText(v);
}

// The value is the caption of the button, so changing a caption on the form changes what callers
// receive and what SetDealType recognises. With neither button checked the result is the caption
// of rbBorrow1.
QString TClientEditorFrm::DealType() const
{
    return ui->rbBuy1->isChecked() ? ui->rbBuy1->text() : ui->rbBorrow1->text();
}

void TClientEditorFrm::SetDealType(const QString& v)
{
    if (v == ui->rbBuy1->text())
        ui->rbBuy1->setChecked(true);
    else
        ui->rbBorrow1->setChecked(true);
}

int TClientEditorFrm::Room1() const
{
    return ui->edtRoom1->AsInteger();
}
void TClientEditorFrm::SetRoom1(int v)
{
    ui->edtRoom1->SetAsInteger(v);
}
int TClientEditorFrm::Room2() const
{
    return ui->edtRoom2->AsInteger();
}
void TClientEditorFrm::SetRoom2(int v)
{
    ui->edtRoom2->SetAsInteger(v);
}
double TClientEditorFrm::Area1() const
{
    return ui->edtArea1->AsDouble();
}
void TClientEditorFrm::SetArea1(double v)
{
    ui->edtArea1->SetAsDouble(v);
}
double TClientEditorFrm::Area2() const
{
    return ui->edtArea2->AsDouble();
}
void TClientEditorFrm::SetArea2(double v)
{
    ui->edtArea2->SetAsDouble(v);
}

namespace {
// AsDouble is called for its check alone and its result is dropped. The amount is parsed from the
// text itself, so "1200.50" does not pass through a double on its way into Money.
Money readMoney(const TqxEdit* box)
{
    // The box's own message for text that is no number comes first.
    box->AsDouble();
    const QString t = box->text().trimmed();
    return t.isEmpty() ? Money() : Money::FromString(t);
}

// A default Money is shown as an empty box, which readMoney turns back into a default Money.
void writeMoney(TqxEdit* box, Money v)
{
    box->setText(v == Money() ? QString() : v.ToString());
}
}  // namespace

Money TClientEditorFrm::Fund1() const
{
    return readMoney(ui->edtFund1);
}
void TClientEditorFrm::SetFund1(Money v)
{
    writeMoney(ui->edtFund1, v);
}
Money TClientEditorFrm::Fund2() const
{
    return readMoney(ui->edtFund2);
}
void TClientEditorFrm::SetFund2(Money v)
{
    writeMoney(ui->edtFund2, v);
}

QString TClientEditorFrm::HouseName() const
{
    return ui->edtHouseName1->text();
}
void TClientEditorFrm::SetHouseName(const QString& v)
{
    ui->edtHouseName1->setText(v);
}
QString TClientEditorFrm::Place() const
{
    return ui->edtPlace1->text();
}
void TClientEditorFrm::SetPlace(const QString& v)
{
    ui->edtPlace1->setText(v);
}
QString TClientEditorFrm::City() const
{
    return ui->cmbCity1->currentText();
}
void TClientEditorFrm::SetCity(const QString& v)
{
    ui->cmbCity1->setEditText(v);
}
// One of the entries canClose insists on; typed text counts there as much as a listed item.
QString TClientEditorFrm::District() const
{
    return ui->cmbDistrict1->currentText();
}
void TClientEditorFrm::SetDistrict(const QString& v)
{
    ui->cmbDistrict1->setEditText(v);
}
QString TClientEditorFrm::HouseType() const
{
    return ui->cmbHouseType1->currentText();
}
void TClientEditorFrm::SetHouseType(const QString& v)
{
    ui->cmbHouseType1->setEditText(v);
}
QString TClientEditorFrm::Purpose() const
{
    return ui->cmbPurpose1->currentText();
}
void TClientEditorFrm::SetPurpose(const QString& v)
{
    ui->cmbPurpose1->setEditText(v);
}
QString TClientEditorFrm::Direction() const
{
    return ui->cmbDirection1->currentText();
}
void TClientEditorFrm::SetDirection(const QString& v)
{
    ui->cmbDirection1->setEditText(v);
}
QString TClientEditorFrm::Decoration() const
{
    return ui->cmbDecoration1->currentText();
}
void TClientEditorFrm::SetDecoration(const QString& v)
{
    ui->cmbDecoration1->setEditText(v);
}
QString TClientEditorFrm::RoomCircum() const
{
    return ui->edtRoomCircum1->text();
}
void TClientEditorFrm::SetRoomCircum(const QString& v)
{
    ui->edtRoomCircum1->setText(v);
}
QString TClientEditorFrm::LiveCircum() const
{
    return ui->edtLiveCircum1->text();
}
void TClientEditorFrm::SetLiveCircum(const QString& v)
{
    ui->edtLiveCircum1->setText(v);
}
QString TClientEditorFrm::Note() const
{
    return MemoText(ui->memNote1);
}
void TClientEditorFrm::SetNote(const QString& v)
{
    // Plain text is taken literally, so a note containing "<b>" shows those characters instead of
    // being formatted.
    ui->memNote1->setPlainText(v);
}
