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

#include "core/database.h"
#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/messages.h"
#include "core/options.h"
#include "operations/clientmgr.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "workspace/centres/assignbroker.h"
#include "workspace/centres/coveredpage.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/centres/fieldspage.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/grids/qxdbgrids.h"

namespace {
// Refills a box's items each time it is entered, keeping the typed text.
class TRefill : public QObject {
public:
    TRefill(QComboBox* box, std::function<QStringList()> items) : QObject(box), m_box(box), m_items(std::move(items))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            const QString text = m_box->currentText();
            m_box->clear();
            CommandRunner::run([this] { m_box->addItems(m_items()); });
            m_box->setEditText(text);
        }
        return false;
    }

private:
    QComboBox* m_box;
    std::function<QStringList()> m_items;
};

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
    : TfravListor(parent), m_mgr(mgr)
{
    setObjectName(QStringLiteral("ClientCenterFra"));
    auto* grid = new QGridLayout(TopPanel1);
    grid->setContentsMargins(4, 4, 4, 4);
    ListBox1 = new QListWidget(TopPanel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({QStringLiteral(" 全部"), QStringLiteral(" 求购"), QStringLiteral(" 求租")});
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(QSize(60, 20));
    ListBox1->setFixedSize(70, 64);
    grid->addWidget(ListBox1, 0, 0, 3, 1);
    auto label = [this](const QString& t) { return new QLabel(t, TopPanel1); };
    auto edit = [this](const char* name) {
        auto* e = new TqxEdit(TopPanel1);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    QStringList funds = {"200", "500", "1000", "50000", "100000"};
    for (int f = 150000; f <= 1000000; f += 50000)
        funds << QString::number(f);
    QStringList areas;
    for (int a = 50; a <= 150; a += 10)
        areas << QString::number(a);

    auto* row0 = new QHBoxLayout;
    row0->addWidget(label(QStringLiteral("城市")));
    row0->addWidget(combo(QStringLiteral("cmbCity1"), {}));
    row0->addWidget(label(QStringLiteral("区域")));
    row0->addWidget(combo(QStringLiteral("cmbDistrict1"), {}));
    row0->addWidget(label(QStringLiteral("电话")));
    row0->addWidget(edit("edtLinkTel1"));
    row0->addWidget(label(QStringLiteral("登记人")));
    TqxComboBox* billman = combo(QStringLiteral("cmbBillman1"), {});
    row0->addWidget(billman);
    row0->addWidget(label(QStringLiteral("户型")));
    row0->addWidget(combo(QStringLiteral("cmbRoomQty1"), {"1", "2", "3", "4", "5"}));
    row0->addWidget(label(QStringLiteral("室")));
    row0->addStretch();
    grid->addLayout(row0, 0, 1);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(label(QStringLiteral("客户")));
    row1->addWidget(edit("edtLinkman1"));
    row1->addWidget(label(QStringLiteral("价格")));
    row1->addWidget(combo(QStringLiteral("cmbFund1"), funds));
    row1->addWidget(label(QStringLiteral("元")));
    row1->addWidget(label(QStringLiteral("地段")));
    row1->addWidget(combo(QStringLiteral("cmbPlace1"), {}));
    row1->addWidget(label(QStringLiteral("面积")));
    row1->addWidget(combo(QStringLiteral("cmbArea1"), areas));
    row1->addWidget(label(QStringLiteral("经纪人")));
    TqxComboBox* broker = combo(QStringLiteral("cmbBroker1"), {});
    row1->addWidget(broker);
    row1->addStretch();
    grid->addLayout(row1, 1, 1);

    auto* row2 = new QHBoxLayout;
    row2->addWidget(label(QStringLiteral("来源")));
    row2->addWidget(combo(QStringLiteral("cmbComeFrom1"), {}));
    row2->addWidget(label(QStringLiteral("日期")));
    for (const char* name : {"dtpBilDateBgn1", "dtpBilDateEnd1"}) {
        auto* d = new TqxDateTimePicker(TopPanel1);
        d->setObjectName(QString::fromLatin1(name));
        d->SetShowCheckbox(true);
        d->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Unchecked, showing today: a checked pair of "now" bounds would find nothing.
        d->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        d->SetChecked(false);
        row2->addWidget(d);
        if (qstrcmp(name, "dtpBilDateBgn1") == 0)
            row2->addWidget(label(QStringLiteral("截止")));
    }
    auto button = [this, row2](const char* name, const QString& caption, std::function<void()> run) {
        auto* b = new QPushButton(caption, TopPanel1);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { CommandRunner::run(run); });
        row2->addWidget(b);
    };
    button("SpeedButton1", QStringLiteral("查 找"), [this] { Button1Click(); });
    button("SpeedButton2", QStringLiteral("重置"), [this] { ResetClick(); });
    row2->addStretch();
    grid->addLayout(row2, 2, 1);

    addItem(QStringLiteral("N1"), QStringLiteral("添加"), [this] { m_mgr.AddClick(); }, QKeySequence(Qt::Key_Insert));
    addSeparator(QStringLiteral("N7"));
    addItem(QStringLiteral("N2"), QStringLiteral("修改"), [this] { m_mgr.EditClick(); });
    addItem(QStringLiteral("N3"), QStringLiteral("删除"), [this] { m_mgr.PutinRecycleClick(); });
    addSeparator(QStringLiteral("N10"));
    addItem(QStringLiteral("N12"), QStringLiteral("指定经纪人"), [this] { AssignBroker(m_mgr, this); });
    addItem(QStringLiteral("N4"), QStringLiteral("添加跟进记录"), [this] { m_mgr.VisitAddClick(); });
    addSeparator(QStringLiteral("N14"));
    addItem(QStringLiteral("N11"), QStringLiteral("关注设定"), [this] { m_mgr.AttentionEditorClick(); });
    addItem(QStringLiteral("N13"), QStringLiteral("显示我关注的客户"), [this] { m_mgr.OpenByAttentionClick(); });
    addSeparator(QStringLiteral("N8"));
    addItem(QStringLiteral("N9"), QStringLiteral("排序"), [this] { DBGrid1->SortClick(); });
    addItem(QStringLiteral("N5"), QStringLiteral("选择列栏目"), [this] {
        CurrentOperator().RequireSystemUser();
        DBGrid1->PickColumnsClick();
    });
    addItem(QStringLiteral("N6"), QStringLiteral("保存当前表格样式"), [this] {
        CurrentOperator().RequireSystemUser();
        DBGrid1->SaveLayoutClick();
    });
    new TRefill(billman, loginIds);
    new TRefill(broker, loginIds);

    std::unique_ptr<TOptions> own;
    if (!options) {
        own = std::make_unique<TOptions>();
        options = own.get();
    }
    findChild<QComboBox*>(QStringLiteral("cmbCity1"))->addItems(options->Choices(48));
    findChild<QComboBox*>(QStringLiteral("cmbPlace1"))->addItems(options->Choices(32));
    findChild<QComboBox*>(QStringLiteral("cmbDistrict1"))->addItems(options->Choices(0));
    findChild<QComboBox*>(QStringLiteral("cmbComeFrom1"))->addItems(options->Choices(33));
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        c->setCurrentIndex(-1);

    DBGrid1->SetDataSet(m_mgr.DataSet());
    DBGrid1->SetLayoutId(2);

    ListBox1->setCurrentRow(1);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { CommandRunner::run([this] { ListBox1Click(); }); });
    setPages({QStringLiteral("需求信息"), QStringLiteral("客户信息"), QStringLiteral("跟进记录"),
              QStringLiteral("匹配房源"), QStringLiteral("修改记录")});
    m_pageArea->setObjectName(QStringLiteral("BtmPanel1Pages"));
    SelectPage(0);
}

