#include "workspace/centres/clientcenterfra.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/messages.h"
#include "core/options.h"
#include "operations/clientmgr.h"
#include "ui_clientfindpanel.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "workspace/centres/coveredpage.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/centres/fieldspage.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/grids/qxdbgrids.h"

namespace {
QStringList loginIds()
{
    QStringList r;
    QSqlQuery query = Database().Select(QStringLiteral("select LoginId from operator order by LoginId"));
    while (query.next())
        r << query.value(0).toString();
    return r;
}
}  // namespace

TClientCenterFra::TClientCenterFra(TClientMgr& mgr, TOptions* options, QWidget* parent)
    : TfravListor(mgr, parent), m_mgr(mgr), ui(std::make_unique<Ui::TClientFindPanel>())
{
    setObjectName(QStringLiteral("ClientCenterFra"));
    ui->setupUi(TopPanel1);
    ListBox1 = ui->ListBox1;
    ListBox1->addItems({QStringLiteral(" 全部"), QStringLiteral(" 求购"), QStringLiteral(" 求租")});
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(QSize(60, 20));
    QStringList funds = {"200", "500", "1000", "50000", "100000"};
    for (int f = 150000; f <= 1000000; f += 50000)
        funds << QString::number(f);
    QStringList areas;
    for (int a = 50; a <= 150; a += 10)
        areas << QString::number(a);
    ui->cmbRoomQty1->addItems({"1", "2", "3", "4", "5"});
    ui->cmbFund1->addItems(funds);
    ui->cmbArea1->addItems(areas);
    for (TqxDateTimePicker* d : {ui->dtpBilDateBgn1, ui->dtpBilDateEnd1}) {
        d->SetShowCheckbox(true);
        d->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Unchecked, showing today: a checked pair of "now" bounds would find nothing.
        d->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        d->SetChecked(false);
    }
    ConnectCommand(ui->SpeedButton1, &QPushButton::clicked, this, &TClientCenterFra::Button1Click);
    ConnectCommand(ui->SpeedButton2, &QPushButton::clicked, this, &TClientCenterFra::ResetClick);

    addCommand(QStringLiteral("N1"), ListCommand::Add);
    addSeparator(QStringLiteral("N7"));
    addCommand(QStringLiteral("N2"), ListCommand::Edit);
    addCommand(QStringLiteral("N3"), ListCommand::Recycle);
    addSeparator(QStringLiteral("N10"));
    addCommand(QStringLiteral("N12"), ListCommand::AssignBroker);
    addCommand(QStringLiteral("N4"), ListCommand::VisitAdd);
    addSeparator(QStringLiteral("N14"));
    addCommand(QStringLiteral("N11"), ListCommand::Watch);
    addItem(QStringLiteral("N13"), QStringLiteral("显示我关注的客户"), [this] { m_mgr.OpenByAttentionClick(); });
    addSeparator(QStringLiteral("N8"));
    addCommand(QStringLiteral("N9"), ListCommand::Sort);
    addCommand(QStringLiteral("N5"), ListCommand::PickColumns);
    addCommand(QStringLiteral("N6"), ListCommand::SaveLayout);
    refillOnEntry(ui->cmbBillman1, loginIds);
    refillOnEntry(ui->cmbBroker1, loginIds);

    std::unique_ptr<TOptions> own;
    if (!options) {
        own = std::make_unique<TOptions>();
        options = own.get();
    }
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        c->setCurrentIndex(-1);
    ReloadOptions(*options);

    DBGrid1->SetDataSet(m_mgr.DataSet());
    DBGrid1->SetLayoutId(2);

    ListBox1->setCurrentRow(1);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { CommandRunner::run([this] { ListBox1Click(); }); });
    setPages({QStringLiteral("需求信息"), QStringLiteral("客户信息"), QStringLiteral("跟进记录"),
              QStringLiteral("匹配房源"), QStringLiteral("修改记录")});
    m_pageArea->setObjectName(QStringLiteral("BtmPanel1Pages"));
    SelectPage(0);
}

TClientCenterFra::~TClientCenterFra() = default;

void TClientCenterFra::ReloadOptions(TOptions& options)
{
    for (const auto& [box, list] : {std::pair{ui->cmbCity1, 48}, std::pair{ui->cmbPlace1, 32},
                                    std::pair{ui->cmbDistrict1, 0}, std::pair{ui->cmbComeFrom1, 33}})
        setItemsKeepingText(box, options.Choices(list));
}

QString TClientCenterFra::dealType() const
{
    return ListBox1->currentItem() ? ListBox1->currentItem()->text().trimmed() : QStringLiteral("全部");
}

