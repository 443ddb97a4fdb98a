/*
 * Builds the house workspace: a find panel, the list with its context menu, and eight details
 * pages made by createPage. The find boxes are gathered into criteria and handed to the manager,
 * which does the searching. Linked details pages follow the current house through the manager's
 * one record-change slot, so the page linked last is the one that hears about changes. The contact
 * page and the change log are shown only when the manager's CanViewContact agrees, and secret
 * fields stay masked until their box has the focus.
 */
#include "workspace/centres/housecenterfra.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/messages.h"
#include "core/options.h"
#include "data/recordchangeslot.h"
#include "operations/housemgr.h"
#include "ui_housefindpanel.h"
#include "users/operator.h"
#include "workspace/centres/coveredpage.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/centres/fieldspage.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/pictures/houseimagefra.h"

namespace {
// Both ends are included when the steps land on them: numbers(50, 150, 10) gives 11 entries and
// numbers(2010, 1980, -1) counts down through 31 years. A step of 0 must not be passed, since the
// loop would never end when from is not below to.
QStringList numbers(int from, int to, int step)
{
    QStringList r;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        r << QString::number(i);
    return r;
}

// A box that masks its value and shows what the manager reveals while it has focus.
class TSecretEdit : public QLineEdit {
public:
    // stored only decides whether there is something to hide, and its text is never displayed;
    // reveal supplies the text that is shown.
    TSecretEdit(std::function<QString()> stored, std::function<QString()> reveal, QWidget* parent)
        : QLineEdit(parent), m_stored(std::move(stored)), m_reveal(std::move(reveal))
    {
        setReadOnly(true);
        Mask();
    }
    // The mask is six asterisks whatever the length, so it does not give the length away, while an
    // empty value leaves the box empty.
    void Mask() { setText(m_stored().isEmpty() ? QString() : QStringLiteral("******")); }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        CommandRunner::run([this] { setText(m_reveal()); });
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        Mask();
    }

private:
    std::function<QString()> m_stored, m_reveal;
};

QString storedOf(THouseMgr& m, TField* f)
{
    // With no row to read, the value counts as empty, which leaves a secret box blank and a deal
    // type that matches nothing.
    TDataSet* ds = m.DataSet();
    return ds->Active() && !ds->IsEmpty() ? f->AsString() : QString();
}

// A secret of the house on a page: masked, shown through the manager's
// reading (which logs the look) while the box has the focus, masked again
// on every record change.
void addSecretBox(THouseMgr& m, TFieldsPage& page, const QString& caption, TField* field, QString (THouseMgr::*read)())
{
    auto* box = new TSecretEdit([&m, field] { return storedOf(m, field); }, [&m, read] { return (m.*read)(); }, &page);
    box->setObjectName(QStringLiteral("edt") + field->FieldName() + QLatin1Char('1'));
    // The box goes in through AddBox and not AddEntry: the page then does not list it by field
    // name, so a refresh does not write the plain value but just masks the box again.
    page.AddBox(caption, box, [box] { box->Mask(); });
}