TqxComboBox* TClientCenterFra::combo(const QString& name, const QStringList& items)
{
    auto* c = new TqxComboBox(TopPanel1);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    c->setMinimumWidth(64);
    return c;
}

QString TClientCenterFra::dealType() const
{
    return ListBox1->currentItem() ? ListBox1->currentItem()->text().trimmed() : QStringLiteral("全部");
}

void TClientCenterFra::Button1Click()
{
    auto box = [this](const char* name) { return findChild<QComboBox*>(QString::fromLatin1(name)); };
    auto text = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    auto date = [this](const char* name) { return findChild<TqxDateTimePicker*>(QString::fromLatin1(name))->AsDate(); };
    TClientCriteria c;
    try {
        c.Rooms = IntOf(box("cmbRoomQty1"));
        c.Area = FloatOf(box("cmbArea1"));
        c.Price = FloatOf(box("cmbFund1"));
    } catch (const AgencyError& e) {
        ShowWarning(e.message());
        throw SilentAbort();
    }
    c.DealType = dealType();
    c.BillFrom = date("dtpBilDateBgn1");
    c.BillTo = date("dtpBilDateEnd1");
    c.Linkman = text("edtLinkman1");
    c.LinkTel = text("edtLinkTel1");
    // The plot list names the wanted place, which the client editor keeps in Place.
    c.Place = TextOf(box("cmbPlace1"));
    c.ComeFrom = TextOf(box("cmbComeFrom1"));
    c.Billman = TextOf(box("cmbBillman1"));
    c.Broker = TextOf(box("cmbBroker1"));
    // Taken unchanged: "不限" is searched as typed here.
    c.District = box("cmbDistrict1")->currentText();
    c.City = box("cmbCity1")->currentText();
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
    for (const char* name : {"edtLinkman1", "edtLinkTel1"})
        findChild<QLineEdit*>(QString::fromLatin1(name))->clear();
    for (TqxDateTimePicker* d : TopPanel1->findChildren<TqxDateTimePicker*>())
        d->SetChecked(false);
}