void TClientCenterFra::Button1Click()
{
    TClientCriteria c;
    try {
        c.Rooms = IntOf(ui->cmbRoomQty1);
        c.Area = FloatOf(ui->cmbArea1);
        c.Price = FloatOf(ui->cmbFund1);
    } catch (const AgencyError& e) {
        ShowWarning(e.message());
        throw SilentAbort();
    }
    c.DealType = dealType();
    c.BillFrom = ui->dtpBilDateBgn1->AsDate();
    c.BillTo = ui->dtpBilDateEnd1->AsDate();
    c.Linkman = ui->edtLinkman1->text();
    c.LinkTel = ui->edtLinkTel1->text();
    // The plot list names the wanted place, which the client editor keeps in Place.
    c.Place = TextOf(ui->cmbPlace1);
    c.ComeFrom = TextOf(ui->cmbComeFrom1);
    c.Billman = TextOf(ui->cmbBillman1);
    c.Broker = TextOf(ui->cmbBroker1);
    // Taken unchanged: "不限" is searched as typed here.
    c.District = ui->cmbDistrict1->currentText();
    c.City = ui->cmbCity1->currentText();
    m_mgr.Find(c);
}

void TClientCenterFra::ListBox1Click()
{
    TClientCriteria c;
    c.DealType = dealType();
    m_mgr.Find(c);
}

void TClientCenterFra::ResetClick()
{
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        c->setEditText(QString());
    ui->edtLinkman1->clear();
    ui->edtLinkTel1->clear();
    for (TqxDateTimePicker* d : {ui->dtpBilDateBgn1, ui->dtpBilDateEnd1})
        d->SetChecked(false);
}

void TClientCenterFra::DoDrop()
{
    // Without a picker a client is deleted after the question.
    open(&TToolOpeners::drop, [this] { m_mgr.DropClick(); });
}

void TClientCenterFra::OpenClient(int id)
{
    m_mgr.OpenById(id);
}

QWidget* TClientCenterFra::createPage(int index, QWidget* parent)
{
    TClientMgr& m = m_mgr;
    auto id = [this] { return currentId(); };
    switch (index) {
    case 0: {
        auto* page = new TFieldsPage(
            m.DataSet(),
            {{"编号:", "Code"},      {"类型", "DealType"},      {"状态:", "State"},     {"来源:", "ComeFrom"},
             {"登记人:", "Billman"}, {"委托日期:", "BillTime"}, {"经纪人:", "Broker"},  {"户型", "RoomCalc"},
             {"面积", "AreaCalc"},   {"价格", "PriceCalc"},     {"楼盘", "HouseName"},  {"地段", "Place"},
             {"区域", "District"},   {"物业", "HouseType"},     {"用途", "Purpose"},    {"朝向", "Direction"},
             {"装修", "Decoration"}, {"配置", "RoomCircum"},    {"设施", "LiveCircum"}, {"备注", "Note"}},
            6, parent);
        page->setObjectName(QStringLiteral("ClientDetailsFra"));
        // The boxes follow the list like bound boxes, without the manager's slot.
        connect(&m, &TRegisterSet::AfterScroll, page, [page] { page->Refresh(); });
        connect(m.DataSet(), &TDataSet::rowChanged, page, [page] { page->Refresh(); });
        connect(m.DataSet(), &TDataSet::resetDone, page, [page] { page->Refresh(); });
        return page;
    }
    case 1: {
        auto* fields = new TFieldsPage(m.DataSet(),
                                       {{"客户姓名", "Linkman"},
                                        {"联系电话", "LinkTel"},
                                        {"性别", "Sex"},
                                        {"身份证号", "IdCode"},
                                        {"地址", "Address"},
                                        {"从事行业", "Industry"},
                                        {"联系备注", "LinkNote"}},
                                       2, nullptr);
        return CoveredPage(
            fields, &m.OnRecordChange, [&m] { return m.CanViewContact(); }, QStringLiteral("ClientContactFra"), parent);
    }
    case 2: {
        auto* g = new TClientVisitGrid(&m.OnRecordChange, m.Visits, id, parent);
        g->setObjectName(QStringLiteral("ClientVisitGrid"));
        wireVisits(g);
        return g;
    }
    case 3: {
        auto* g = new THouseMathGrid(
            &m.OnRecordChange, [&m] { return ClientMatchKeyOf(m); }, parent);
        g->setObjectName(QStringLiteral("HouseMathGrid"));
        g->OnOpenHouseEvent = [this](int houseId) {
            if (OnOpenHouse)
                OnOpenHouse(houseId);
        };
        return g;
    }
    case 4: {
        auto* g = new TClientChangeGrid(&m.OnRecordChange, m.Changes, id, parent);
        g->setObjectName(QStringLiteral("ClientChangeGrid"));
        wireChanges(g);
        return g;
    }
    }
    return nullptr;
}
