/*
 * Runs the house dialog: it fills the boxes, keeps their texts within the column widths, and turns
 * them into typed values and back. The sale and rent ticks together form the deal type, and each
 * controls a group of price boxes that is emptied and disabled when its tick goes. Double clicks
 * on the sale price or the unit price work one out from the other and the area. Option lists come
 * from a shared object or one the form owns, and canClose checks the required entries.
 */
#include "workspace/editors/houseeditorfrm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/utils.h"
#include "ui_houseeditorfrm.h"
#include "workspace/pickers/multipickerfrm.h"

namespace {
// Widths of the house columns behind the text boxes, so that a save never
// fails on length and both engines hold the same text.
struct BoxWidth {
    // The object name given in the form file. limitLengths finds the widget by it, and a name
    // without a match is passed over silently, leaving that box without a limit.
    const char* box;
    // Counted in QChars. In a memo a line break takes two, because the length is measured on the
    // CR LF text.
    int width;
};
constexpr BoxWidth kWidths[] = {
    {"edtCode1", 20},         {"cmbState1", 20},         {"edtBillman1", 20},     {"cmbComeFrom1", 20},
    {"edtBroker1", 20},       {"cmbCity1", 30},          {"cmbDistrict1", 30},    {"cmbPlace1", 30},
    {"edtHouseName1", 30},    {"edtAddress1", 50},       {"edtDoorNo1", 30},      {"edtSeat1", 20},
    {"edtStairs1", 10},       {"edtDoor1", 10},          {"edtOtherArea1", 30},   {"cmbHouseType1", 20},
    {"cmbPurpose1", 20},      {"cmbDirection1", 20},     {"cmbRightProp1", 20},   {"cmbBurgage1", 20},
    {"edtPropNo1", 20},       {"cmbKeys1", 10},          {"cmbMgrFundUnit1", 20}, {"edtBasePrice1", 20},
    {"cmbRentFundUnit1", 30}, {"edtRentBasePrice1", 20}, {"edtDealNote1", 250},   {"edtNote1", 250},
    {"edtLinkman1", 20},      {"edtLinkTel1", 100},      {"cmbDecoration1", 20},  {"cmbOutWall1", 30},
    {"cmbInnerWall1", 30},    {"cmbFloorBoard1", 30},    {"cmbWinDoor1", 30},     {"edtDecorations1", 150},
    {"edtUtilities1", 50},    {"edtHomeWirings1", 50},   {"edtFurnitures1", 50},  {"edtMarkets1", 30},
    {"edtHospitals1", 30},    {"edtTraffics1", 30},      {"cmbCanSchool1", 30},   {"cmbCanSettle1", 4},
};

// A memo reads with CR LF line breaks, as the stored text has them.
QString memoText(const QPlainTextEdit* m)
{
    // toPlainText separates lines by a single LF, so "a", LF, "b" comes out as four characters and
    // not three.
    QString t = m->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void setMemoText(QPlainTextEdit* m, const QString& text)
{
    // Undoes memoText, so a text that is read and set again keeps its line breaks without doubling
    // them. Works on a copy, as replace changes the string in place.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m->setPlainText(t);
}

// A memo has no length limit of its own: cut what is typed or pasted beyond it.
void limitMemo(QPlainTextEdit* m, int width)
{
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, width] {
        // Measured in the stored form: at a width of 250, a memo of 248 characters with three line
        // breaks among them counts as 251 and is cut.
        QString t = memoText(m);
        if (t.size() <= width)
            return;
        t.truncate(width);
        // The cut may fall between the CR and LF of one break, and the CR left at the end is then
        // removed.
        if (t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        // Setting the text would raise textChanged again and re-enter this handler, so the memo's
        // signals are held back until the end of the block.
        const QSignalBlocker block(m);
        setMemoText(m, t);
        // setPlainText puts the cursor at the start; without this, further typing would go in
        // front of the text.
        m->moveCursor(QTextCursor::End);
    });
}

// Enabled boxes take the window colour, disabled ones the given face colour.
void paintEnabled(QWidget* w, bool on, QPalette::ColorRole offRole)
{
    w->setEnabled(on);
    QPalette p = w->palette();
    // Taken from the application palette and not from the widget's own, whose Base colour an
    // earlier call has already replaced.
    const QColor c = on ? QApplication::palette().color(QPalette::Base) : QApplication::palette().color(offRole);
    // Without a colour group the setting covers all of them, so the colour also holds while the
    // widget is disabled.
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

Money readMoney(const TqxEdit* box)
{
    const double v = box->AsDouble();  // the conversion message for bad text
    Money m;
    // The text is parsed directly where possible, which keeps the typed digits free of rounding
    // through double. The double is used just for text that TryParse refuses.
    if (Money::TryParse(box->text().trimmed(), &m))
        return m;
    return Money::FromDouble(v);
}

void writeMoney(TqxEdit* box, Money m)
{
    // Zero is shown as an empty box. A sale loaded with a zero price therefore fails the required
    // check in canClose until a price is entered.
    box->setText(m == Money() ? QString() : m.ToString());
}
}  // namespace

THouseEditorFrm::THouseEditorFrm(TOptions* options, QWidget* parent)
    : TvEditorFrm(parent), ui(std::make_unique<Ui::THouseEditorFrm>()), m_options(options)
{
    ui->setupUi(this);
    // m_options is valid from here on in either case; m_ownOptions is set only when the form has
    // to delete the lists itself.
    if (!m_options) {
        m_ownOptions = std::make_unique<TOptions>();
        m_options = m_ownOptions.get();
    }
    bindButtons(QStringLiteral("房源"));
    ui->PageControl1->setCurrentIndex(0);
    setFocusControls(ui->edtCode1, ui->edtHouseName1);

    // These boxes are handed to the base form. PropNo is added separately, through the override of
    // confidentialBox.
    bindConfidential(ui->edtDoorNo1, ui->edtLinkman1, ui->edtLinkTel1, ui->MmLinkNote1);
    // The two base prices have their values in fields beside the boxes, so they are read and
    // written through maskedValue and setMaskedValue and not from the box text.
    addMask(ui->edtBasePrice1, &m_basePrice);
    addMask(ui->edtRentBasePrice1, &m_rentBasePrice);

    // The house code can be typed only while FullAutoCode is off. The broker box below is disabled
    // in either case and filled by SetBroker.
    paintEnabled(ui->edtCode1, !TKeyValue::GetBool(::Keys::FullAutoCode), QPalette::Window);
    paintEnabled(ui->edtBroker1, false, QPalette::Window);

    fillLists();
    limitLengths();

    ConnectCommand(ui->cbSale1, &QCheckBox::toggled, this, &THouseEditorFrm::cbSale1Click);
    ConnectCommand(ui->cbRent1, &QCheckBox::toggled, this, &THouseEditorFrm::cbRent1Click);
    // QLineEdit has no double click signal, so these two boxes are watched through eventFilter.
    ui->edtFund1->installEventFilter(this);
    ui->edtPrice1->installEventFilter(this);

    // Each row gives a button, the box it fills and the number of the option list offered. The
    // button numbers do not follow the order of the boxes.
    const std::pair<QPushButton*, std::pair<QLineEdit*, int>> facilities[] = {
        {ui->Button1, {ui->edtUtilities1, 36}},  {ui->Button3, {ui->edtHomeWirings1, 7}},
        {ui->Button5, {ui->edtFurnitures1, 37}}, {ui->Button2, {ui->edtMarkets1, 39}},
        {ui->Button4, {ui->edtHospitals1, 38}},  {ui->Button6, {ui->edtTraffics1, 10}},
    };
    for (const auto& [button, target] : facilities) {
        // Plain copies, because before C++20 a lambda cannot capture a structured binding. They
        // are captured by value, as the array is gone when a button is clicked.
        QLineEdit* box = target.first;
        const int list = target.second;
        ConnectCommand(button, &QPushButton::clicked, this, [this, box, list] { PickFacility(box, list); });
    }

    // Both groups start cleared and disabled.
    cbSale1Click();
    // Called directly, since toggled is sent only on a change and a box that starts unticked sends
    // nothing.
    cbRent1Click();
}

THouseEditorFrm::~THouseEditorFrm() = default;

void THouseEditorFrm::fillLists()
{
    const std::pair<TqxComboBox*, int> lists[] = {
        {ui->cmbComeFrom1, 33},    {ui->cmbState1, 41},        {ui->cmbCity1, 48},     {ui->cmbDistrict1, 0},
        {ui->cmbPlace1, 32},       {ui->cmbHouseType1, 1},     {ui->cmbDirection1, 3}, {ui->cmbDecoration1, 4},
        {ui->cmbBurgage1, 40},     {ui->cmbRightProp1, 5},     {ui->cmbPurpose1, 9},   {ui->cmbOutWall1, 26},
        {ui->cmbInnerWall1, 34},   {ui->cmbFloorBoard1, 27},   {ui->cmbWinDoor1, 35},  {ui->cmbCanSchool1, 28},
        {ui->cmbMgrFundUnit1, 30}, {ui->cmbRentFundUnit1, 30},
    };
    for (const auto& [box, list] : lists)
        box->SetItemsFromList(m_options->GetList(list));
    ui->cmbKeys1->SetItemsFromList(QStringLiteral("有\n无"));
    ui->cmbCanSettle1->SetItemsFromList(QStringLiteral("能\n不能"));
}

void THouseEditorFrm::limitLengths()
{
    for (const BoxWidth& w : kWidths) {
        QWidget* box = findChild<QWidget*>(QLatin1String(w.box));
        // A combo box has no length limit of its own, so the limit goes to its line edit.
        // lineEdit() is null for a box that is not editable, so the combo boxes listed in kWidths
        // have to be editable.
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->setMaxLength(w.width);
        else if (auto* c = qobject_cast<QComboBox*>(box))
            c->lineEdit()->setMaxLength(w.width);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
            limitMemo(m, w.width);
    }
}

// Plain text boxes.
#define HOUSE_EDIT_TEXT(Name)                         \
    QString THouseEditorFrm::Name() const             \
    {                                                 \
        return ui->edt##Name##1->text();              \
    }                                                 \
    void THouseEditorFrm::Set##Name(const QString& v) \
    {                                                 \
        ui->edt##Name##1->setText(v);                 \
    }
// Combo boxes: the typed or chosen text.
#define HOUSE_COMBO_TEXT(Name)                        \
    QString THouseEditorFrm::Name() const             \
    {                                                 \
        return ui->cmb##Name##1->currentText();       \
    }                                                 \
    void THouseEditorFrm::Set##Name(const QString& v) \
    {                                                 \
        ui->cmb##Name##1->setEditText(v);             \
    }
#define HOUSE_EDIT_INT(Name)                  \
    int THouseEditorFrm::Name() const         \
    {                                         \
        return ui->edt##Name##1->AsInteger(); \
    }                                         \
    void THouseEditorFrm::Set##Name(int v)    \
    {                                         \
        ui->edt##Name##1->SetAsInteger(v);    \
    }
// Money boxes go through readMoney and writeMoney, so a zero is displayed as an empty box.
#define HOUSE_EDIT_MONEY(Name)               \
    Money THouseEditorFrm::Name() const      \
    {                                        \
        return readMoney(ui->edt##Name##1);  \
    }                                        \
    void THouseEditorFrm::Set##Name(Money v) \
    {                                        \
        writeMoney(ui->edt##Name##1, v);     \
    }

// HOUSE_EDIT_TEXT(Code) becomes Code() and SetCode() working on ui->edtCode1. Each name in these
// lists must match both a pair declared in the class and a box in the form.
HOUSE_EDIT_TEXT(Code)
HOUSE_EDIT_TEXT(Billman)
HOUSE_EDIT_TEXT(Broker)
HOUSE_EDIT_TEXT(HouseName)
HOUSE_EDIT_TEXT(Address)
HOUSE_EDIT_TEXT(Seat)
HOUSE_EDIT_TEXT(Stairs)
HOUSE_EDIT_TEXT(Door)
HOUSE_EDIT_TEXT(OtherArea)
HOUSE_EDIT_TEXT(PropNo)
HOUSE_EDIT_TEXT(DealNote)
HOUSE_EDIT_TEXT(Decorations)
HOUSE_EDIT_TEXT(Utilities)
HOUSE_EDIT_TEXT(HomeWirings)
HOUSE_EDIT_TEXT(Furnitures)
HOUSE_EDIT_TEXT(Markets)
HOUSE_EDIT_TEXT(Hospitals)
HOUSE_EDIT_TEXT(Traffics)

HOUSE_COMBO_TEXT(State)
HOUSE_COMBO_TEXT(ComeFrom)
HOUSE_COMBO_TEXT(City)
HOUSE_COMBO_TEXT(District)
HOUSE_COMBO_TEXT(Place)
HOUSE_COMBO_TEXT(HouseType)
HOUSE_COMBO_TEXT(Purpose)
HOUSE_COMBO_TEXT(Direction)
HOUSE_COMBO_TEXT(RightProp)
HOUSE_COMBO_TEXT(Burgage)
HOUSE_COMBO_TEXT(Keys)
HOUSE_COMBO_TEXT(MgrFundUnit)
HOUSE_COMBO_TEXT(RentFundUnit)
HOUSE_COMBO_TEXT(Decoration)
HOUSE_COMBO_TEXT(OutWall)
HOUSE_COMBO_TEXT(InnerWall)
HOUSE_COMBO_TEXT(FloorBoard)
HOUSE_COMBO_TEXT(WinDoor)
HOUSE_COMBO_TEXT(CanSchool)
HOUSE_COMBO_TEXT(CanSettle)

HOUSE_EDIT_INT(Floor)
HOUSE_EDIT_INT(FloorB)
HOUSE_EDIT_INT(FloorCount)
HOUSE_EDIT_INT(Room)
HOUSE_EDIT_INT(Hall)
HOUSE_EDIT_INT(Bath)
HOUSE_EDIT_INT(Balcony)
HOUSE_EDIT_INT(BuildYear)
HOUSE_EDIT_INT(BuildMonth)
HOUSE_EDIT_INT(DecorateYear)
HOUSE_EDIT_INT(DecorateMonth)

HOUSE_EDIT_MONEY(MgrFund)
HOUSE_EDIT_MONEY(Fund)
HOUSE_EDIT_MONEY(Price)
HOUSE_EDIT_MONEY(RentFund)

double THouseEditorFrm::BuildArea() const
{
    return ui->edtBuildArea1->AsDouble();
}

void THouseEditorFrm::SetBuildArea(double v)
{
    ui->edtBuildArea1->SetAsDouble(v);
}

QString THouseEditorFrm::BasePrice() const
{
    return maskedValue(ui->edtBasePrice1, m_basePrice);
}

void THouseEditorFrm::SetBasePrice(const QString& v)
{
    setMaskedValue(ui->edtBasePrice1, &m_basePrice, v);
}

QString THouseEditorFrm::RentBasePrice() const
{
    return maskedValue(ui->edtRentBasePrice1, m_rentBasePrice);
}

void THouseEditorFrm::SetRentBasePrice(const QString& v)
{
    setMaskedValue(ui->edtRentBasePrice1, &m_rentBasePrice, v);
}

QString THouseEditorFrm::Note() const
{
    return memoText(ui->edtNote1);
}

void THouseEditorFrm::SetNote(const QString& v)
{
    setMemoText(ui->edtNote1, v);
}

QDateTime THouseEditorFrm::BillTime() const
{
    return ui->edtBillTime1->AsDateTime();
}

void THouseEditorFrm::SetBillTime(const QDateTime& v)
{
    ui->edtBillTime1->setText(FormatDateTime(v));
}

QString THouseEditorFrm::DealType() const
{
    const bool sale = ui->cbSale1->isChecked();
    const bool rent = ui->cbRent1->isChecked();
    // Both ticks are tested first, otherwise a house for sale and rent would be reported as for
    // sale only.
    if (sale && rent)
        return QStringLiteral("租售");
    if (sale)
        return QStringLiteral("出售");
    if (rent)
        return QStringLiteral("出租");
    // Neither tick is set; canClose refuses this state.
    return {};
}

// Has to be called before the prices are set, because it empties the sale and rent groups even if
// the deal type stays the same.
void THouseEditorFrm::SetDealType(const QString& v)
{
    // Unticking clears both groups even when a box was unticked already.
    ui->cbSale1->setChecked(false);
    ui->cbRent1->setChecked(false);
    cbSale1Click();
    cbRent1Click();
    // "租售" passes both tests and ticks both boxes, and each tick enables its group through
    // toggled. Any other text leaves both unticked.
    if (v == QStringLiteral("出售") || v == QStringLiteral("租售"))
        ui->cbSale1->setChecked(true);
    if (v == QStringLiteral("出租") || v == QStringLiteral("租售"))
        ui->cbRent1->setChecked(true);
}

void THouseEditorFrm::cbSale1Click()
{
    const bool on = ui->cbSale1->isChecked();
    if (!on) {
        ui->edtFund1->clear();
        ui->edtPrice1->clear();
        // Goes through the setter so that the value behind the mask is cleared along with the box.
        SetBasePrice(QString());
    }
    // The casts give the braced list a single element type, without which it would not compile.
    for (QWidget* w : {static_cast<QWidget*>(ui->edtFund1), static_cast<QWidget*>(ui->edtPrice1),
                       static_cast<QWidget*>(ui->edtBasePrice1)})
        paintEnabled(w, on, QPalette::Button);
}

// Works like cbSale1Click, with the unit of the rent belonging to the group.
void THouseEditorFrm::cbRent1Click()
{
    const bool on = ui->cbRent1->isChecked();
    if (!on) {
        ui->edtRentFund1->clear();
        ui->cmbRentFundUnit1->setEditText(QString());
        SetRentBasePrice(QString());
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->edtRentFund1), static_cast<QWidget*>(ui->cmbRentFundUnit1),
                       static_cast<QWidget*>(ui->edtRentBasePrice1)})
        paintEnabled(w, on, QPalette::Button);
}

void THouseEditorFrm::edtFund1DblClick()
{
    // The fund is counted in units of 10000 yuan: a unit price of 8000 and an area of 125 make
    // 1000000, which gives 100. The call comes from the event filter and not from ConnectCommand,
    // so it is wrapped in CommandRunner::run here.
    CommandRunner::run([this] { SetFund(Price() * Money::FromDouble(BuildArea()) / Money(10000)); });
}

void THouseEditorFrm::edtPrice1DblClick()
{
    CommandRunner::run([this] {
        const Money area = Money::FromDouble(BuildArea());
        // The area is the divisor below, so zero is reported and the unit price left alone.
        if (area == Money()) {
            ShowInfo(QStringLiteral("建筑面积为0, 无法从售价算出单价."));
            return;
        }
        // Whole yuan, cut toward zero: Fund (10 000 yuan) * 10000 / area.
        const qint64 yuan = (Fund() * Money(10000)).Raw() / area.Raw();
        // Both raw numbers carry the same scale, which cancels in the division. A fund of 100 and
        // an area of 130 give 1000000 / 130, so 7692 is set.
        SetPrice(Money::FromDouble(double(yuan)));
    });
}

void THouseEditorFrm::PickFacility(QLineEdit* box, int optionList)
{
    QString picked;
    // Receives the present text of the box and its length limit. A false result leaves the box as
    // it was.
    if (PickMulti(m_options->GetList(optionList), box->text(), &picked, this, box->maxLength()))
        box->setText(picked);
}

bool THouseEditorFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Disabled boxes take no part, even when an event reaches them.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui->edtFund1 && ui->edtFund1->isEnabled())
            edtFund1DblClick();
        else if (watched == ui->edtPrice1 && ui->edtPrice1->isEnabled())
            edtPrice1DblClick();
    }
    // The event is passed on even after a calculation has run, so the base class and the box still
    // see the double click.
    return TvEditorFrm::eventFilter(watched, event);
}