void TClientCenterFra::DBGrid1DblClick()
{
    m_mgr.EditClick();
}

void TClientCenterFra::DoAdd()
{
    open(&TToolOpeners::add, [this] { m_mgr.AddClick(); });
}

void TClientCenterFra::DoEdit()
{
    open(&TToolOpeners::edit, [this] { m_mgr.EditClick(); });
}

void TClientCenterFra::DoDrop()
{
    open(&TToolOpeners::drop, [this] { m_mgr.DropClick(); });
}

void TClientCenterFra::OpenClient(int id)
{
    m_mgr.OpenById(id);
}

QWidget* TClientCenterFra::createPage(int index, QWidget* parent)
{
    TClientMgr& m = m_mgr;
    auto id = [&m] {
        TDataSet* ds = m.DataSet();
        return ds->Active() && !ds->IsEmpty() ? m.IdFld->AsInteger() : -1;
    };
    switch (index) {
    case 0: {
        auto* page = new TFieldsPage(m.DataSet(),
                                     {{"编号:", "Code"},       {"类型", "DealType"},   {"状态:", "State"},
                                      {"来源:", "ComeFrom"},   {"登记人:", "Billman"}, {"委托日期:", "BillTime"},
                                      {"经纪人:", "Broker"},   {"户型", "RoomCalc"},   {"面积", "AreaCalc"},
                                      {"价格", "PriceCalc"},   {"楼盘", "HouseName"},  {"地段", "Place"},
                                      {"区域", "District"},    {"物业", "HouseType"},  {"用途", "Purpose"},
                                      {"朝向", "Direction"},   {"装修", "Decoration"}, {"配置", "RoomCircum"},
                                      {"设施", "LiveCircum"},  {"备注", "Note"}},
                                     6, parent);
        page->setObjectName(QStringLiteral("ClientDetailsFra"));
        // The boxes follow the list like bound boxes, without the manager's slot.
        connect(&m, &TClientMgr::AfterScroll, page, [page] { page->Refresh(); });
        connect(m.DataSet(), &TDataSet::rowChanged, page, [page] { page->Refresh(); });
        connect(m.DataSet(), &TDataSet::resetDone, page, [page] { page->Refresh(); });
        return page;
    }
    case 1: {
        auto* fields = new TFieldsPage(m.DataSet(),
                                       {{"客户姓名", "Linkman"}, {"联系电话", "LinkTel"}, {"性别", "Sex"},
                                        {"身份证号", "IdCode"},  {"地址", "Address"},     {"从事行业", "Industry"},
                                        {"联系备注", "LinkNote"}},
                                       2, nullptr);
        return CoveredPage(fields, &m.OnRecordChange, [&m] { return m.CanViewContact(); },
                           QStringLiteral("ClientContactFra"), parent);
    }
    case 2: {
        auto* g = new TClientVisitGrid(&m.OnRecordChange, m.Visits, id, parent);
        g->setObjectName(QStringLiteral("ClientVisitGrid"));
        g->OnAdd = [&m] { m.VisitAddClick(); };
        g->OnEdit = [&m] { m.VisitEditClick(); };
        g->OnDelete = [&m] { m.VisitDeleteClick(); };
        return g;
    }
    case 3: {
        auto* g = new THouseMathGrid(&m.OnRecordChange, [&m] { return ClientMatchKeyOf(m); }, parent);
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
        g->OnNotes = [&m] { m.ChangeNotesUpdateClick(); };
        return g;
    }
    }
    return nullptr;
}