// "房产信息".
QWidget* detailsPage(THouseMgr& m, QWidget* parent)
{
    // The order of the entries is the order on screen. These 33 fill five rows of six and three
    // cells of the sixth, so adding or moving one shifts what follows, the two secret boxes
    // included.
    auto* page = new TFieldsPage(m.DataSet(),
                                 {{"编号:", "Code"},
                                  {"登记人:", "Billman"},
                                  {"委托日期:", "BillTime"},
                                  {"来源:", "ComeFrom"},
                                  {"状态:", "State"},
                                  {"经纪人:", "Broker"},
                                  {"物业名称", "HouseName"},
                                  {"幢/座", "Seat"},
                                  {"梯/户", "DoorCalc"},
                                  {"楼层", "FloorStr"},
                                  {"户型结构", "RoomTypeCalc"},
                                  {"面积", "AreaCalc"},
                                  {"所处区域", "District"},
                                  {"地块", "Place"},
                                  {"街道地址", "Address"},
                                  {"建成年月", "BuildDate"},
                                  {"外墙", "OutWall"},
                                  {"用途", "Purpose"},
                                  {"物业类别", "HouseType"},
                                  {"朝向", "Direction"},
                                  {"钥匙", "Keys"},
                                  {"土地性质", "Burgage"},
                                  {"产权类型", "RightProp"},
                                  {"划片学校", "CanSchool"},
                                  {"落户", "CanSettle"},
                                  {"装修情况", "DecorationCalc"},
                                  {"备注", "Note"},
                                  {"设施", "Utilities"},
                                  {"家电", "HomeWirings"},
                                  {"家私", "Furnitures"},
                                  {"商场超市", "Markets"},
                                  {"附近医院", "Hospitals"},
                                  {"公交线路", "Traffics"}},
                                 6, parent);
    page->setObjectName(QStringLiteral("HouseDetailsFra"));
    addSecretBox(m, *page, QStringLiteral("保密地址"), m.DoorNoFld, &THouseMgr::DoorNo);
    addSecretBox(m, *page, QStringLiteral("产权证号"), m.PropNoFld, &THouseMgr::PropNo);
    // The two names open the operator's card.
    for (const auto& [field, show] :
         {std::pair{"Billman", &THouseMgr::ShowAddmanClick}, std::pair{"Broker", &THouseMgr::ShowBrokermanClick}}) {
        // Box returns null for a field that is not among the entries above, so Billman and Broker
        // must stay listed there.
        QLineEdit* box = page->Box(QString::fromLatin1(field));
        box->setCursor(Qt::PointingHandCursor);
        // An event filter adds the click without subclassing QLineEdit. It answers to the release
        // of any mouse button and returns false, so the box still handles the event itself.
        struct Click : QObject {
            std::function<void()> run;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::MouseButtonRelease)
                    CommandRunner::run(run);
                return false;
            }
        };
        auto* c = new Click;
        c->setParent(box);
        c->run = [&m, show = show] { (m.*show)(); };
        box->installEventFilter(c);
    }
    page->Link(&m.OnRecordChange);
    return page;
}

// "交易方式": the sale and rent groups follow the deal type.
QWidget* dealsPage(THouseMgr& m, QWidget* parent)
{
    auto* page = new TFieldsPage(m.DataSet(),
                                 {{"售价(万元)", "Fund"},
                                  {"单价(元/平方)", "Price"},
                                  {"物业费", "MgrFundCalc"},
                                  {"租价", "RentFundCalc"},
                                  {"备注", "DealNote"}},
                                 2, parent);
    page->setObjectName(QStringLiteral("HouseDealsFra"));
    // 租售 enables both groups, 出售 just Fund and Price, 出租 just RentFundCalc. Any other text, or no
    // record, disables all three; the fee and note boxes are left alone. Link runs this once
    // itself, so the state fits the current house from the start.
    page->Link(&m.OnRecordChange, [page, &m] {
        const QString t = storedOf(m, m.DealTypeFld);
        const bool sale = t == QStringLiteral("租售") || t == QStringLiteral("出售");
        const bool rent = t == QStringLiteral("租售") || t == QStringLiteral("出租");
        for (const char* f : {"Fund", "Price"})
            page->Box(QString::fromLatin1(f))->setEnabled(sale);
        page->Box(QStringLiteral("RentFundCalc"))->setEnabled(rent);
    });
    return page;
}

}  // namespace

