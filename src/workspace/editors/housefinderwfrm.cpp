#include "workspace/editors/housefinderwfrm.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "ui_housefinderwfrm.h"

namespace {
QString numbers(int from, int to, int step)
{
    QStringList out;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        out << QString::number(v);
    return out.join(QLatin1Char('\n'));
}

QString loginIds()
{
    QStringList ids;
    QSqlQuery q = Database().Select(QStringLiteral("select LoginId from operator order by LoginId"));
    while (q.next())
        ids << VarToStr(q.value(0));
    return ids.join(QLatin1Char('\n'));
}
}  // namespace

THouseFinderwFrm::THouseFinderwFrm(TOptions* options, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::THouseFinderwFrm>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("房源查找"));
    ui->PageControl1->setCurrentIndex(0);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    if (!options) {
        m_ownOptions = std::make_unique<TOptions>();
        options = m_ownOptions.get();
    }

    const std::pair<TqxComboBox*, int> lists[] = {
        {ui->cmbCity1, 48},     {ui->cmbDistrict1, 0},  {ui->cmbPlace1, 32},
        {ui->cmbHouseType1, 1}, {ui->cmbPropRight1, 5}, {ui->cmbCanSchool1, 28},
        {ui->cmbPurpose1, 9},   {ui->cmbComeFrom1, 33}, {ui->cmbState1, 41},
    };
    for (const auto& [box, list] : lists)
        box->SetItemsFromList(options->GetList(list));

    ui->cmbRoomQty1->SetItemsFromList(numbers(1, 5, 1));
    ui->cmbHallQty1->SetItemsFromList(numbers(0, 4, 1));
    ui->cmbBath1->SetItemsFromList(numbers(1, 5, 1));
    ui->cmbBalcony1->SetItemsFromList(numbers(1, 5, 1));
    ui->cmbFundBgn1->SetItemsFromList(numbers(5, 100, 5));
    ui->cmbFundEnd1->SetItemsFromList(numbers(5, 100, 5));
    const QString rents = QStringLiteral(
        "100\n200\n300\n400\n500\n600\n700\n800\n1000\n1200\n1400\n1500\n1600\n1800\n2000\n2500\n3000");
    ui->cmbRentFund1->SetItemsFromList(rents);
    ui->cmbRentFund2->SetItemsFromList(rents);
    const QString floors = QStringLiteral("-1\n") + numbers(1, 30, 1);
    ui->cmbFloor1->SetItemsFromList(floors);
    ui->cmbFloorCount1->SetItemsFromList(floors);
    ui->cmbBldAreaBgn1->SetItemsFromList(numbers(50, 150, 10));
    ui->cmbBldAreaEnd1->SetItemsFromList(numbers(60, 160, 10));
    ui->cmbBuildYear1->SetItemsFromList(numbers(2010, 1980, -1));

    const QString operators = loginIds();
    ui->cmbBillman1->SetItemsFromList(operators);
    ui->cmbBroker1->SetItemsFromList(operators);
    ui->cmbVizman1->SetItemsFromList(operators);
    ui->cmbVizman1->setEditText(QString());
    ui->edtKeys1->clear();

    TShopSet& shops = SharedShopSet();
    if (!shops.DataSet()->Active())
        shops.OpenAll();
    for (int i = 0; i < shops.DataSet()->RecordCount(); ++i)
        ui->cmbShop1->addItem(VarToStr(shops.ShopNameFld->ValueAt(i)));
    ui->cmbShop1->setCurrentIndex(-1);

    for (TqxDateTimePicker* p : {ui->dtpBilDateBgn1, ui->dtpBilDateEnd1, ui->dtpVizDate1, ui->dtpVizDate2}) {
        p->SetShowCheckbox(false);
        p->SetAsDateTime(QDateTime::currentDateTime());
        setRangeEnabled(p, false);
    }
    ConnectCommand(ui->CheckBox1, &QCheckBox::toggled, this, &THouseFinderwFrm::CheckBox1Click);
    ConnectCommand(ui->CheckBox2, &QCheckBox::toggled, this, &THouseFinderwFrm::CheckBox2Click);
}

THouseFinderwFrm::~THouseFinderwFrm() = default;

void THouseFinderwFrm::setRangeEnabled(TqxDateTimePicker* picker, bool on)
{
    QDateTimeEdit* e = picker->editor();
    picker->setEnabled(on);
    // "不限" shows while the value sits at the minimum; the date itself is kept.
    if (on) {
        e->setSpecialValueText(QString());
        e->clearMinimumDateTime();
        e->setDisplayFormat(kDateFormat);
    } else {
        e->setMinimumDateTime(e->dateTime());
        e->setSpecialValueText(kNoLimit);
    }
    QPalette p = e->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    e->setPalette(p);
}

void THouseFinderwFrm::CheckBox1Click()
{
    const bool on = ui->CheckBox1->isChecked();
    setRangeEnabled(ui->dtpBilDateBgn1, on);
    setRangeEnabled(ui->dtpBilDateEnd1, on);
}

void THouseFinderwFrm::CheckBox2Click()
{
    const bool on = ui->CheckBox2->isChecked();
    setRangeEnabled(ui->dtpVizDate1, on);
    setRangeEnabled(ui->dtpVizDate2, on);
}

QString THouseFinderwFrm::pick(const QString& text, bool trim)
{
    const QString t = trim ? text.trimmed() : text;
    return t == kNoLimit ? QString() : t;
}

int THouseFinderwFrm::pickInt(const QString& text, int notGiven)
{
    const QString t = pick(text);
    if (t.isEmpty())
        return notGiven;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        throw InputError(QStringLiteral("\"%1\" 不是有效的整数.").arg(text));
    return v;
}