QWidget* THouseEditorFrm::confidentialBox(const QString& property) const
{
    // Adds the box of PropNo to those the base form knows, so that this property can be withheld
    // as well.
    if (property == QLatin1String("PropNo"))
        return ui->edtPropNo1;
    return TvEditorFrm::confidentialBox(property);
}

// Reports the first rule that is broken and returns false, so the user sees one message at a time.
bool THouseEditorFrm::canClose()
{
    const QString dealType = DealType();
    if (dealType.isEmpty()) {
        ShowInfo(QStringLiteral("出售或出租至少要选一项"));
        return false;
    }
    // A telephone withheld from the operator is there all the same.
    const bool noTel = LinkTel().trimmed().isEmpty() && !isWithheld(ui->edtLinkTel1);
    if (City().isEmpty() || District().isEmpty() || noTel || HouseName().trimmed().isEmpty() ||
        ui->edtBuildArea1->text().isEmpty()) {
        ShowInfo(QStringLiteral("城市、区域、物业名称、联系电话、建筑面积为必填项."));
        return false;
    }
    // Price boxes are checked only for a ticked group, since the boxes of an unticked one were
    // emptied on purpose.
    if (ui->cbSale1->isChecked() &&
        (ui->edtFund1->text().trimmed().isEmpty() || ui->edtPrice1->text().trimmed().isEmpty())) {
        ShowInfo(QStringLiteral("出售房源必须填写售价及单价."));
        return false;
    }
    if (ui->cbRent1->isChecked() && ui->edtRentFund1->text().isEmpty()) {
        ShowInfo(QStringLiteral("出租房源必须填写租价."));
        return false;
    }
    return true;
}