THouseCenterFra::THouseCenterFra(THouseMgr& mgr, TOptions* options, QWidget* parent)
    : TfravListor(mgr, parent), m_mgr(mgr), ui(std::make_unique<Ui::THouseFindPanel>())
{
    setObjectName(QStringLiteral("HouseCenterFra"));
    ui->setupUi(TopPanel1);
    ListBox1 = ui->ListBox1;
    // dealType trims the leading space, so the criteria carry the bare text. The order matters
    // too: setCurrentRow(1) further down preselects 出售 by its position.
    ListBox1->addItems(
        {QStringLiteral(" 全部"), QStringLiteral(" 出售"), QStringLiteral(" 出租"), QStringLiteral(" 租售")});
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(QSize(60, 20));

    const QStringList rent = {"100",  "200",  "300",  "400",  "500",  "600",  "700",  "800", "1000",
                              "1200", "1400", "1500", "1600", "1800", "2000", "2500", "3000"};
    ui->cmbRoomQty1->addItems(numbers(1, 5, 1));
    ui->cmbHallQty1->addItems(numbers(0, 4, 1));
    ui->cmbBath1->addItems(numbers(1, 5, 1));
    ui->cmbBalcony1->addItems(numbers(1, 5, 1));
    ui->cmbBuildYear1->addItems(numbers(2010, 1980, -1));
    ui->cmbBldAreaBgn1->addItems(numbers(50, 150, 10));
    ui->cmbBldAreaEnd1->addItems(numbers(60, 160, 10));
    ui->cmbFundBgn1->addItems(numbers(5, 100, 5));
    ui->cmbFundEnd1->addItems(numbers(5, 100, 5));
    ui->cmbRentFundBgn1->addItems(rent);
    ui->cmbRentFundEnd1->addItems(rent);
    ConnectCommand(ui->SpeedButton1, &QPushButton::clicked, this, &THouseCenterFra::Button1Click);
    ConnectCommand(ui->SpeedButton2, &QPushButton::clicked, this, &THouseCenterFra::ResetClick);
    ConnectCommand(ui->sbFind1, &QPushButton::clicked, this, &THouseCenterFra::DoFind);

    // A caller without options gets a temporary object that lives until the constructor ends, so
    // the pointer must not be kept beyond it.
    std::unique_ptr<TOptions> own;
    if (!options) {
        own = std::make_unique<TOptions>();
        options = own.get();
    }
    // Has to come before addAnyItem, which skips boxes whose list already begins with kAny and
    // ends by clearing the selection of all boxes.
    ReloadOptions(*options);
    addAnyItem();
    // The district list is read again each time the box is entered.
    refillOnEntry(ui->cmbDistrict1, [] { return TOptions().Choices(0); });

    DBGrid1->SetDataSet(m_mgr.DataSet());
    DBGrid1->SetLayoutId(0);

    addCommand(QStringLiteral("N1"), ListCommand::Add);
    addItem(QStringLiteral("N19"), QStringLiteral("复制添加"), [this] { m_mgr.CopyClick(); });
    addCommand(QStringLiteral("N2"), ListCommand::Edit);
    addCommand(QStringLiteral("N3"), ListCommand::Recycle);
    addSeparator(QStringLiteral("N13"));
    addCommand(QStringLiteral("N12"), ListCommand::AssignBroker);
    addItem(QStringLiteral("N15"), QStringLiteral("图片信息"), [this] { PictureClick(); });
    addSeparator(QStringLiteral("N9"));
    addCommand(QStringLiteral("N10"), ListCommand::VisitAdd);
    addItem(QStringLiteral("N11"), QStringLiteral("添加成交记录"), [this] { m_mgr.DealAddClick(); });
    addSeparator(QStringLiteral("N16"));
    addCommand(QStringLiteral("N18"), ListCommand::Watch);
    addItem(QStringLiteral("N17"), QStringLiteral("显示我关注的房源"), [this] { m_mgr.OpenByAttentionClick(); });
    addSeparator(QStringLiteral("N8"));
    N4 = addItem(
        QStringLiteral("N4"), QStringLiteral("购房计算器"),
        [this] {
            if (!m_calculator)
                return;
            const bool any = m_mgr.DataSet()->Active() && m_mgr.DataSet()->RecordCount() > 0;
            m_calculator(any ? m_mgr.BuildAreaFld->AsFloat() : 0.0, any ? m_mgr.PriceFld->AsFloat() : 0.0);
        },
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    N4->setEnabled(false);
    addSeparator(QStringLiteral("N7"));
    addCommand(QStringLiteral("N14"), ListCommand::Sort);
    addCommand(QStringLiteral("N5"), ListCommand::PickColumns);
    addCommand(QStringLiteral("N6"), ListCommand::SaveLayout);
    m_viewImage = new QAction(this);
    m_viewImage->setObjectName(QStringLiteral("ViewImage1"));

    ListBox1->setCurrentRow(1);
    // The position of a title is the index createPage switches on, 房产信息 being 0 and 修改记录 7, so the
    // two have to change together.
    setPages({QStringLiteral("房产信息"), QStringLiteral("图片信息"), QStringLiteral("交易方式"),
              QStringLiteral("业主信息"), QStringLiteral("匹配客户"), QStringLiteral("跟进记录"),
              QStringLiteral("成交记录"), QStringLiteral("修改记录")});
    SelectPage(0);
}

// Defined here, where Ui::THouseFindPanel is complete, because unique_ptr needs the full type to
// delete it.
THouseCenterFra::~THouseCenterFra() = default;

void THouseCenterFra::SetCalculator(TCalculatorEvent open)
{
    m_calculator = std::move(open);
    N4->setEnabled(static_cast<bool>(m_calculator));
}

void THouseCenterFra::ReloadOptions(TOptions& options)
{
    for (const auto& [box, list] : {std::pair{ui->cmbCity1, 48}, std::pair{ui->cmbState1, 41}})
        setItemsKeepingText(box, QStringList{kAny} + options.Choices(list));
}

void THouseCenterFra::addAnyItem()
{
    // The check keeps a box from getting a second kAny, so the boxes filled by ReloadOptions are
    // passed over.
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        if (c->count() == 0 || c->itemText(0) != kAny)
            c->insertItem(0, kAny);
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        c->setCurrentIndex(-1);
}

QString THouseCenterFra::dealType() const
{
    return ListBox1->currentItem() ? ListBox1->currentItem()->text().trimmed() : QStringLiteral("全部");
}

void THouseCenterFra::Button1Click()
{
    THouseCriteria c;
    // Every number is read before the list is touched, so bad text leaves it as it was.
    try {
        c.Room = IntOf(ui->cmbRoomQty1);
        c.Hall = IntOf(ui->cmbHallQty1);
        c.Bath = IntOf(ui->cmbBath1);
        c.Balcony = IntOf(ui->cmbBalcony1);
        c.BuildYearFrom = IntOf(ui->cmbBuildYear1);
        c.AreaFrom = IntOf(ui->cmbBldAreaBgn1);
        c.AreaTo = IntOf(ui->cmbBldAreaEnd1);
        c.FundFrom = IntOf(ui->cmbFundBgn1);
        c.FundTo = IntOf(ui->cmbFundEnd1);
        c.RentFrom = IntOf(ui->cmbRentFundBgn1);
        c.RentTo = IntOf(ui->cmbRentFundEnd1);
    } catch (const AgencyError& e) {
        // The operator is told here, then a SilentAbort goes up in place of the AgencyError, so
        // Find is not reached.
        ShowWarning(e.message());
        throw SilentAbort();
    }
    c.DealType = dealType();
    c.City = TextOf(ui->cmbCity1);
    c.District = TextOf(ui->cmbDistrict1);
    c.State = TextOf(ui->cmbState1);
    c.Code = ui->edtCodes1->text();
    c.FloorFrom = -5;
    m_mgr.Find(c);
}

void THouseCenterFra::PictureClick()
{
    // The manager's own commands report their failures inside it; once it
    // is closed the page shows the pictures as they are now stored.
    m_mgr.PictureClick();
    // Another page may be current, in which case the cast gives null and there is nothing to
    // reload.
    if (auto* page = qobject_cast<THouseImageFra*>(CurrentPage()))
        page->Reload();
}

// Clears the boxes' text without searching: the listed houses and the chosen deal type stay as
// they are.
void THouseCenterFra::ResetClick()
{
    for (QComboBox* c : TopPanel1->findChildren<QComboBox*>())
        c->setEditText(QString());
    ui->edtCodes1->clear();
}

void THouseCenterFra::DoFind()
{
    m_mgr.OpenFinder(dealType());
}

void THouseCenterFra::OpenHouse(int id)
{
    m_mgr.OpenById(id);
}

// Builds the page for a title's position and returns null for an index outside 0 to 7. Pages are
// given parent directly or, for the contact page, through the stack that holds the fields. The
// lambdas refer to the manager and this frame without owning them, so a page must not outlive
// either.
QWidget* THouseCenterFra::createPage(int index, QWidget* parent)
{
    THouseMgr& m = m_mgr;
    auto id = [this] { return currentId(); };
    switch (index) {
    case 0:
        return detailsPage(m, parent);
    case 1: {
        auto* p = new THouseImageFra(m, *m.Images, parent);
        p->setObjectName(QStringLiteral("HouseImageFra"));
        return p;
    }
    case 2:
        return dealsPage(m, parent);
    case 3: {
        // Starts without a parent because CoveredPage adds it to its stack, and the stack takes
        // ownership.
        auto* fields = new TFieldsPage(m.DataSet(), {{"联系人", "Linkman"}, {"联系电话", "LinkTel"}}, 2, nullptr);
        // The secret address follows its own right, as on the details page.
        addSecretBox(m, *fields, QStringLiteral("保密地址"), m.DoorNoFld, &THouseMgr::DoorNo);
        // Adding it after the secret box puts it in cell 3, beside the address in the second row
        // of two.
        fields->AddEntry({QStringLiteral("联系备注"), QStringLiteral("LinkNote")});
        return CoveredPage(
            fields, &m.OnRecordChange, [&m] { return m.CanViewContact(); }, QStringLiteral("HouseContactFra"), parent);
    }
    case 4: {
        auto* g = new TClientMathGrid(
            &m.OnRecordChange, [&m] { return HouseMatchKeyOf(m); }, parent);
        g->setObjectName(QStringLiteral("ClientMathGrid"));
        g->OnOpenClientEvent = [this](int clientId) {
            if (OnOpenClient)
                OnOpenClient(clientId);
        };
        return g;
    }
    case 5: {
        auto* g = new THouseVisitGrid(&m.OnRecordChange, m.Visits, id, parent);
        g->setObjectName(QStringLiteral("HouseVisitGrid"));
        wireVisits(g);
        return g;
    }
    case 6: {
        auto* g = new THouseDealGrid(&m.OnRecordChange, m.Deals, id, parent);
        g->setObjectName(QStringLiteral("HouseDealGrid"));
        g->OnAdd = [&m] { m.DealAddClick(); };
        g->OnEdit = [&m] { m.DealEditClick(); };
        g->OnDelete = [&m] { m.DealDeleteClick(); };
        return g;
    }
    case 7: {
        // The page, not the grid, follows the house: the list is read only
        // for an operator who may see the owner's data.
        struct ChangePage : QStackedWidget {
            // The grid listens to inner and the page to the manager's slot, which lets the page
            // decide whether a record change reaches the grid.
            TRecordChangeSlot inner;
            TRecordChangeSlot* outer = nullptr;
            bool allowed = false;
            ~ChangePage() override { outer->Clear(); }
        };
        auto* page = new ChangePage;
        page->setParent(parent);
        page->setObjectName(QStringLiteral("HouseChangePage"));
        // The destructor uses outer, so it has to be set before the page can be deleted.
        page->outer = &m.OnRecordChange;
        auto* message = new QLabel(kNoChangeRight, page);
        message->setObjectName(QStringLiteral("pnlMessage1"));
        message->setAlignment(Qt::AlignCenter);
        // The first widget added becomes the current one, so the notice is up until refresh finds
        // that the list may be shown.
        page->addWidget(message);
        // The grid loads once while being built, and allowed is still false then, so that first
        // load asks for owner -1 and not for the house.
        auto* g = new THouseChangeGrid(
            &page->inner, m.Changes, [page, id] { return page->allowed ? id() : -1; }, page);
        g->setObjectName(QStringLiteral("HouseChangeGrid"));
        wireChanges(g);
        page->addWidget(g);
        // allowed is set before Notify because the grid's owner function reads it during that
        // call. With the right, house 12 makes the grid open the changes of owner 12; without it,
        // inner is not notified and the notice is shown.
        auto refresh = [page, g, message, &m] {
            page->allowed = m.CanViewContact();
            if (page->allowed) {
                page->inner.Notify();
                page->setCurrentWidget(g);
            } else {
                page->setCurrentWidget(message);
            }
        };
        m.OnRecordChange.Set(refresh);
        refresh();
        return page;
    }
    }
    return nullptr;
}