int THouseFinderwFrm::ShopId() const
{
    const int row = ui->cmbShop1->currentIndex();
    TShopSet& shops = SharedShopSet();
    if (row < 0 || row >= shops.DataSet()->RecordCount())
        return -1;
    return VarToInt(shops.IdFld->ValueAt(row));
}

void THouseFinderwFrm::SetShopId(int id)
{
    TShopSet& shops = SharedShopSet();
    int found = -1;
    for (int i = 0; i < shops.DataSet()->RecordCount() && found < 0; ++i)
        if (VarToInt(shops.IdFld->ValueAt(i)) == id)
            found = i;
    ui->cmbShop1->setCurrentIndex(found < ui->cmbShop1->count() ? found : -1);
}

QString THouseFinderwFrm::City() const
{
    return pick(ui->cmbCity1->currentText());
}
QString THouseFinderwFrm::District() const
{
    return pick(ui->cmbDistrict1->currentText());
}
QString THouseFinderwFrm::Place() const
{
    return pick(ui->cmbPlace1->currentText());
}
QString THouseFinderwFrm::HouseName() const
{
    return pick(ui->edtHouseName1->text());
}
QString THouseFinderwFrm::Address() const
{
    return pick(ui->edtAddress1->text(), false);
}
int THouseFinderwFrm::Room() const
{
    return pickInt(ui->cmbRoomQty1->currentText(), -1);
}
int THouseFinderwFrm::Hall() const
{
    return pickInt(ui->cmbHallQty1->currentText(), -1);
}
int THouseFinderwFrm::Bath() const
{
    return pickInt(ui->cmbBath1->currentText(), -1);
}
int THouseFinderwFrm::Balcony() const
{
    return pickInt(ui->cmbBalcony1->currentText(), -1);
}
int THouseFinderwFrm::FundFrom() const
{
    return pickInt(ui->cmbFundBgn1->currentText(), -1);
}
int THouseFinderwFrm::FundTo() const
{
    return pickInt(ui->cmbFundEnd1->currentText(), -1);
}
int THouseFinderwFrm::RentFrom() const
{
    return pickInt(ui->cmbRentFund1->currentText(), -1);
}
int THouseFinderwFrm::RentTo() const
{
    return pickInt(ui->cmbRentFund2->currentText(), -1);
}
int THouseFinderwFrm::FloorFrom() const
{
    return pickInt(ui->cmbFloor1->currentText(), kNoFloorFrom);
}
int THouseFinderwFrm::FloorTo() const
{
    return pickInt(ui->cmbFloorCount1->currentText(), -1);
}
int THouseFinderwFrm::AreaFrom() const
{
    return pickInt(ui->cmbBldAreaBgn1->currentText(), -1);
}
int THouseFinderwFrm::AreaTo() const
{
    return pickInt(ui->cmbBldAreaEnd1->currentText(), -1);
}
QString THouseFinderwFrm::HouseType() const
{
    return pick(ui->cmbHouseType1->currentText());
}
QString THouseFinderwFrm::RightProp() const
{
    return pick(ui->cmbPropRight1->currentText());
}
QString THouseFinderwFrm::CanSchool() const
{
    return pick(ui->cmbCanSchool1->currentText());
}
bool THouseFinderwFrm::CanSettle() const
{
    return ui->cbCanSettle1->isChecked();
}
int THouseFinderwFrm::BuildYearFrom() const
{
    return pickInt(ui->cmbBuildYear1->currentText(), -1);
}
QString THouseFinderwFrm::Note() const
{
    return pick(ui->edtNote1->text(), false);
}
QString THouseFinderwFrm::Linkman() const
{
    return pick(ui->edtLinkman1->text());
}
QString THouseFinderwFrm::LinkTel() const
{
    return pick(ui->edtLinkTel1->text());
}
QString THouseFinderwFrm::PropNo() const
{
    return pick(ui->edtPropNo1->text());
}
QString THouseFinderwFrm::Purpose() const
{
    return pick(ui->cmbPurpose1->currentText());
}
QString THouseFinderwFrm::Keys() const
{
    return pick(ui->edtKeys1->text());
}
QString THouseFinderwFrm::ComeFrom() const
{
    return pick(ui->cmbComeFrom1->currentText());
}
QString THouseFinderwFrm::Billman() const
{
    return pick(ui->cmbBillman1->currentText());
}
QString THouseFinderwFrm::Broker() const
{
    return pick(ui->cmbBroker1->currentText());
}
QString THouseFinderwFrm::VisitHandman() const
{
    return pick(ui->cmbVizman1->currentText());
}
QString THouseFinderwFrm::Code() const
{
    return pick(ui->edtCodes1->text(), false);
}
QString THouseFinderwFrm::State() const
{
    return pick(ui->cmbState1->currentText());
}

QDate THouseFinderwFrm::BillFrom() const
{
    return ui->CheckBox1->isChecked() ? ui->dtpBilDateBgn1->AsDate() : QDate();
}

QDate THouseFinderwFrm::BillTo() const
{
    return ui->CheckBox1->isChecked() ? ui->dtpBilDateEnd1->AsDate() : QDate();
}

QDate THouseFinderwFrm::VisitFrom() const
{
    return ui->CheckBox2->isChecked() ? ui->dtpVizDate1->AsDate() : QDate();
}

QDate THouseFinderwFrm::VisitTo() const
{
    return ui->CheckBox2->isChecked() ? ui->dtpVizDate2->AsDate() : QDate();
}
